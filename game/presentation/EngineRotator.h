#pragma once
// Spins an engine part (a propeller, a wheel) about its own x axis at half a turn per second.
#include "presentation/CachedTransform.h"

class EngineRotator : public CachedTransform {
 public:
  static constexpr float kDegreesPerSecond = 180.0f;

  bool negative = false;  // turn the other way

  void Update() override;
};
