/*
 * Registers the fields of an upgrade step and of the asset that lists the steps, under the names
 * the data files use for them.
 */
#include "buildings/BuildingData.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"

REFLECT_TYPE(BuildingDataUpgradeStep, void) {
  t.field("stepName", &BuildingDataUpgradeStep::stepName);
  t.field("need", &BuildingDataUpgradeStep::need);
  t.field("rewardIconBack", &BuildingDataUpgradeStep::rewardIconBack);
  t.field("rewardIconFront", &BuildingDataUpgradeStep::rewardIconFront);
}

REFLECT_TYPE(BuildingData, Asset) { t.field("steps", &BuildingData::steps); }
