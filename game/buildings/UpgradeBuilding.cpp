#include "buildings/UpgradeBuilding.h"

#include "buildings/BuildingData.h"
#include "buildings/BuildingInfo.h"
#include "buildings/MaterialTaker.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"

void UpgradeBuilding::Awake() { ObtainDataFromBuildingData(); }

void UpgradeBuilding::ObtainDataFromBuildingData() {
  materialTaker = GetComponentInChildren<MaterialTaker>(true);
  if (!buildingData) return;
  const auto& data = buildingData->steps;
  maxUpgrade += static_cast<int>(data.size());
  if (!materialTaker) return;
  // The taker gets its own copy of each step: deposits count down in the copy, so the shared
  // asset keeps its authored amounts for every other station and every later load.
  materialTaker->steps.clear();
  BuildingInfo* panel = materialTaker->Info();
  if (panel) {
    panel->rewardIcons.assign(data.size(), nullptr);
    panel->rewardIconBackgrounds.assign(data.size(), nullptr);
  }
  for (size_t i = 0; i < data.size(); ++i) {
    materialTaker->steps.push_back(data[i].need);
    if (panel) {
      panel->rewardIcons[i] = data[i].rewardIconFront;
      panel->rewardIconBackgrounds[i] = data[i].rewardIconBack;
    }
  }
}

void UpgradeBuilding::PlayerUpgraded(int _current) {
  if (_current < maxUpgrade) return;
  if (materialTaker) materialTaker->sceneObject().SetActive(false);
  Completed();
}

REFLECT_TYPE(UpgradeBuilding, Building) {
  t.field("maxUpgrade", &UpgradeBuilding::maxUpgrade);
  t.field("buildingData", &UpgradeBuilding::buildingData);
}
