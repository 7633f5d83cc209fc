#pragma once
// A half-line: where it starts and the unit direction it runs in. Cameras cast them through
// screen points; physics queries take them.
#include "engine/math/Math.h"

namespace engine {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};

  Ray() = default;
  // The direction is normalised; a zero direction keeps the default forward.
  Ray(const Vector3& o, const Vector3& d) : origin(o) {
    const float len = glm::length(d);
    if (len > 1e-12f) direction = d / len;
  }
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
