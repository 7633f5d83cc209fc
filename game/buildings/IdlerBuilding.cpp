/*
 * Runs the production cycle of an idle building. Unlock works out the opening amount and hands it
 * to Generate, which adds it, saves count and time, and starts WaitAndGenerate; that waits for one
 * unit and calls Generate again, closing the loop. ObtainReward empties the store through Pour
 * while the cycle keeps running.
 */
#include "buildings/IdlerBuilding.h"

#include <algorithm>
#include <cmath>

#include "buildings/MaterialTaker.h"
#include "buildings/ParticleFeelManager.h"
#include "core/GameMaterial.h"
#include "core/LevelManager.h"
#include "core/MaterialManager.h"
#include "core/SaveManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// With 40 stored, 2 a minute and a capacity of 100, 15 minutes give 70, while 90 minutes would
// make 180 but stop at 100.
int IdlerBuilding::Restored(int stored, float perMinute, double minutes, int capacity) {
  const int base = std::clamp(stored, 0, std::max(capacity, 0));
  // Written as negated comparisons so that NaN also ends here.
  if (!(minutes > 0.0) || !(perMinute > 0.0f)) return base;
  // Single precision, as the production itself counts; anything beyond the room left is moot.
  const float produced = perMinute * static_cast<float>(minutes);
  const float room = static_cast<float>(std::max(capacity, 0) - base);
  // The limit is applied before the conversion, because a float too large for an int has no
  // defined result. A part unit is dropped.
  return base + static_cast<int>(std::floor(std::min(produced, room)));
}

// Every threshold exceeds its batch, so a batch never takes more than is left. For 120 units that
// is nine batches of 10, then 30 single units.
int IdlerBuilding::BatchFor(int left) {
  if (left > 100000) return 10000;
  if (left > 7000) return 1000;
  if (left > 500) return 100;
  if (left > 30) return 10;
  return 1;
}

void IdlerBuilding::Unlock(bool _firstTime) {
  // Comes first because Generate returns at once unless the building is unlocked.
  Building::Unlock(_firstTime);
  ShowMaterial();
  int amount = 0;
  if (_firstTime) {
    amount = kFirstUnlockAmount;
  } else if (SaveManager* store = LevelManager::Store()) {
    if (store->CheckIfKeyExist(TimeKey())) {
      const std::optional<DateTime> last = store->LoadDateTime(TimeKey());
      // An unreadable time counts as zero minutes, so the stored amount is still kept.
      const double minutes = last ? (engine::Clock::Current().Now() - *last).TotalMinutes() : 0.0;
      if (!last) Log::Warning("Idle building '" + id + "': its last production time does not read; nothing is credited");
      amount = Restored(store->LoadInt(AmountKey()), genPerMinute, minutes, storageCapacity);
    }
  }
  // Needed even for an amount of 0, since this call starts production.
  Generate(amount);
}

void IdlerBuilding::Generate(int amount) {
  if (!unlocked) return;
  currentAmount = std::clamp(currentAmount + std::max(amount, 0), 0, std::max(storageCapacity, 0));
  if (SaveManager* store = LevelManager::Store()) {
    store->SaveInt(AmountKey(), currentAmount);
    // Saved with every unit, also when the store is full, so closed time is counted from the last
    // finished cycle.
    store->SaveDateTime(TimeKey(), engine::Clock::Current().Now());
  }
  // One production cycle at a time: a second unlock must not double the rate.
  StopRoutine(production_);
  production_ = StartRoutine(WaitAndGenerate());
  UpdateText();
  if (currentAmount > 0 && materialTaker) {
    materialTaker->sceneObject().SetActive(true);
    if (materialTaker->area) materialTaker->area->SetActive(true);
    materialTaker->SetReady(true);
  }
}

Routine IdlerBuilding::WaitAndGenerate() {
  if (barFill) barFill->setFillAmount(0.0f);
  // A rate of zero or less produces nothing and must not reach the division below.
  if (!(genPerMinute > 0.0f)) co_return;
  // Seconds per unit: 4 a minute gives 15.
  const float wait = 60.0f / genPerMinute;
  const float start = Time::time;
  while (Time::time - start < wait) {
    if (barFill) barFill->setFillAmount((Time::time - start) / wait);
    co_await NextFrame();
  }
  if (barFill) barFill->setFillAmount(1.0f);
  // Must stay the last step, as Generate stops this routine and starts its successor.
  Generate(1);
}

void IdlerBuilding::UpdateText() {
  if (tmp) tmp->text = std::to_string(currentAmount) + "/" + std::to_string(storageCapacity);
}

void IdlerBuilding::ShowMaterial() {
  if (!material) return;
  if (iconRend) iconRend->sprite = material->sprite;
  for (auto& holder : meshes)
    if (holder) holder->mesh = material->particleMesh;
}

void IdlerBuilding::ObtainReward() {
  if (materialTaker) materialTaker->sceneObject().SetActive(false);
  // The amount is passed by value before the counter is cleared, so units produced during the pour
  // count towards the new store.
  StartRoutine(Pour(currentAmount));
  currentAmount = 0;
  if (SaveManager* store = LevelManager::Store()) store->SaveInt(AmountKey(), 0);
  UpdateText();
}

Routine IdlerBuilding::Pour(int amount) {
  while (amount > 0) {
    const int batch = BatchFor(amount);
    if (MaterialManager::instance && material) MaterialManager::instance->Modify(material, batch);
    amount -= batch;
    if (ParticleFeelManager::instance && material)
      ParticleFeelManager::instance->ToPlayer(rewardAnimPivot ? rewardAnimPivot->position() : transform().position(),
                                              material);
    co_await NextFrame();
  }
}

REFLECT_TYPE(IdlerBuilding, Building) {
  using M = IdlerBuilding;
  t.field("material", &M::material);
  t.field("tmp", &M::tmp);
  t.field("genPerMinute", &M::genPerMinute);
  t.field("storageCapacity", &M::storageCapacity);
  t.field("currentAmount", &M::currentAmount);
  t.field("iconRend", &M::iconRend);
  t.field("rewardAnimPivot", &M::rewardAnimPivot);
  t.field("materialTaker", &M::materialTaker);
  t.field("meshes", &M::meshes);
  t.field("barFill", &M::barFill);
  t.method("ObtainReward", &M::ObtainReward);
}
