#include "app/autoplay/LeaveInteriorGoal.h"

#include <string>

#include "app/autoplay/Bot.h"
#include "app/autoplay/Doors.h"
#include "buildings/Entrance.h"
#include "engine/run/Time.h"
#include "player/LifeManager.h"

using engine::Time;

namespace app {

bool LeaveInteriorGoal::Wants(float now) {
  (void)now;
  LifeManager* life = bot_.Health();
  if (!life || !life->alive || Doors::Showing(RenderingMode::Outside)) return false;
  return Doors::NearestExit(bot_) != nullptr;
}

void LeaveInteriorGoal::Start() {
  started_ = Time::time;
  outside_ = false;
  bot_.RestartProgress();
  if (Entrance* exit = Doors::NearestExit(bot_)) bot_.Print("walking out through " + exit->entranceName);
}

BotGoal::Status LeaveInteriorGoal::Tick() {
  // Off the doorstep of the door come out of, so that the next walk does not lead back in.
  if (Doors::LeaveBy(bot_, nullptr, outside_)) return Status::Done;
  if (!outside_ && Time::time - started_ > kLeaveLimit) {
    bot_.StopHero();
    return Status::Failed;
  }
  return Status::Running;
}

}  // namespace app
