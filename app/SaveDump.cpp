/*
 * Prints a key-value store as text, asking for a key's kind first so that the matching typed
 * getter reads it.
 */
#include "app/SaveDump.h"

#include <nlohmann/json.hpp>

#include "engine/platform/KeyValueStore.h"

namespace app {

void DumpSave(const engine::KeyValueStore& store, std::ostream& out) {
  for (const std::string& key : store.Keys()) {
    nlohmann::json line{{"key", key}};
    switch (store.KindOf(key)) {
      case engine::ValueKind::Int:
        line["kind"] = "int";
        line["value"] = store.GetInt(key);
        break;
      case engine::ValueKind::Float:
        line["kind"] = "float";
        line["value"] = store.GetFloat(key);
        break;
      case engine::ValueKind::String:
        line["kind"] = "string";
        line["value"] = store.GetString(key);
        break;
      default:
        // Continues the loop rather than the switch, so a key of another kind prints no line.
        continue;
    }
    // Bytes that are not valid UTF-8 are replaced, as dump would otherwise throw on them.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  }
}

}  // namespace app
