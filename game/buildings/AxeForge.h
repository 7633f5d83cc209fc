#pragma once
// The forge that raises the axe's level; complete once the axe reaches its last level.
#include "buildings/UpgradeBuilding.h"

class AxeForge : public UpgradeBuilding {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void PlayerEntersInRange() override {}
};
