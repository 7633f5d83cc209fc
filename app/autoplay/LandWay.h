#pragma once
// The bridges a walk between two lands crosses. Each land but the first is reached over its own
// bridge from the land whose centre lies nearest that bridge on the far side; the way from one
// land to another goes up to the land both are reached from and down again, a point before and
// after each bridge.
#include <vector>

#include "engine/math/Math.h"

class Land;

namespace app {

class Bot;

class LandWay {
 public:
  // How far before and after a bridge's middle the way points lie.
  static constexpr float kBridgeApproach = 10.0f;

  // The land whose ground holds `at` (its square), or null.
  static Land* LandAt(Bot& bot, const engine::Vector3& at);
  // Points to walk through, in order, from `from` to `to` (empty on the same land).
  static std::vector<engine::Vector3> Between(Bot& bot, const engine::Vector3& from, const engine::Vector3& to);
};

}  // namespace app
