#pragma once
// A small dynamic value: the constant argument of an authored event listener, the argument of a
// method called by name, and what the developer inspectors read and write.
#include <string>
#include <variant>

#include "engine/object/Ref.h"

namespace engine {

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

std::string ValueToString(const Value& v);

}  // namespace engine
