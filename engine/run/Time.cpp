/*
 * Keeps the global clocks in doubles and publishes float copies of them. After BeginFrame,
 * repeating BeginFixedStep and EndFixedStep while FixedStepDue holds lets physics time catch up
 * with game time.
 */
#include "engine/run/Time.h"

#include <algorithm>

namespace engine {

void Time::Reset() {
  deltaTime = 0.0f;
  unscaledDeltaTime = 0.0f;
  time = 0.0f;
  unscaledTime = 0.0f;
  fixedDeltaTime = 0.02f;
  fixedTime = 0.0f;
  timeScale = 1.0f;
  maximumDeltaTime = 0.3333f;
  realtimeSinceStartup = 0.0;
  frameCount = 0;
  inFixedTimeStep = false;
  timeAsDouble = 0.0;
  unscaledTimeAsDouble = 0.0;
  fixedTimeAsDouble = 0.0;
  frameDeltaTime_ = 0.0f;
}

void Time::BeginFrame(float unscaledDt) {
  const float raw = std::max(unscaledDt, 0.0f);
  const float scale = std::max(timeScale, 0.0f);
  unscaledDeltaTime = raw;
  // A hitch of 0.5 s at timeScale 0.5 gives 0.3333 * 0.5 = 0.167 s of game time, while the
  // unscaled clocks take the full 0.5.
  deltaTime = std::min(raw, maximumDeltaTime) * scale;
  frameDeltaTime_ = deltaTime;
  inFixedTimeStep = false;

  timeAsDouble += deltaTime;
  unscaledTimeAsDouble += raw;
  realtimeSinceStartup += raw;
  time = static_cast<float>(timeAsDouble);
  unscaledTime = static_cast<float>(unscaledTimeAsDouble);
  ++frameCount;
}

bool Time::FixedStepDue() {
  // A step of zero would leave the fixed clock in place, so a caller looping on this would not
  // end.
  if (fixedDeltaTime <= 0.0f) return false;
  return fixedTimeAsDouble + fixedDeltaTime <= timeAsDouble + kTolerance;
}

void Time::BeginFixedStep() {
  inFixedTimeStep = true;
  fixedTimeAsDouble += fixedDeltaTime;
  fixedTime = static_cast<float>(fixedTimeAsDouble);
  deltaTime = fixedDeltaTime;
}

void Time::EndFixedStep() {
  inFixedTimeStep = false;
  deltaTime = frameDeltaTime_;
}

void Application::Reset() {
  targetFrameRate = -1;
  vSyncCount = 1;
  isPlaying = false;
  quitRequested = false;
}

}  // namespace engine
