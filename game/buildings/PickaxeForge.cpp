/*
 * Listens to the static pickaxeUpgraded event only while enabled, pairing each Add with a Remove;
 * UpgradeBuilding handles the level.
 */
#include "buildings/PickaxeForge.h"

#include "engine/reflect/Reflect.h"
#include "player/HandObjectManager.h"

void PickaxeForge::OnEnable() { HandObjectManager::pickaxeUpgraded.Add(this, &PickaxeForge::PlayerUpgraded); }

void PickaxeForge::OnDisable() { HandObjectManager::pickaxeUpgraded.Remove(this, &PickaxeForge::PlayerUpgraded); }

REFLECT_TYPE(PickaxeForge, UpgradeBuilding) {}
