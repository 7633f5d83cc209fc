#include "app/autoplay/Doors.h"

#include <cmath>

#include "app/autoplay/Bot.h"
#include "app/autoplay/GroundPath.h"
#include "buildings/Entrance.h"
#include "core/RenderingManager.h"
#include "engine/core/World.h"

using engine::Vector3;

namespace app {

bool Doors::Showing(RenderingMode mode) {
  return RenderingManager::instance && RenderingManager::instance->renderingMode == mode;
}

Entrance* Doors::NearestExit(Bot& bot) {
  const Vector3 at = bot.HeroPosition();
  Entrance* exit = nullptr;
  for (Entrance* e : bot.world().FindAll<Entrance>()) {
    const Vector3 door = e->transform().position();
    if (e->interiorRenderingMode != RenderingMode::Outside || std::abs(door.y - at.y) > GroundPath::kSameFloor) continue;
    if (!exit || Bot::Flat(door, at) < Bot::Flat(exit->transform().position(), at)) exit = e;
  }
  return exit;
}

bool Doors::WalkOut(Bot& bot) {
  if (Showing(RenderingMode::Outside)) {
    bot.StopHero();
    return true;
  }
  if (Entrance* exit = NearestExit(bot)) bot.Steer(exit->transform().position());
  return false;
}

bool Doors::StepAside(Bot& bot, const Entrance& door) {
  const Vector3 side = door.transform().position() + Vector3(kAside, 0.0f, 0.0f);
  const float d = Bot::Flat(side, bot.HeroPosition());
  if (d < kAsideReached || bot.Stuck()) {
    bot.StopHero();
    return true;
  }
  bot.Steer(side);
  bot.Approached(d);
  return false;
}

bool Doors::InFront(const Entrance& door, const Vector3& at) {
  const Vector3 centre = door.transform().position();
  const Vector3 step = Doorstep(door) - centre;
  return glm::dot(Vector3(at.x - centre.x, 0.0f, at.z - centre.z), step) >= 0.0f;
}

Vector3 Doors::Doorstep(const Entrance& door) {
  const Vector3 at = door.transform().position();
  Vector3 front = door.GetEntrancePoint() ? door.GetEntrancePoint()->position() - at : Vector3(0.0f);
  front.y = 0.0f;
  // A door without a doorway point off its centre is walked into from wherever the hero is.
  if (glm::length(front) < 1e-3f) return at;
  return at + glm::normalize(front) * kDoorstepOut;
}

}  // namespace app
