/*
 * Turns a distant target into one steering point per frame. A sidestep round an obstacle comes
 * first and uses up the frame; otherwise the hero heads for the fence's gate, or for the target by
 * way of a point beside a door. The sidestep works from positions and times kept between calls, so
 * Route has to be called steadily while walking.
 */
#include "app/autoplay/Navigator.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/Bot.h"
#include "app/autoplay/GroundPath.h"
#include "buildings/Entrance.h"
#include "engine/core/World.h"
#include "engine/run/Time.h"

using engine::Time;
using engine::Vector3;

namespace app {

void Navigator::Route(Bot& bot, const Vector3& target) {
  if (Detour(bot, target)) return;
  ThroughGate(bot, target);
}

float Navigator::WayLeft(Bot& bot, const Vector3& target) { return Bot::Flat(bot.HeroPosition(), target); }

bool Navigator::Detour(Bot& bot, const Vector3& target) {
  const Vector3 at = bot.HeroPosition();
  // Alternating sides, so a corner does not hold the hero for good.
  if (Time::time < detourUntil_) {
    bot.Steer(at + detourDir_);
    return true;
  }
  if (Time::time < routeCheckAt_) return false;
  // Blocked means less than 0.5 covered since the last check; the very first check has no earlier
  // position to compare with.
  const bool blocked = Bot::Flat(at, routeCheckPos_) < 0.5f && routeCheckAt_ > 0.0f;
  routeCheckAt_ = Time::time + kBlockedSeconds;
  routeCheckPos_ = at;
  if (!blocked) return false;
  const Vector3 way = target - at;
  detourSide_ = -detourSide_;
  // A quarter turn of the way on the ground, later scaled to length 3: for a way of (4, 0, 0) and
  // side -1 it becomes (0, 0, -3).
  detourDir_ = Vector3(-way.z, 0.0f, way.x) * static_cast<float>(detourSide_);
  const float len = glm::length(detourDir_);
  detourDir_ = len > 1e-3f ? detourDir_ * (3.0f / len) : Vector3(3.0f, 0.0f, 0.0f);
  detourUntil_ = Time::time + kDetourSeconds;
  bot.Steer(at + detourDir_);
  return true;
}

bool Navigator::FenceBetween(const Vector3& at, const Vector3& target) {
  if ((at.z > kFenceZ) == (target.z > kFenceZ)) return false;
  // The z values lie on different sides here, so the divisor is not zero. From x 10, z 9 to x 30,
  // z 29, t is 0.5 and the crossing at x 20 meets the fence.
  const float t = (kFenceZ - at.z) / (target.z - at.z);
  return std::fabs(at.x + t * (target.x - at.x)) < kFenceHalfLength;
}

Vector3 Navigator::PastDoors(Bot& bot, const Vector3& at, const Vector3& target) {
  const Vector3 way(target.x - at.x, 0.0f, target.z - at.z);
  const float length2 = glm::dot(way, way);
  if (length2 < 1e-4f) return target;
  for (Entrance* door : bot.world().FindAll<Entrance>()) {
    const Vector3 p = door->transform().position();
    if (Bot::Flat(p, target) < kDoorClearance || !GroundPath::SameFloor(p, at)) continue;
    // The point of the straight way nearest the door's middle.
    const float t = std::clamp(glm::dot(Vector3(p.x - at.x, 0.0f, p.z - at.z), way) / length2, 0.0f, 1.0f);
    const Vector3 off(at.x + way.x * t - p.x, 0.0f, at.z + way.z * t - p.z);
    const float d = glm::length(off);
    if (d >= kDoorClearance) continue;
    // Past the side the way already leans to (the left of it when it runs at the middle).
    const Vector3 side = d > 1e-3f ? off / d : glm::normalize(Vector3(-way.z, 0.0f, way.x));
    // Walking from (0, 0) to (10, 0) past a door at x 5, z 1, the point is x 5, z -1.7, which is
    // 2.7 from the door.
    return Vector3(p.x, at.y, p.z) + side * (kDoorClearance + 0.5f);
  }
  return target;
}

void Navigator::ThroughGate(Bot& bot, const Vector3& target) {
  const Vector3 at = bot.HeroPosition();
  if (!FenceBetween(at, target)) return bot.Steer(PastDoors(bot, at, target));
  const bool heroBeyond = at.z > kFenceZ;
  // Line up with the gate on this side first, then walk through it.
  const float side = heroBeyond ? 1.0f : -1.0f;
  const Vector3 before(0.0f, 0.0f, kFenceZ + side * 1.5f);
  const Vector3 after(0.0f, 0.0f, kFenceZ - side * 2.5f);
  // The point before the gate is 1.5 from the fence, inside this 2.0 window, so reaching it
  // switches the steering to the far side.
  const bool lined = std::fabs(at.x) < kGateHalfWidth * 0.6f && std::fabs(at.z - kFenceZ) < 2.0f;
  bot.Steer(lined ? after : before);
}

}  // namespace app
