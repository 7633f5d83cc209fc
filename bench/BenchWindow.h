// The window a bench draws into: phone-sized, silent; a bench without a display skips.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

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

// User and system time so far: of every thread of the process (RUSAGE_SELF), the software
// rasteriser's workers included, or of the calling thread alone (RUSAGE_THREAD).
inline double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace bench
