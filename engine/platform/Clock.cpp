/*
 * Turns one system clock reading into local calendar time, and keeps a process-wide pointer that
 * lets callers swap in another clock.
 */
#include "engine/platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace engine {
namespace {

// Not owned: a clock that is set must outlive its use, and null means the system clock.
std::atomic<Clock*> g_current{nullptr};

Clock& SystemClock() {
  static Clock clock;
  return clock;
}

}  // namespace

DateTime Clock::Now() const {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
  const std::time_t now = static_cast<std::time_t>(micros / 1000000);
  std::tm local{};
  localtime_r(&now, &local);
  return DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                  // A leap second (60) is folded into the last second of the minute.
                  local.tm_sec > 59 ? 59 : local.tm_sec)
      .WithMicrosecond(static_cast<int>(micros % 1000000));
}

Clock& Clock::Current() {
  // Loaded once, so the null test and the dereference see the same pointer even if another thread
  // swaps it.
  Clock* clock = g_current.load(std::memory_order_acquire);
  return clock ? *clock : SystemClock();
}

void Clock::SetCurrent(Clock* clock) { g_current.store(clock, std::memory_order_release); }

}  // namespace engine
