#pragma once
// Spins its object about one of its own axes for ever, one full turn every rotationTimeSeconds.
// The spin is a looping tween started once; nothing runs per frame in the component itself.
#include "prelude.h"

class Rotator : public Behaviour {
 public:
  enum class RotationDir { x = 0, y = 1, z = 2 };

  float rotationTimeSeconds = 1.0f;  // seconds per full turn
  bool inverse = false;              // turn +360 instead of -360 each lap
  RotationDir rotationDirection = RotationDir::y;

  void Start() override;

  // The local axis a direction turns about; values outside the enumeration turn about up.
  static Vector3 AxisOf(RotationDir direction);
};
