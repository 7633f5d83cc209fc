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

}  // namespace app
