/*
 * Turns analytics fields into JSON that keeps each value's type, and into one line of text for the
 * log.
 */
#include "engine/sdk/AnalyticsFields.h"

#include <fmt/format.h>

namespace engine {

nlohmann::json ToJson(const AnalyticsValue& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

nlohmann::json ToJson(const AnalyticsFields& fields) {
  // Starting from an object makes empty fields give {} where a default json would be null.
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [name, value] : fields) out[name] = ToJson(value);
  return out;
}

namespace {
std::string ValueText(const AnalyticsValue& value) {
  struct Visitor {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    // The shortest text that reads back as the same number: 0.1 stays 0.1, where std::to_string
    // would give 0.100000.
    std::string operator()(double d) const { return fmt::format("{}", d); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, value);
}
}  // namespace

std::string ToText(const AnalyticsFields& fields) {
  std::string out = "{";
  for (const auto& [name, value] : fields) {
    if (out.size() > 1) out += ", ";
    out += name + "=" + ValueText(value);
  }
  return out + "}";
}

}  // namespace engine
