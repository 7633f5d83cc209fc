#pragma once
// The field dictionary that analytics events carry: names to plain values.
#include <map>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace engine {

using AnalyticsValue = std::variant<bool, int, double, std::string>;
using AnalyticsFields = std::map<std::string, AnalyticsValue>;

nlohmann::json ToJson(const AnalyticsValue& value);
nlohmann::json ToJson(const AnalyticsFields& fields);
// "{a=1, b=text}" for the call log; "{}" when empty.
std::string ToText(const AnalyticsFields& fields);

}  // namespace engine
