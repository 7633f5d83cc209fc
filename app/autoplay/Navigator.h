#pragma once
// How the autoplay bot walks somewhere further than a straight line takes it: through the gate in
// the fence between the forges and the camps, past the side of a door that it is not walking
// into, and round whatever stands in the way (a station, a rock) by stepping sideways for a
// moment. One Route call a frame; the bot owns one navigator and
// a richer one (more fences, bridges to other lands) can take its place with Bot::SetNavigator.
#include "engine/math/Math.h"

namespace app {

class Bot;

class Navigator {
 public:
  // The gate in the fence between the forges and the camps.
  static constexpr float kFenceZ = 19.0f;
  static constexpr float kGateHalfWidth = 1.5f;
  // The fence runs from the gate to x = ±39 at the first island's edges; beyond them (on the
  // other lands, which lie further out) it is not in the way, whatever the z.
  static constexpr float kFenceHalfLength = 39.0f;
  // A walk that has not moved for this long steps sideways for a moment.
  static constexpr float kBlockedSeconds = 1.0f;
  static constexpr float kDetourSeconds = 0.8f;
  // A straight way passing closer than this to a door's middle would touch its trigger (half a
  // door's width, and the hero's own) and take the hero in.
  static constexpr float kDoorClearance = 2.2f;

  virtual ~Navigator() = default;

  // Steers the hero one frame's worth towards `target`.
  virtual void Route(Bot& bot, const engine::Vector3& target);
  // How far the hero still has to walk to `target` the way Route (called first, in the same
  // frame) takes him; on one island that is the distance on the ground.
  virtual float WayLeft(Bot& bot, const engine::Vector3& target);

 protected:
  // Walks sideways round something in the way when the hero has not moved for a while; true
  // while it does (the frame's steering is done).
  bool Detour(Bot& bot, const engine::Vector3& target);
  // Lines the hero up with the fence's gate when the fence stands between him and `target`.
  void ThroughGate(Bot& bot, const engine::Vector3& target);
  // Whether the straight way from `at` to `target` meets the fence.
  static bool FenceBetween(const engine::Vector3& at, const engine::Vector3& target);
  // Where to head for on the way to `target`: `target` itself, or a point beside a door that
  // the straight way would walk into (any door on the hero's floor but one at `target`).
  static engine::Vector3 PastDoors(Bot& bot, const engine::Vector3& at, const engine::Vector3& target);

 private:
  // While walking round something in the way: until when, and which way.
  float detourUntil_ = 0.0f;
  engine::Vector3 detourDir_{0.0f};
  int detourSide_ = 1;
  float routeCheckAt_ = 0.0f;
  engine::Vector3 routeCheckPos_{0.0f};
};

}  // namespace app
