/*
 * Converts between reflected field values, held as JSON, and the text a person reads or types.
 * ReadField takes a value out of a component and ValueText turns it into a string; on the way back
 * ParseInt or ParseFloat checks typed text, and WriteField stores JSON in the component. Failed
 * parses are logged here, so a caller can simply test the optional.
 */
#include "devtools/ValueText.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/System.h"
#include "engine/reflect/DataContext.h"

namespace Velmo {
namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

void ParseError(const std::string& text, const char* what) {
  engine::Log::Exception(fmt::format("FormatException: \"{}\" is not {}", text, what));
}

}  // namespace

std::string ValueText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  // JSON holds the number as a double; narrowing it first gives the short form, so a stored 0.1f
  // prints as 0.1 and not 0.10000000149011612.
  if (value.is_number_float()) return fmt::format("{}", value.get<float>());
  if (value.is_null()) return "null";
  return value.dump();
}

std::optional<int> ParseInt(const std::string& text) {
  std::string t = Trimmed(text);
  // from_chars rejects a leading plus, so it is dropped here and "+5" reads as 5.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  int value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // from_chars stops at the first character it can't use, so the end check is what turns away
  // "12a" after 12 has been read.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
    ParseError(text, ec == std::errc::result_out_of_range ? "a whole number in range" : "a whole number");
    return std::nullopt;
  }
  return value;
}

std::optional<float> ParseFloat(const std::string& text) {
  std::string t = Trimmed(text);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  float value = 0.0f;
  const auto [end, ec] = engine::system::ParseFloat(t.data(), t.data() + t.size(), value);
  // Infinity and NaN are refused even if the parser accepts them.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) {
    ParseError(text, "a number");
    return std::nullopt;
  }
  return value;
}

nlohmann::json ReadField(const engine::FieldInfo& field, const engine::Component& component) {
  if (!field.write) return nullptr;
  engine::SaveContext ctx;
  return field.write(engine::DataOf(&component), ctx);
}

bool WriteField(const engine::FieldInfo& field, engine::Component& component, const nlohmann::json& value) {
  if (!field.read) return false;
  engine::LoadContext ctx(&component.world(), "developer overlay");
  // Success needs both a true result and a context without recorded errors.
  return field.read(engine::DataOf(&component), value, ctx) && !ctx.hasErrors();
}

std::vector<engine::Ref<engine::Component>> LiveComponents(engine::World& world) {
  std::vector<engine::Ref<engine::Component>> components;
  world.VisitObjects(false, [&](engine::SceneObject& object) {
    for (const auto& c : object.components()) components.emplace_back(c.get());
    return true;
  });
  return components;
}

int EditKind(const engine::FieldInfo& field) {
  if (field.kind == "int") return 0;
  if (field.kind == "float") return 1;
  if (field.kind == "string") return 2;
  if (field.kind == "bool") return 3;
  return -1;
}

}  // namespace Velmo
