#pragma once
// The forge that raises the pickaxe's level; complete once the pickaxe reaches its last level.
#include "buildings/UpgradeBuilding.h"

class PickaxeForge : public UpgradeBuilding {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void PlayerEntersInRange() override {}
};
