#pragma once
// The armoury that forges the hero's armour; complete once the armour reaches its last level.
#include "buildings/UpgradeBuilding.h"

class Armory : public UpgradeBuilding {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void PlayerEntersInRange() override {}
};
