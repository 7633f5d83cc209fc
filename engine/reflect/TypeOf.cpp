/*
 * Turns mangled type names into readable ones, handing back the input unchanged when demangling
 * fails.
 */
#include "engine/reflect/TypeOf.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangleTypeName(const char* mangled) {
  int status = 0;
  // The demangler allocates its result with malloc, so free must release it, not delete.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

}  // namespace engine
