#include "app/autoplay/SanctuaryVisitGoal.h"

#include <cmath>
#include <limits>

#include "app/autoplay/Bot.h"
#include "app/autoplay/Doors.h"
#include "app/autoplay/GroundPath.h"
#include "buildings/Entrance.h"
#include "core/LevelManager.h"
#include "engine/core/World.h"
#include "engine/run/Time.h"
#include "world/Relic.h"
#include "world/RelicManager.h"

using engine::Time;
using engine::Vector3;

namespace app {

// Takes the first match in the order of the sanctuaries and their relics, not the nearest. The two
// outputs are written only when it returns true; otherwise they keep their old values.
bool SanctuaryVisitGoal::Unseen(std::string& relic, Vector3& pedestal) const {
  if (!LevelManager::instance || !LevelManager::instance->relicManager) return false;
  for (const auto& sanctuary : LevelManager::instance->relicManager->sanctuaries)
    for (const auto& place : sanctuary.relics) {
      if (!place.unlocked || !place.relic || !place.sanctuaryObj || seen_.count(place.relic->relicName)) continue;
      relic = place.relic->relicName;
      pedestal = place.sanctuaryObj->transform().position();
      return true;
    }
  return false;
}

bool SanctuaryVisitGoal::Wants(float now) {
  // The doors are looked over at most once per kLookEvery: a look at 100 puts the next at 105 or
  // later. Calls made inside an interior return before nextLook_ is moved, so they do not use up a
  // look.
  if (now < nextLook_ || !Doors::Showing(RenderingMode::Outside)) return false;
  nextLook_ = now + kLookEvery;
  if (!Unseen(relic_, pedestal_)) return false;
  const Vector3 at = bot_.HeroPosition();
  Entrance* best = nullptr;
  float bestD = std::numeric_limits<float>::max();
  for (Entrance* e : bot_.world().FindAll<Entrance>()) {
    if (e->interiorRenderingMode != RenderingMode::Sanctuary || bot_.Shunned(e)) continue;
    const Vector3 door = e->transform().position();
    const float d = Bot::Flat(door, at);
    // The distance test stands first so that the path is examined only for a door nearer than the
    // best so far.
    if (d < bestD && GroundPath::Reachable(bot_, door) && e->IsUnlocked()) {
      bestD = d;
      best = e;
    }
  }
  door_ = best;
  return best != nullptr;
}

// Two clocks start here: started_ runs for the whole visit against kVisitLimit, while
// phaseStarted_ begins anew with each phase.
void SanctuaryVisitGoal::Start() {
  onDoorstep_ = outside_ = false;
  started_ = Time::time;
  SetPhase(Phase::ToDoor);
  bot_.Print("walking to " + door_->entranceName + " to see the " + relic_);
}

const char* SanctuaryVisitGoal::Activity() const {
  switch (phase_) {
    case Phase::ToDoor: return "walking to a sanctuary";
    case Phase::ToPedestal: return "walking to a relic";
    case Phase::Looking: return "looking at a relic";
    case Phase::ToExit: return "leaving the sanctuary";
  }
  return Name();
}

void SanctuaryVisitGoal::SetPhase(Phase phase) {
  phase_ = phase;
  phaseStarted_ = Time::time;
  bot_.RestartProgress();
}

BotGoal::Status SanctuaryVisitGoal::Tick() {
  // Tested ahead of the phases, so it cuts short whichever one is running: a visit begun at 50 is
  // given up after 140.
  if (Time::time - started_ > kVisitLimit) {
    bot_.StopHero();
    // This may run on many ticks in a row; inserting a name that is already in the set changes
    // nothing.
    seen_.insert(relic_);  // not again this run
    if (Doors::Showing(RenderingMode::Outside)) return Status::Failed;
    return Status::Running;  // lost inside: wait for whatever brings the hero out
  }
  switch (phase_) {
    case Phase::ToDoor: return ToDoor();
    case Phase::ToPedestal: return ToPedestal();
    case Phase::Looking:
      bot_.StopHero();
      if (Time::time - phaseStarted_ >= kLookSeconds) {
        bot_.Print("saw the " + relic_ + " on its pedestal");
        // The name has to be in seen_ before Unseen is asked again, or the same relic would come
        // back. The message is printed earlier still, because Unseen overwrites relic_.
        seen_.insert(relic_);
        // Every new relic of this sanctuary in one visit.
        const bool another = Unseen(relic_, pedestal_) &&
                             std::abs(pedestal_.y - bot_.HeroPosition().y) <= GroundPath::kSameFloor + kDisplayHeight;
        // The height allowance includes kDisplayHeight because the position is that of the
        // floating display, not of the floor under it. A relic too far above or below is not added
        // to seen_ here, so a later Wants can still choose it.
        SetPhase(another ? Phase::ToPedestal : Phase::ToExit);
      }
      return Status::Running;
    case Phase::ToExit: return ToExit();
  }
  return Status::Failed;
}

// The switch to the sanctuary's rendering mode is the sign of arrival. It is tested before the
// door, so neither a lost door nor a stuck hero matters once he is in.
BotGoal::Status SanctuaryVisitGoal::ToDoor() {
  if (Doors::Showing(RenderingMode::Sanctuary)) {
    bot_.StopHero();
    SetPhase(Phase::ToPedestal);
    return Status::Running;
  }
  Entrance* door = door_.get();
  if (!door || bot_.Stuck()) {
    if (door) bot_.Shun(door);
    bot_.StopHero();
    return Status::Failed;
  }
  // From behind the door first out in front of it, then in through it.
  Doors::WalkIn(bot_, *door, onDoorstep_);
  return Status::Running;
}

BotGoal::Status SanctuaryVisitGoal::ToPedestal() {
  const float d = Bot::Flat(pedestal_, bot_.HeroPosition());
  // A hero who is stuck looks from where he stands rather than failing, so the visit still goes on
  // to the exit.
  if (d <= kPedestalReach || bot_.Stuck()) {
    bot_.StopHero();
    SetPhase(Phase::Looking);
    return Status::Running;
  }
  bot_.Steer(pedestal_);
  bot_.Approached(d);
  return Status::Running;
}

// outside_ lives in the goal because the way out takes many ticks; Start clears it for the next
// visit.
BotGoal::Status SanctuaryVisitGoal::ToExit() {
  return Doors::LeaveBy(bot_, door_.get(), outside_) ? Status::Done : Status::Running;
}

}  // namespace app
