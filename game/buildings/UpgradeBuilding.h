#pragma once
// A building whose material taker takes the steps of a BuildingData list. Each completed step
// upgrades something of the hero (bound in the scene data); the station hears the upgrade and,
// at its last level, switches its taker off and saves itself completed.
#include "buildings/Building.h"

class BuildingData;
class MaterialTaker;

class UpgradeBuilding : public Building {
 public:
  // Authored base; the number of data steps is added on creation.
  int maxUpgrade = 0;
  BuildingData* buildingData = nullptr;
  // Found on creation: the first taker among the children, inactive ones included.
  Ref<MaterialTaker> materialTaker;

  void Awake() override;

 protected:
  void PlayerUpgraded(int _current);

 private:
  void ObtainDataFromBuildingData();
};
