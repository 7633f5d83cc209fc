/*
 * Turns a Value into text according to the kind it holds, with an empty value giving an empty
 * string.
 */
#include "engine/reflect/Value.h"

#include <sstream>

namespace engine {

std::string ValueToString(const Value& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const {
      // A stream leaves out trailing zeros: 0.5f becomes 0.5, where std::to_string would give
      // 0.500000.
      std::ostringstream s;
      s << f;
      return s.str();
    }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const Ref<Object>& r) const { return r ? "object #" + std::to_string(r->instanceId()) : "null"; }
  };
  return std::visit(Visitor{}, v);
}

}  // namespace engine
