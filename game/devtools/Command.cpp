/*
 * Pairs a trigger word with an action and an inclusive range of parameter counts. The action runs
 * only when the count fits; otherwise an error in the given colour names the expected count.
 */
#include "devtools/Command.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace Velmo {

Command::Command(std::string _trigger, int _minParameters, int _maxParameters, Action _action)
    : trigger(std::move(_trigger)), minParameters(_minParameters), maxParameters(_maxParameters),
      action(std::move(_action)) {}

void Command::ExecuteCommand(const std::vector<std::string>& parameters, const std::string& errorColor) const {
  const int count = static_cast<int>(parameters.size());
  // With a range of 1 to 2, one or two parameters pass, while none or three fall through to the
  // error.
  if (count >= minParameters && count <= maxParameters) {
    // Calling an empty std::function would throw, so a command without an action does nothing.
    if (action) action(parameters);
    return;
  }
  if (minParameters == maxParameters) {
    engine::Log::Error(fmt::format("<color={0}>ERROR: {1} requires exactly {2} parameter{3}</color>", errorColor,
                                   trigger, minParameters, minParameters >= 2 ? "s" : ""));
  } else {
    engine::Log::Error(fmt::format("<color={0}>ERROR: {1} requires between {2} and {3} parameters</color>",
                                   errorColor, trigger, minParameters, maxParameters));
  }
}

}  // namespace Velmo
