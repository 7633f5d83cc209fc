#pragma once
// Whether the hero could walk straight to a place: the same floor height, and ground under his
// feet every step of the way (no sea, no missing bridge between). Walls and fences are left to
// the navigator; a gap in the ground is what no walking gets across.
#include "engine/math/Math.h"

namespace app {

class Bot;

class GroundPath {
 public:
  // Steps along the way at which the ground is looked for.
  static constexpr float kStep = 1.0f;
  // Further up or down than this is another floor (an interior below the world).
  static constexpr float kSameFloor = 3.0f;

  static bool Walkable(const engine::Vector3& from, const engine::Vector3& to);
  // From where the hero stands.
  static bool Walkable(const Bot& bot, const engine::Vector3& target);
};

}  // namespace app
