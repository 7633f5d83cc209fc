#include "app/autoplay/OpenChestGoal.h"

#include <limits>

#include "app/autoplay/Bot.h"
#include "app/autoplay/GroundPath.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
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

bool OpenChestGoal::Wants(float) {
  Chest* best = nullptr;
  float bestD = std::numeric_limits<float>::max();
  const Vector3 at = bot_.HeroPosition();
  for (Chest* chest : bot_.world().FindAll<Chest>()) {
    if (!Worth(*chest)) continue;
    const float d = Bot::Flat(chest->transform().position(), at);
    if (d < bestD) {
      bestD = d;
      best = chest;
    }
  }
  chest_ = best;
  return best != nullptr;
}

// A player remembers which chests he has opened: the save's mark for the chest stands for that.
bool OpenChestGoal::Worth(Chest& chest) const {
  if (chest.currentlyOpen || bot_.Shunned(&chest)) return false;
  SaveManager* store = LevelManager::Store();
  if (store && store->LoadInt(Chest::kKeyPrefix + chest.chestId) != 0) return false;
  return !Guarded(chest) && GroundPath::Walkable(bot_, chest.transform().position());
}

bool OpenChestGoal::Guarded(const Chest& chest) const {
  const Vector3 at = chest.transform().position();
  for (Enemy* e : bot_.world().FindAll<Enemy>())
    if (e->IsAlive() && Bot::Flat(e->transform().position(), at) < kGuardRadius) return true;
  return false;
}

void OpenChestGoal::Start() {
  openedAt_ = -1.0f;
  ownedBefore_ = Owned();
  bot_.Print("walking to " + chest_->sceneObject().name());
}

BotGoal::Status OpenChestGoal::Tick() {
  Chest* chest = chest_.get();
  if (!chest) return Status::Failed;
  if (openedAt_ >= 0.0f) {
    if (Time::time - openedAt_ < kPrizeSeconds) return Status::Running;
    ReportPrize();
    return Status::Done;
  }
  if (chest->currentlyOpen) {
    bot_.StopHero();
    openedAt_ = Time::time;
    bot_.Print("opened " + chest->sceneObject().name());
    return Status::Running;
  }
  if (bot_.Stuck() || Guarded(*chest)) {
    bot_.Shun(chest);
    bot_.StopHero();
    return Status::Failed;
  }
  const Vector3 target = chest->transform().position();
  bot_.Route(target);
  bot_.Approached(Bot::Flat(target, bot_.HeroPosition()));
  return Status::Running;
}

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

void OpenChestGoal::ReportPrize() {
  for (const std::string& name : Owned())
    if (!ownedBefore_.count(name)) bot_.Print("won " + name);
}

}  // namespace app
