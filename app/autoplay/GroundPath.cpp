#include "app/autoplay/GroundPath.h"

#include <cmath>

#include "app/autoplay/Bot.h"
#include "app/autoplay/Doors.h"
#include "app/autoplay/LandNavigator.h"
#include "engine/physics/Physics.h"

using engine::Vector3;

namespace app {

namespace {
// Rays start a little above the feet and look this far down; triggers are not ground.
constexpr float kRayStart = 0.5f;
constexpr float kRayLength = 2.0f;
}  // namespace

bool GroundPath::Walkable(const Bot& bot, const Vector3& target) { return Walkable(bot.HeroPosition(), target); }

bool GroundPath::Reachable(const Bot& bot, const Vector3& target) {
  if (Walkable(bot, target)) return true;
  // The bridges join the lands outdoors. The rooms all lie on one floor far below, side by side
  // but apart: in one, only what is walkable can be reached.
  if (!Doors::Showing(RenderingMode::Outside)) return false;
  const Vector3 from = bot.HeroPosition();
  return SameFloor(target, from) && LandNavigator::LandUnder(from) >= 0 &&
         LandNavigator::LandUnder(target) >= 0;
}

bool GroundPath::Walkable(const Vector3& from, const Vector3& target) {
  if (!SameFloor(target, from)) return false;
  const float length = Bot::Flat(from, target);
  const int steps = static_cast<int>(std::ceil(length / kStep));
  const Vector3 down(0.0f, -1.0f, 0.0f);
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    Vector3 at = from + (target - from) * t;
    at.y = from.y + kRayStart;
    if (!engine::Physics::Raycast(at, down, kRayLength, engine::Physics::kDefaultQueryLayers, nullptr, false)) return false;
  }
  return true;
}

}  // namespace app
