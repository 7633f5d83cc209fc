/*
 * Moves a value towards a target like a critically damped spring, once for floats and once as a
 * template shared by both vector types. Each call turns the gap and the caller's velocity into a
 * new position and writes the velocity back, so the same variable must be passed next time.
 */
#include "engine/run/SmoothDamp.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kMinSmoothTime = 0.0001f;

// exp(-omega * dt) by the usual rational approximation; stable for any step.
float Decay(float omega, float dt) {
  // With smoothTime 0.5 and dt 0.25, omega is 4 and x is 1, giving 1 / 2.715 = 0.368, close to
  // exp(-1).
  const float x = omega * dt;
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

template <class V>
V DampVector(const V& current, const V& target, V& velocity, float smoothTime, float maxSpeed, float dt) {
  // Written as a negated test so that a NaN step is turned away too.
  if (!(dt > 0.0f)) return current;
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float decay = Decay(omega, dt);

  V change = current - target;
  // Limiting the gap limits the speed: with maxSpeed 4 and smoothTime 0.5, a gap of 10 is cut to
  // 2. Scaling the whole vector keeps its direction.
  const float maxChange = maxSpeed * smoothTime;
  const float length = glm::length(change);
  if (length > maxChange && length > 0.0f) change *= maxChange / length;
  const V goal = current - change;

  const V temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  V output = goal + (change + temp) * decay;

  // Arrived past the target: stop on it.
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = (output - target) / dt;
  }
  return output;
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
  if (!(dt > 0.0f)) return current;
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float decay = Decay(omega, dt);

  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float goal = current - change;

  // From 0 to 10 at rest, with omega 4 and dt 0.25, change and temp are both -10, so output is 10
  // - 20 * 0.368 = 2.63 and velocity becomes 14.7.
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = goal + (change + temp) * decay;

  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = 0.0f;
  }
  return output;
}

Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                   float maxSpeed, float dt) {
  return DampVector(current, target, velocity, smoothTime, maxSpeed, dt);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float dt) {
  return DampVector(current, target, velocity, smoothTime, maxSpeed, dt);
}

}  // namespace engine
