/*
 * Collects reset callbacks and runs them in the order they were added.
 */
#include "engine/core/ResetList.h"

#include <vector>

namespace engine {

namespace {
// Built on first use, so static registrars in other files can add to it during start-up.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

int ResetList::Add(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
  return static_cast<int>(Resets().size());
}

void ResetList::RunAll() {
  for (auto& r : Resets()) r();
}

}  // namespace engine
