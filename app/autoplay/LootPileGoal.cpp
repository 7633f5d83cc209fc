/*
 * Runs one visit to a loot pile as a small state machine: Wants picks and stores the pile, Start
 * resets the run, and Tick goes from walking to watching once an advert shows, then to a timed
 * wait for the reward and a printed result. Start reads the stored pile unchecked, so it may only
 * follow a Wants that returned true. Inventory changes come in through OnInventoryChange and add
 * up for the final report.
 */
#include "app/autoplay/LootPileGoal.h"

#include "app/autoplay/Bot.h"
#include "app/autoplay/GroundPath.h"
#include "app/autoplay/Nearest.h"
#include "core/GameMaterial.h"
#include "core/RenderingManager.h"
#include "engine/core/World.h"
#include "engine/run/Time.h"
#include "engine/sdk/ServiceSystem.h"
#include "player/LifeManager.h"
#include "world/RVMapLoot.h"

using engine::Time;
using engine::Vector3;

namespace app {

namespace {

bool Outside() {
  return !RenderingManager::instance || RenderingManager::instance->renderingMode == RenderingMode::Outside;
}

}  // namespace

bool LootPileGoal::Wants(float now) {
  if (now < nextVideo_ || !Outside() || AdvertShowing()) return false;
  RVMapLoot* best = Nearest<RVMapLoot>(bot_, [this](RVMapLoot& pile) { return Worth(pile); }, kReach);
  pile_ = best;
  return best != nullptr;
}

// What a player sees: the offer standing on the pile, and ground to walk there.
bool LootPileGoal::Worth(RVMapLoot& pile) const {
  if (!pile.pivot || !pile.pivot->activeInHierarchy() || bot_.Shunned(&pile)) return false;
  if (pile.hp) {
    const LifeManager* life = bot_.Health();
    // With a maximum of 100, a hero at 50 or more passes the heal pile by; at 49 it is worth the
    // walk.
    if (!life || life->GetCurrentHP() >= life->MaxHP() * kHurt) return false;
  }
  return GroundPath::Walkable(bot_, pile.transform().position());
}

bool LootPileGoal::AdvertShowing() {
  return bot_.world().GetSystem<engine::ServiceSystem>().ads().Showing().has_value();
}

void LootPileGoal::Start() {
  phase_ = Phase::Walking;
  gained_ = 0;
  // The pause counts from setting out, so a walk that fails uses it up too.
  nextVideo_ = Time::time + kBetweenVideos;
  bot_.Print("walking to " + pile_->sceneObject().name() + " for a rewarded video");
}

const char* LootPileGoal::Activity() const {
  switch (phase_) {
    case Phase::Walking: return "walking to a loot pile";
    case Phase::Watching: return "watching a rewarded video";
    case Phase::Rewarded: return "taking a loot pile's reward";
  }
  return Name();
}

BotGoal::Status LootPileGoal::Tick() {
  RVMapLoot* pile = pile_.get();
  if (!pile) return Status::Failed;
  switch (phase_) {
    case Phase::Walking:
      return Walk(*pile);
    case Phase::Watching:
      // The watch ends when the advert is gone; one still showing after kVideoLimit fails the
      // goal.
      if (AdvertShowing()) return Time::time - phaseAt_ < kVideoLimit ? Status::Running : Status::Failed;
      phase_ = Phase::Rewarded;
      phaseAt_ = Time::time;
      return Status::Running;
    case Phase::Rewarded:
      if (Time::time - phaseAt_ < kRewardSeconds) return Status::Running;
      Report(*pile);
      return Status::Done;
  }
  return Status::Failed;
}

BotGoal::Status LootPileGoal::Walk(RVMapLoot& pile) {
  if (AdvertShowing()) {
    bot_.StopHero();
    phase_ = Phase::Watching;
    phaseAt_ = Time::time;
    // The health at the start of the advert, against which Report measures a rise.
    if (const LifeManager* life = bot_.Health()) healthBefore_ = life->GetCurrentHP();
    bot_.Print("watching a rewarded video at " + pile.sceneObject().name());
    return Status::Running;
  }
  // Standing on the pile with no video coming up (it stopped being ready) ends as a stuck walk.
  if (bot_.Stuck()) {
    // Worth turns down shunned piles, so the next Wants can choose another.
    bot_.Shun(&pile);
    bot_.StopHero();
    return Status::Failed;
  }
  const Vector3 target = pile.transform().position();
  const float d = Bot::Flat(target, bot_.HeroPosition());
  if (d < kOnPile) {
    bot_.StopHero();
  } else {
    bot_.WalkTo(target);
  }
  return Status::Running;
}

void LootPileGoal::OnInventoryChange(const std::string& material, int delta) {
  RVMapLoot* pile = pile_.get();
  // Pieces picked up on the walk are not the video's pay; losses and other materials are left out
  // too.
  if (phase_ != Phase::Walking && delta > 0 && pile && pile->material && pile->material->name() == material)
    gained_ += delta;
}

void LootPileGoal::Report(RVMapLoot& pile) {
  std::string paid = "nothing";
  if (gained_ > 0 && pile.material) {
    paid = "+" + std::to_string(gained_) + " " + pile.material->name();
  } else if (pile.hp) {
    const LifeManager* life = bot_.Health();
    // A heal is told only by health above the stored value; otherwise the line says nothing was
    // paid.
    if (life && life->GetCurrentHP() > healthBefore_) paid = "a full heal";
  }
  bot_.Print("watched a rewarded video at " + pile.sceneObject().name() + ": " + paid);
}

}  // namespace app
