// The window a bench draws into: phone-sized, silent; a bench without a display skips.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "app/GameWindow.h"

namespace bench {

inline bool OpenWindow(app::GameWindow& window, benchmark::State& state) {
  std::string error;
  if (!window.Open(540, 960, "bench", &error, false)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  window.SetAudioEnabled(false);
  return true;
}

}  // namespace bench
