#pragma once
// The forge that raises the sword's level; complete once the sword reaches its last level.
#include "buildings/UpgradeBuilding.h"

class SwordForge : public UpgradeBuilding {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void PlayerEntersInRange() override {}
  void AllMaterialsCollected() override {}
};
