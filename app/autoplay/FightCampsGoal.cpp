#include "app/autoplay/FightCampsGoal.h"

#include <cmath>
#include <string>

#include "app/autoplay/Bot.h"
#include "app/autoplay/Doors.h"
#include "app/autoplay/GroundPath.h"
#include "app/autoplay/Nearest.h"
#include "enemies/Boss.h"
#include "enemies/Enemy.h"
#include "engine/core/World.h"
#include "player/LifeManager.h"

using engine::Vector3;

namespace app {

bool FightCampsGoal::Wants(float now) {
  LifeManager* life = bot_.Health();
  if (!life || !life->alive || now < kFightAfter) return false;
  if (life->hp < kRecoveredHealth * life->MaxHP()) {
    // Health comes back only outdoors: a hero hurt in a room leaves it first (the door out
    // heals him), which a later goal does.
    if (!Doors::Showing(RenderingMode::Outside)) return false;
    planned_ = Phase::Retreat;
    return true;
  }
  Enemy* e = NearestEnemy();
  if (!e) return false;
  enemy_ = e;
  planned_ = Phase::Fight;
  return true;
}

void FightCampsGoal::Stop() { enemy_.reset(); }

const char* FightCampsGoal::Activity() const {
  return phase_ == Phase::Fight ? "fighting" : "backing off to heal";
}

void FightCampsGoal::SetPhase(Phase phase) {
  phase_ = phase;
  bot_.RestartProgress();
}

BotGoal::Status FightCampsGoal::Tick() { return phase_ == Phase::Fight ? Fight() : Retreat(); }

Enemy* FightCampsGoal::NearestEnemy() const {
  // Bosses wait in their rooms for the boss fight; a room's floor lies far below the islands,
  // and walking at it from outdoors only presses the hero against the island's edge.
  const Vector3 at = bot_.HeroPosition();
  return Nearest<Enemy>(bot_, [this, at](Enemy& e) {
    return e.IsAlive() && !bot_.Shunned(&e) && !dynamic_cast<Boss*>(&e) && GroundPath::SameFloor(e.transform().position(), at);
  });
}

BotGoal::Status FightCampsGoal::Fight() {
  LifeManager* life = bot_.Health();
  Enemy* e = enemy_.get();
  if (!life || !life->alive) {
    bot_.StopHero();
    return Status::Running;
  }
  if (life->hp < kRetreatHealth * life->MaxHP()) {
    bot_.Print("backing off with " + std::to_string(static_cast<int>(std::lround(life->hp))) + " health");
    SetPhase(Phase::Retreat);
    return Status::Running;
  }
  if (!e || !e->IsAlive()) return Status::Done;
  const Vector3 target = e->transform().position();
  const float d = Bot::Flat(target, bot_.HeroPosition());
  if (d <= kStrikeReach) {
    // Close enough: the probe puts the sword to work once he faces it.
    bot_.Strike(e->transform());
    bot_.Progressed();
    return Status::Running;
  }
  bot_.WalkTo(target);
  // A chase that never closes in (an enemy that keeps slipping away) is given up for a while.
  if (bot_.SinceProgress() > 3.0f * Bot::kStuckSeconds) {
    bot_.Shun(e);
    return Status::Failed;
  }
  return Status::Running;
}

BotGoal::Status FightCampsGoal::Retreat() {
  LifeManager* life = bot_.Health();
  if (!life || !life->alive) {
    bot_.StopHero();
    return Status::Running;
  }
  // In a room nothing heals him: waiting there would never end.
  if (!Doors::Showing(RenderingMode::Outside)) {
    bot_.StopHero();
    return Status::Failed;
  }
  // Healed (his health comes back anywhere outdoors once nothing hits him): back to the fight.
  if (life->hp >= kRecoveredHealth * life->MaxHP()) {
    bot_.StopHero();
    bot_.Print("healed to " + std::to_string(static_cast<int>(std::lround(life->hp))) + " health");
    return Status::Done;
  }
  const Vector3 safe(0.0f, 0.0f, kSafeZ);
  const float d = Bot::Flat(safe, bot_.HeroPosition());
  // On the way, unless the way is blocked: then he waits where he stands.
  if (d > 1.0f && !bot_.Stuck()) {
    bot_.Approached(d);
    bot_.Route(safe);
    return Status::Running;
  }
  bot_.StopHero();
  return Status::Running;
}

}  // namespace app
