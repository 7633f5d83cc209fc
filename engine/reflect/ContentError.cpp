/*
 * Formats content errors as text, one newline-ended entry per problem, narrowing from file to
 * field before the reason.
 */
#include "engine/reflect/ContentError.h"

namespace engine {

// Each optional part brings its own separator, so empty ones vanish cleanly.
std::string ContentError::ToString() const {
  std::string s = file.empty() ? "<content>" : file;
  if (!object.empty()) s += ": object " + object;
  if (!component.empty()) s += ", component " + component;
  if (!field.empty()) s += ", field '" + field + "'";
  s += warning ? ": warning: " : ": ";
  s += reason;
  return s;
}

std::string FormatErrors(const std::vector<ContentError>& errors) {
  std::string out;
  for (const auto& e : errors) {
    out += e.ToString();
    out += '\n';
  }
  return out;
}

}  // namespace engine
