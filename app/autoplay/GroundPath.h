#pragma once
// Whether the hero could walk to a place: straight, on the same floor height with ground under
// his feet every step of the way (no sea, no missing bridge between), or over the bridges from
// the land he stands on to the land the place stands on. Walls and fences are left to the
// navigator; a gap in the ground is what no walking gets across.
#include <cmath>

#include "engine/math/Math.h"

namespace app {

class Bot;

class GroundPath {
 public:
  // Steps along the way at which the ground is looked for.
  static constexpr float kStep = 1.0f;
  // Further up or down than this is another floor (an interior below the world).
  static constexpr float kSameFloor = 3.0f;

  // Whether two places stand on one floor: not one outdoors and one in a room far below, nor one
  // on a land still under the sea.
  static bool SameFloor(const engine::Vector3& a, const engine::Vector3& b) { return std::abs(a.y - b.y) <= kSameFloor; }

  static bool Walkable(const engine::Vector3& from, const engine::Vector3& to);
  // From where the hero stands.
  static bool Walkable(const Bot& bot, const engine::Vector3& target);
  // Straight, or outdoors over the bridges: every land that has risen was found by building the
  // bridge to it from a land already found, so the risen lands hang together and the navigator
  // walks the chain of bridges between any two of them. In a room, straight only.
  static bool Reachable(const Bot& bot, const engine::Vector3& target);
};

}  // namespace app
