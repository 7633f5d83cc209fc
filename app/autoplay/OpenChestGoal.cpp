#include "app/autoplay/OpenChestGoal.h"

#include <cmath>
#include <limits>

#include "app/autoplay/Bot.h"
#include "app/autoplay/Doors.h"
#include "app/autoplay/DungeonVisitGoal.h"
#include "app/autoplay/GroundPath.h"
#include "buildings/Entrance.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "enemies/Boss.h"
#include "enemies/Enemy.h"
#include "engine/core/World.h"
#include "engine/run/Time.h"
#include "player/MagicManager.h"
#include "world/Chest.h"
#include "world/Relic.h"
#include "world/RelicManager.h"

using engine::Time;
using engine::Vector3;

namespace app {

// Weighs both kinds of chest on one scale, the length of the way. A chest 18 away on open ground
// loses to one whose door is 5 away and lies 7 from it inside, since 5 + 7 = 12. On a tie the
// chest found first stays.
bool OpenChestGoal::Wants(float now) {
  Chest* best = nullptr;
  Entrance* bestDoor = nullptr;
  float bestWay = std::numeric_limits<float>::max();
  const Vector3 at = bot_.HeroPosition();
  for (Chest* chest : bot_.world().FindAll<Chest>()) {
    if (!Worth(*chest)) continue;
    const Vector3 to = chest->transform().position();
    float way = Bot::Flat(to, at);
    Entrance* door = nullptr;
    if (!GroundPath::Reachable(bot_, to)) {
      // Interiors wait for the end of the peaceful start, as the dungeon visit does: a timed
      // gate strikes the hero when its countdown runs out, even once he is back outside.
      if (now < DungeonVisitGoal::kVisitAt) continue;
      // DoorTo replaces the straight-line value in way, which means nothing for a chest on another
      // floor, with the length of the route through the door.
      door = DoorTo(*chest, way);
      if (!door) continue;
    }
    if (way < bestWay) {
      bestWay = way;
      best = chest;
      bestDoor = door;
    }
  }
  // Both are stored even when nothing was found, so no choice from an earlier look survives. A
  // null door_ beside a set chest_ means open ground all the way.
  chest_ = best;
  door_ = bestDoor;
  return best != nullptr;
}

// A player remembers which chests he has opened: the save's mark for the chest stands for that.
bool OpenChestGoal::Worth(Chest& chest) const {
  // The cheap tests come first; Guarded, which goes through the enemies and bosses, is asked only
  // about a chest that passed the others.
  if (chest.currentlyOpen || bot_.Shunned(&chest)) return false;
  SaveManager* store = LevelManager::Store();
  // Any mark other than 0 counts as opened. With no store, no chest is ruled out by this test.
  if (store && store->LoadInt(Chest::kKeyPrefix + chest.chestId) != 0) return false;
  return !Guarded(chest);
}

// Asked when a chest is chosen and again on each tick of the walk to it. The floor test goes with
// the distance because Flat measures along the ground, so an enemy on another level could
// otherwise seem close.
bool OpenChestGoal::Guarded(const Chest& chest) const {
  const Vector3 at = chest.transform().position();
  for (Enemy* e : bot_.world().FindAll<Enemy>())
    if (e->IsAlive() && GroundPath::SameFloor(e->transform().position(), at) && Bot::Flat(e->transform().position(), at) < kGuardRadius)
      return true;
  // A boss keeps its whole room until it has been struck down (a boss waits unspawned for the
  // hero, so not being alive alone says nothing): its chest is a prize for after the fight.
  for (Boss* b : bot_.world().FindAll<Boss>(true)) {
    // Both conditions are needed: a boss still waiting with 500 hp is not alive, yet 500 <= 0 is
    // false, so it is not beaten and its chest stays guarded.
    const bool beaten = !b->IsAlive() && b->hp <= 0.0f;
    if (!beaten && GroundPath::SameFloor(b->transform().position(), at) && Bot::Flat(b->transform().position(), at) < kBossRoomRadius)
      return true;
  }
  return false;
}

// Measures each way as hero to door plus arrival point to chest, and keeps the shortest. The jump
// between door and arrival point costs nothing.
Entrance* OpenChestGoal::DoorTo(const Chest& chest, float& way) const {
  const Vector3 at = bot_.HeroPosition();
  const Vector3 to = chest.transform().position();
  Entrance* best = nullptr;
  float bestWay = std::numeric_limits<float>::max();
  for (Entrance* e : bot_.world().FindAll<Entrance>()) {
    if (e->interiorRenderingMode == RenderingMode::Outside || !e->destination || bot_.Shunned(e)) continue;
    const Vector3 door = e->transform().position();
    const Vector3 inside = e->destination->position();
    // An entrance is matched to the chest by height alone at this point; Walkable below then
    // checks the ground between arrival point and chest.
    if (!GroundPath::SameFloor(inside, to)) continue;
    const float length = Bot::Flat(door, at) + Bot::Flat(inside, to);
    // The length is compared first, so the ground is examined only for a door that would beat the
    // best so far.
    if (length >= bestWay || !GroundPath::Reachable(bot_, door) || !GroundPath::Walkable(inside, to)) continue;
    if (!e->IsUnlocked()) continue;
    bestWay = length;
    best = e;
  }
  // Without a usable door this is the largest float, so a caller has to look at the returned
  // pointer before using way.
  way = bestWay;
  return best;
}

// The snapshot of what is owned has to be taken before the chest opens, or the prize would not
// stand out as new. throughDoor_ is kept apart from door_, so the later phases still know the hero
// is in an interior if door_ no longer gives an entrance.
void OpenChestGoal::Start() {
  onDoorstep_ = false;
  ownedBefore_ = Owned();
  throughDoor_ = door_ != nullptr;
  SetPhase(throughDoor_ ? Phase::ToDoor : Phase::ToChest);
  bot_.Print("walking to " + chest_->sceneObject().name() + (throughDoor_ ? " through " + door_->entranceName : ""));
}

void OpenChestGoal::Stop() {
  chest_.reset();
  door_.reset();
}

const char* OpenChestGoal::Activity() const {
  switch (phase_) {
    case Phase::ToDoor: return "walking to a door to a chest";
    case Phase::ToChest: return "walking to a chest";
    case Phase::Prize: return "taking a chest's prize";
    case Phase::ToExit: return "leaving with a chest's prize";
    case Phase::ClearDoor: return "stepping off a doorstep";
  }
  return Name();
}

// All phase changes after construction go through here, because kPrizeSeconds and kExitLimit are
// measured from phaseStarted_. The bot's progress is restarted with it, so each leg begins its own
// record.
void OpenChestGoal::SetPhase(Phase phase) {
  phase_ = phase;
  phaseStarted_ = Time::time;
  bot_.RestartProgress();
}

BotGoal::Status OpenChestGoal::Tick() {
  switch (phase_) {
    case Phase::ToDoor: return ToDoor();
    case Phase::ToChest: return ToChest();
    case Phase::Prize:
      // The hero waits out the prize's flight before the comparison: a chest seen open at 10.0 is
      // reported on the first tick at 12.0 or later.
      if (Time::time - phaseStarted_ < kPrizeSeconds) return Status::Running;
      ReportPrize();
      if (!throughDoor_) return Status::Done;
      SetPhase(Phase::ToExit);
      return Status::Running;
    case Phase::ToExit: return ToExit();
    case Phase::ClearDoor: return ClearDoor();
  }
  return Status::Failed;
}

// Arrival is told by the hero standing on the chest's floor, not by anything the door says. That
// test comes before the one on door, so losing the entrance after passing through it does not fail
// the goal.
BotGoal::Status OpenChestGoal::ToDoor() {
  Chest* chest = chest_.get();
  Entrance* door = door_.get();
  if (!chest) return Status::Failed;
  if (GroundPath::SameFloor(bot_.HeroPosition(), chest->transform().position())) {
    bot_.StopHero();
    SetPhase(Phase::ToChest);
    return Status::Running;
  }
  if (!door || bot_.Stuck()) {
    // Only the door is shunned here, not the chest, so another door to the same chest can still be
    // chosen by the next Wants.
    if (door) bot_.Shun(door);
    bot_.StopHero();
    return Status::Failed;
  }
  // From behind the door first out in front of it, then in through it.
  Doors::WalkIn(bot_, *door, onDoorstep_);
  return Status::Running;
}

// Nothing here opens the chest; the hero walks into it and the code watches currentlyOpen. That is
// tested before the guard, so a chest already open still leads to its prize when an enemy has come
// close.
BotGoal::Status OpenChestGoal::ToChest() {
  Chest* chest = chest_.get();
  if (!chest) return Status::Failed;
  if (chest->currentlyOpen) {
    bot_.StopHero();
    SetPhase(Phase::Prize);
    bot_.Print("opened " + chest->sceneObject().name());
    return Status::Running;
  }
  if (const bool guarded = Guarded(*chest); guarded || bot_.Stuck()) {
    // Said, so that a long walk that ends in nothing reads as a choice in the transcript.
    bot_.Print("left " + chest->sceneObject().name() + (guarded ? ", which is guarded" : ", out of reach"));
    // Worth turns down a shunned chest, which keeps the next Wants from picking this one straight
    // away again.
    bot_.Shun(chest);
    bot_.StopHero();
    // On open ground the goal can end where the hero stands. In an interior he has to be walked
    // out first, so the goal carries on with ToExit.
    if (!throughDoor_) return Status::Failed;
    SetPhase(Phase::ToExit);
    return Status::Running;
  }
  const Vector3 target = chest->transform().position();
  bot_.WalkTo(target);
  return Status::Running;
}

// Being outside is tested before the time limit, so a hero who gets out on the last moment still
// moves on to ClearDoor. While no exit is found nothing is steered, and the limit ends the phase.
BotGoal::Status OpenChestGoal::ToExit() {
  if (Doors::Showing(RenderingMode::Outside)) {
    bot_.StopHero();
    SetPhase(Phase::ClearDoor);
    return Status::Running;
  }
  if (Time::time - phaseStarted_ > kExitLimit) {
    bot_.StopHero();
    return Status::Failed;
  }
  // Round a wall across the room by the lane in front of the exit.
  if (Entrance* exit = Doors::NearestExit(bot_)) bot_.Route(Doors::WayOut(bot_, *exit));
  return Status::Running;
}

BotGoal::Status OpenChestGoal::ClearDoor() {
  Entrance* door = door_.get();
  return !door || Doors::StepAside(bot_, *door) ? Status::Done : Status::Running;
}

// Builds the names exactly as they are printed. The prefixes also keep a spell and a relic of the
// same name apart in the set.
std::set<std::string> OpenChestGoal::Owned() const {
  std::set<std::string> owned;
  if (MagicManager* magic = MagicManager::Instance()) {
    if (magic->bubbleShield.unlocked) owned.insert(std::string("the spell ") + BubbleShield::name);
    if (magic->resourceLooting.unlocked) owned.insert(std::string("the spell ") + ResourceLooting::name);
    if (magic->autoParry.unlocked) owned.insert(std::string("the spell ") + AutoParry::name);
    if (magic->spinningSword.unlocked) owned.insert(std::string("the spell ") + SpinningSword::name);
    if (magic->blizzard.unlocked) owned.insert(std::string("the spell ") + Blizzard::name);
  }
  if (LevelManager::instance && LevelManager::instance->relicManager)
    for (const auto& sanctuary : LevelManager::instance->relicManager->sanctuaries)
      for (const auto& place : sanctuary.relics)
        if (place.unlocked && place.relic) owned.insert("the relic " + place.relic->relicName);
  return owned;
}

// Prints each name in the new set that ownedBefore_ lacks: with one spell before, and that spell
// and a relic now, only the relic is printed. If nothing was added, nothing is printed.
void OpenChestGoal::ReportPrize() {
  for (const std::string& name : Owned())
    if (!ownedBefore_.count(name)) bot_.Print("won " + name);
}

}  // namespace app
