/*
 * Unlocks a list of buildings in order and remembers how far it got. Start loads the count saved
 * under id and unlocks that many again; each later unlock raises the count and saves it.
 */
#include "buildings/BaseCampfire.h"

#include <algorithm>

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "services/SDKManager.h"

void BaseCampfire::Start() {
  BuildingStart();
  CheckForUnlocked();
}

void BaseCampfire::CheckForUnlocked() {
  SaveManager* store = LevelManager::Store();
  buildingUnlockIndex = store ? store->LoadInt(id) : 0;
  // Limits a saved count to the list: 5 saved with 3 buildings unlocks indices 0 to 2.
  const int count = std::min(buildingUnlockIndex, static_cast<int>(unlockableBuildings.size()));
  for (int i = 0; i < count; ++i)
    if (Building* b = unlockableBuildings[static_cast<size_t>(i)].get()) b->Unlock(false);
}

void BaseCampfire::UnlockNextBuilding() {
  if (SDKManager::instance) SDKManager::instance->CustomEvent(kUnlockEvent + id);
  // Past the end of the list there is nothing left to bring in, and the count stays.
  if (buildingUnlockIndex < 0 || buildingUnlockIndex >= static_cast<int>(unlockableBuildings.size())) return;
  if (Building* b = unlockableBuildings[static_cast<size_t>(buildingUnlockIndex)].get()) b->Unlock(true);
  // An empty slot is counted too, so it cannot block the buildings after it.
  ++buildingUnlockIndex;
  if (SaveManager* store = LevelManager::Store()) store->SaveInt(id, buildingUnlockIndex);
}

REFLECT_TYPE(BaseCampfire, UpgradeBuilding) {
  t.field("unlockableBuildings", &BaseCampfire::unlockableBuildings);
  t.method("UnlockNextBuilding", &BaseCampfire::UnlockNextBuilding);
}
