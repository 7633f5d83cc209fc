#pragma once
// Critically damped approach to a moving target (bars, fills, smoothed scales): moves
// `current` towards `target` taking roughly smoothTime seconds, never faster than maxSpeed,
// and never past the target. `velocity` carries the state between calls.
#include <limits>

#include "engine/math/Math.h"
#include "engine/run/Time.h"

namespace engine {

// deltaTime defaults to this frame's scaled time; a zero step leaves everything unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed = std::numeric_limits<float>::infinity(), float deltaTime = Time::deltaTime);
Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                   float maxSpeed = std::numeric_limits<float>::infinity(), float deltaTime = Time::deltaTime);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed = std::numeric_limits<float>::infinity(), float deltaTime = Time::deltaTime);

}  // namespace engine
