#pragma once
// Scene fixtures are built as JSON values rather than pasted text: the pieces below are the ones
// every fixture needs. Ordered, so the text a fixture loads keeps the order it was written in.
#include <string>

#include <nlohmann/json.hpp>

namespace test {

using SceneJson = nlohmann::ordered_json;

// A reference to the object `id` of the same scene.
inline SceneJson Ref(const std::string& id) { return {{"ref", id}}; }

// One entry of an authored event list: `method` of `component` on the object `target`, with an
// optional argument.
inline SceneJson Listener(const std::string& target, const std::string& component, const std::string& method,
                          const SceneJson& arg = nullptr) {
  SceneJson listener = {{"target", Ref(target)}, {"component", component}, {"method", method}};
  if (!arg.is_null()) listener["arg"] = arg;
  return listener;
}

}  // namespace test
