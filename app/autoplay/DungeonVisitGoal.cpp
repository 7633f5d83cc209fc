#include "app/autoplay/DungeonVisitGoal.h"

#include "app/autoplay/Bot.h"
#include "app/autoplay/Doors.h"
#include "buildings/Entrance.h"
#include "core/RenderingManager.h"
#include "engine/core/World.h"
#include "engine/run/Time.h"

using engine::Time;
using engine::Vector3;

namespace app {

bool DungeonVisitGoal::Wants(float now) {
  if (visited_ || now < kVisitAt || !RenderingManager::instance) return false;
  Entrance* door = Doors::NearestDoor(bot_, RenderingMode::Dungeons);
  if (!door || !door->IsUnlocked()) {
    visited_ = true;  // nothing to visit (or shut): the bot keeps to the island
    return false;
  }
  door_ = door;
  return true;
}

void DungeonVisitGoal::Start() {
  started_ = Time::time;
  inside_ = onDoorstep_ = outside_ = false;
  bot_.Print("walking to " + door_->entranceName);
}

BotGoal::Status DungeonVisitGoal::Tick() { return inside_ ? Inside() : ToDoor(); }

BotGoal::Status DungeonVisitGoal::ToDoor() {
  Entrance* door = door_.get();
  if (Doors::Showing(RenderingMode::Dungeons)) {
    bot_.StopHero();
    inside_ = true;
    bot_.RestartProgress();
    return Status::Running;
  }
  if (!door || Time::time - started_ > kVisitLimit) {
    visited_ = true;
    bot_.StopHero();
    if (door) bot_.Print("gave up the walk to " + door->entranceName);
    return Status::Failed;
  }
  Doors::WalkIn(bot_, *door, onDoorstep_);
  return Status::Running;
}

BotGoal::Status DungeonVisitGoal::Inside() {
  if (!Doors::Showing(RenderingMode::Outside) && Time::time - started_ > kVisitLimit * 2.0f) {
    // Lost inside: stand still until something (a death, a door) brings the hero out.
    visited_ = true;
    bot_.StopHero();
    return Status::Running;
  }
  // Off the doorstep, so that the next walk does not lead straight back in.
  if (Doors::LeaveBy(bot_, door_.get(), outside_)) {
    visited_ = true;
    return Status::Done;
  }
  return Status::Running;
}

}  // namespace app
