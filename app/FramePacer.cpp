/*
 * Measures real time between frames for the game's step, and paces the loop against a deadline
 * that moves on by one period per Wait.
 */
#include "app/FramePacer.h"

#include <algorithm>
#include <thread>

#include "engine/run/Time.h"

namespace app {

namespace {
constexpr int kDefaultFrameRate = 60;
}  // namespace

int FramePacer::TargetFrameRate() {
  return engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : kDefaultFrameRate;
}

float FramePacer::NextStep() {
  const Clock::time_point now = now_();
  const float target = 1.0f / static_cast<float>(TargetFrameRate());
  if (!started_) {
    started_ = true;
    last_ = now;
    deadline_ = now;
    return target;
  }
  const float elapsed = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  // Time above the limit is lost, not carried over, since last_ has already moved to now.
  return std::min(elapsed, engine::Time::maximumDeltaTime);
}

void FramePacer::Wait() {
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / static_cast<double>(TargetFrameRate())));
  deadline_ += period;
  const Clock::time_point now = now_();
  // At 60 frames a second, 10 ms late keeps the deadline and shortens the next sleep; 20 ms late
  // starts afresh.
  if (deadline_ + period < now) {
    deadline_ = now;
    return;
  }
  if (sleepUntil_)
    sleepUntil_(deadline_);
  else
    std::this_thread::sleep_until(deadline_);
}

}  // namespace app
