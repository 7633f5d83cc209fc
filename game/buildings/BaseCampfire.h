#pragma once
// The camp's fire: an upgrade station whose completed steps bring further buildings into the
// land one by one, in a fixed order. How many are in is stored under the campfire's id, and
// they are brought back (without their appearance effect) at every start.
#include <vector>

#include "buildings/UpgradeBuilding.h"

class BaseCampfire : public UpgradeBuilding {
 public:
  static constexpr const char* kUnlockEvent = "Player unlocked new building: ";

  std::vector<Ref<Building>> unlockableBuildings;
  int buildingUnlockIndex = 0;

  void Start() override;
  void AllMaterialsCollected() override { UnlockNextBuilding(); }

  void CheckForUnlocked();
  void UnlockNextBuilding();
};
