#include "app/autoplay/BossFightGoal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/autoplay/Bot.h"
#include "app/autoplay/Doors.h"
#include "app/autoplay/GroundPath.h"
#include "buildings/Entrance.h"
#include "enemies/Boss.h"
#include "enemies/KnightBossEnemy.h"
#include "enemies/ShroomBossEnemy.h"
#include "enemies/SlimeBossEnemy.h"
#include "engine/core/World.h"
#include "engine/run/Time.h"
#include "player/HandObjectManager.h"
#include "player/LifeManager.h"

using engine::Time;
using engine::Vector3;

namespace app {

namespace {

// How far the boss's body reaches out from its centre.
float BodyRadius(const Boss& boss) {
  if (dynamic_cast<const SlimeBossEnemy*>(&boss)) return 1.3f;
  if (dynamic_cast<const ShroomBossEnemy*>(&boss)) return 1.2f;
  return 0.9f;
}

const char* StateName(int state) {
  static const char* names[] = {"asleep", "idle", "jumping", "attacking", "tired", "dead"};
  return state >= 0 && state < 6 ? names[state] : "?";
}

// The boss's room, a dungeon door leading into it: the door whose arrival point lies in the room.
Entrance* DoorInto(Bot& bot, const Boss& boss) {
  for (Entrance* e : bot.world().FindAll<Entrance>()) {
    if (e->interiorRenderingMode != RenderingMode::Dungeons || !e->destination || !e->IsUnlocked()) continue;
    // A door on a land not yet discovered lies hidden far under the sea.
    if (!GroundPath::SameFloor(e->transform().position(), bot.HeroPosition())) continue;
    const Vector3 arrival = e->destination->position();
    if (GroundPath::SameFloor(arrival, boss.spawnPosition) && Bot::Flat(arrival, boss.spawnPosition) < 30.0f)
      return e;
  }
  return nullptr;
}

}  // namespace

std::string BossFightGoal::Phase(const Boss& boss) {
  if (auto* s = dynamic_cast<const SlimeBossEnemy*>(&boss)) return StateName(static_cast<int>(s->state));
  if (auto* k = dynamic_cast<const KnightBossEnemy*>(&boss)) return StateName(static_cast<int>(k->state));
  if (auto* m = dynamic_cast<const ShroomBossEnemy*>(&boss)) {
    if (m->dead) return "dead";
    if (m->asleep) return "asleep";
    if (m->tired) return "resting";
    return m->commited ? "attacking" : "waiting";
  }
  return "?";
}

bool BossFightGoal::Dangerous(const Boss& boss) {
  if (auto* s = dynamic_cast<const SlimeBossEnemy*>(&boss))
    return s->state == SlimeBossStates::Jump || s->state == SlimeBossStates::Attack;
  if (auto* k = dynamic_cast<const KnightBossEnemy*>(&boss))
    return k->state == KnightBossStates::Jump || k->state == KnightBossStates::Attack;
  return false;
}

bool BossFightGoal::Wants(float now) {
  LifeManager* life = bot_.Health();
  if (now < kBossAfter || !life || !life->alive || life->hp < kReadyHealth * life->MaxHP()) return false;
  if (!Doors::Showing(RenderingMode::Outside)) return false;
  HandObjectManager* hands = bot_.world().FindFirst<HandObjectManager>();
  if (!hands || hands->Level(HandObjectManager::kSwordIndex) < kSwordNeeded) return false;
  const Vector3 at = bot_.HeroPosition();
  Boss* best = nullptr;
  Entrance* bestDoor = nullptr;
  for (Boss* b : bot_.world().FindAll<Boss>(true)) {
    if (beaten_.count(b) || bot_.Shunned(b)) continue;
    Entrance* door = DoorInto(bot_, *b);
    if (!door) continue;
    if (!bestDoor || Bot::Flat(door->transform().position(), at) < Bot::Flat(bestDoor->transform().position(), at)) {
      best = b;
      bestDoor = door;
    }
  }
  if (!best) return false;
  boss_ = engine::Ref<Boss>(*best);
  door_ = engine::Ref<Entrance>(*bestDoor);
  return true;
}

void BossFightGoal::Start() {
  started_ = Time::time;
  inside_ = onDoorstep_ = false;
  phase_.clear();
  const int tries = ++tries_[boss_.get()];
  bot_.RestartProgress();
  bot_.Print("going to fight " + boss_->bossName + " in " + door_->entranceName + " (try " + std::to_string(tries) + ")");
}

void BossFightGoal::Stop() {
  boss_.reset();
  door_.reset();
}

BotGoal::Status BossFightGoal::Tick() {
  LifeManager* life = bot_.Health();
  if (!boss_ || !life) return Status::Failed;
  if (!life->alive) {
    bot_.StopHero();
    return Status::Running;
  }
  if (Time::time - started_ > kFightLimit) {
    bot_.StopHero();
    bot_.Print("gave up the fight with " + boss_->bossName);
    bot_.Shun(boss_.get());
    return Status::Failed;
  }
  if (!inside_) return ToDoor();
  return Fight();
}

BotGoal::Status BossFightGoal::ToDoor() {
  if (Doors::Showing(RenderingMode::Dungeons)) {
    inside_ = true;
    if (Entrance* exit = Doors::NearestExit(bot_)) roomCentre_ = exit->transform().position() + Vector3(0.0f, 0.0f, 19.0f);
    bot_.StopHero();
    bot_.RestartProgress();
    return Status::Running;
  }
  Entrance* door = door_.get();
  if (!door) return Status::Failed;
  // The navigator takes the walk over the bridges to the door's land; round the door to its
  // open side before going in.
  Doors::WalkIn(bot_, *door, onDoorstep_);
  if (bot_.SinceProgress() > 3.0f * Bot::kStuckSeconds) {
    bot_.Print("could not reach " + door->entranceName);
    bot_.Shun(boss_.get());
    bot_.StopHero();
    return Status::Failed;
  }
  return Status::Running;
}

void BossFightGoal::ReportPhase() {
  const std::string phase = Phase(*boss_);
  if (phase == phase_) return;
  phase_ = phase;
  bot_.Print(boss_->bossName + " is " + phase + " (" + std::to_string(static_cast<int>(std::lround(boss_->hp))) +
             " health)");
}

Vector3 BossFightGoal::ClearSpot() const {
  // Away from the boss across the room, kept inside its walls.
  const Vector3 at = bot_.HeroPosition();
  const Vector3 from = boss_->transform().position();
  Vector3 away(at.x - from.x, 0.0f, at.z - from.z);
  if (glm::dot(away, away) < 1e-4f) away = Vector3(1.0f, 0.0f, 0.0f);
  away = glm::normalize(away);
  Vector3 spot = from + away * (kClearOf + 2.0f);
  spot.x = std::clamp(spot.x, roomCentre_.x - 16.0f, roomCentre_.x + 16.0f);
  spot.z = std::clamp(spot.z, roomCentre_.z - 9.0f, roomCentre_.z + 16.0f);
  // Cornered against a wall: slip along it instead.
  if (Bot::Flat(spot, from) < kClearOf) spot += Vector3(-away.z, 0.0f, away.x) * 6.0f;
  return spot;
}

BotGoal::Status BossFightGoal::Fight() {
  Boss& boss = *boss_;
  if (Doors::Showing(RenderingMode::Outside)) {
    // Thrown out (a respawn brings the hero outdoors): this try is over.
    bot_.Print("lost the fight with " + boss.bossName);
    bot_.StopHero();
    return Status::Failed;
  }
  const Vector3 at = bot_.HeroPosition();
  const Vector3 centre = boss.transform().position();
  if (!boss.alive) {
    if (!phase_.empty() && boss.hp <= 0.0f) {
      bot_.Print("beat " + boss.bossName);
      beaten_.insert(&boss);
      // The fight ends in the boss's room: what it guarded (its chest) is there for the
      // taking before the goal for leaving rooms walks the hero out.
      bot_.StopHero();
      return Status::Done;
    }
    // Not there yet: walking into its arena calls it up.
    bot_.Steer(centre);
    return Status::Running;
  }
  ReportPhase();
  const float d = Bot::Flat(centre, at);
  if (Dangerous(boss)) {
    const Vector3 spot = ClearSpot();
    if (Bot::Flat(spot, at) > 0.5f) bot_.Steer(spot);
    else bot_.StopHero();
    bot_.Progressed();
    return Status::Running;
  }
  // A boss that never walks is struck from behind, out of its slap and its spores.
  Vector3 goal = centre;
  const bool rooted = dynamic_cast<const ShroomBossEnemy*>(&boss) != nullptr;
  if (rooted) {
    const Vector3 behind = centre - boss.transform().forward() * (BodyRadius(boss) + 0.6f);
    if (Bot::Flat(behind, at) > 0.8f && d > BodyRadius(boss) + kReach - 0.2f) goal = behind;
    const bool inFront = glm::dot(at - centre, boss.transform().forward()) > 0.0f;
    if (inFront && d < 12.0f) {
      // Round the side, not through the slap: a point beside the boss first.
      const Vector3 side(boss.transform().forward().z, 0.0f, -boss.transform().forward().x);
      const float s = glm::dot(at - centre, side) >= 0.0f ? 1.0f : -1.0f;
      goal = centre + side * (s * (BodyRadius(boss) + 2.0f)) - boss.transform().forward() * 0.5f;
    }
  }
  if (d <= BodyRadius(boss) + kReach) {
    // In reach (a hero come round the side stands beside the boss, facing past it).
    bot_.Strike(boss.transform());
    bot_.Progressed();
    return Status::Running;
  }
  bot_.Steer(goal);
  bot_.Approached(d);
  return Status::Running;
}


}  // namespace app
