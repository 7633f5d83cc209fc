#include "app/autoplay/LandWay.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/Bot.h"
#include "engine/core/World.h"
#include "world/Bridge.h"
#include "world/Land.h"

using engine::Vector3;

namespace app {

namespace {

// Half the side of a land's square: the first island is twice the others.
float Half(const Land& land) { return land.landID == 0 ? 40.0f : 20.0f; }

Vector3 Centre(const Land& land) { return land.transform().position(); }

// The land `land` is reached from: the nearest other land to its bridge.
Land* Parent(Bot& bot, Land& land) {
  if (!land.bridge) return nullptr;
  const Vector3 b = land.bridge->transform().position();
  Land* best = nullptr;
  for (Land* other : bot.world().FindAll<Land>(true)) {
    if (other == &land) continue;
    if (!best || Bot::Flat(Centre(*other), b) < Bot::Flat(Centre(*best), b)) best = other;
  }
  return best;
}

std::vector<Land*> Ancestors(Bot& bot, Land* land) {
  std::vector<Land*> chain;
  for (int guard = 0; land && guard < 32; ++guard) {
    chain.push_back(land);
    land = Parent(bot, *land);
  }
  return chain;
}

// The two points either side of `child`'s bridge, in the order of walking towards the child.
void Cross(Land& child, bool towardsChild, std::vector<Vector3>& way) {
  if (!child.bridge) return;
  const Vector3 b = child.bridge->transform().position();
  Vector3 dir = Centre(child) - b;
  dir.y = 0.0f;
  dir = glm::normalize(dir);
  const Vector3 nearParent = b - dir * LandWay::kBridgeApproach;
  const Vector3 nearChild = b + dir * LandWay::kBridgeApproach;
  way.push_back(towardsChild ? nearParent : nearChild);
  way.push_back(towardsChild ? nearChild : nearParent);
}

}  // namespace

Land* LandWay::LandAt(Bot& bot, const Vector3& at) {
  for (Land* land : bot.world().FindAll<Land>(true)) {
    const Vector3 c = Centre(*land);
    if (std::abs(at.x - c.x) <= Half(*land) && std::abs(at.z - c.z) <= Half(*land)) return land;
  }
  return nullptr;
}

std::vector<Vector3> LandWay::Between(Bot& bot, const Vector3& from, const Vector3& to) {
  std::vector<Vector3> way;
  Land* a = LandAt(bot, from);
  Land* b = LandAt(bot, to);
  if (!a || !b || a == b) return way;
  const std::vector<Land*> up = Ancestors(bot, a);
  const std::vector<Land*> down = Ancestors(bot, b);
  // The first land of `up` that `down` also passes through is where the ways meet.
  size_t meetUp = up.size(), meetDown = down.size();
  for (size_t i = 0; i < up.size() && meetUp == up.size(); ++i)
    for (size_t j = 0; j < down.size(); ++j)
      if (up[i] == down[j]) {
        meetUp = i;
        meetDown = j;
        break;
      }
  if (meetUp == up.size()) return way;
  for (size_t i = 0; i < meetUp; ++i) Cross(*up[i], false, way);
  for (size_t j = meetDown; j-- > 0;) Cross(*down[j], true, way);
  return way;
}

}  // namespace app
