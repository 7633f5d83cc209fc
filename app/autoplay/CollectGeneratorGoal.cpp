/*
 * Sends the hero to the collection point of a building with enough in store and keeps him there
 * until it is empty. Wants leaves the nearest building that passes Worth in building_, and Tick
 * walks to its taker until the store reads zero or the taker goes inactive, which both count as
 * done.
 */
#include "app/autoplay/CollectGeneratorGoal.h"

#include "app/autoplay/Bot.h"
#include "app/autoplay/GroundPath.h"
#include "app/autoplay/Nearest.h"
#include "buildings/IdlerBuilding.h"
#include "buildings/MaterialTaker.h"
#include "core/GameMaterial.h"
#include "engine/core/World.h"

using engine::Vector3;

namespace app {

bool CollectGeneratorGoal::Worth(const IdlerBuilding& building) const {
  const MaterialTaker* taker = building.materialTaker.get();
  if (!building.unlocked || !taker || !taker->sceneObject().activeInHierarchy() || bot_.Shunned(&building)) return false;
  // Below 20 units only a full store is worth the trip: with a capacity of 15, 14 units are
  // refused and 15 accepted.
  if (building.currentAmount < kWorthCollecting && building.currentAmount < building.storageCapacity) return false;
  return GroundPath::Walkable(bot_, taker->transform().position());
}

bool CollectGeneratorGoal::Wants(float) {
  IdlerBuilding* best = Nearest<IdlerBuilding>(bot_, [this](IdlerBuilding& building) { return Worth(building); });
  if (best) building_ = *best;
  return best != nullptr;
}

void CollectGeneratorGoal::Start() {
  amount_ = building_ ? building_->currentAmount : 0;
  if (building_) bot_.Print("walking to collect from " + building_->sceneObject().name());
}

BotGoal::Status CollectGeneratorGoal::Tick() {
  IdlerBuilding* building = building_.get();
  if (!building || !building->materialTaker) return Status::Failed;
  const MaterialTaker* taker = building->materialTaker.get();
  if (building->currentAmount == 0 || !taker->sceneObject().activeInHierarchy()) {
    bot_.StopHero();
    const std::string what = building->material ? building->material->name() : std::string("units");
    bot_.Print("collected " + std::to_string(amount_) + " " + what + " from " + building->sceneObject().name());
    return Status::Done;
  }
  amount_ = building->currentAmount;
  // The bot asks its goals again as soon as this one fails, so without the shun Wants could pick
  // the same building straight away.
  if (bot_.Stuck()) {
    bot_.Shun(building);
    bot_.StopHero();
    return Status::Failed;
  }
  const Vector3 target = taker->transform().position();
  bot_.WalkTo(target);
  return Status::Running;
}

}  // namespace app
