/*
 * Listens to the static swordUpgraded event only while enabled, pairing each Add with a Remove;
 * UpgradeBuilding handles the level.
 */
#include "buildings/SwordForge.h"

#include "engine/reflect/Reflect.h"
#include "player/HandObjectManager.h"

void SwordForge::OnEnable() { HandObjectManager::swordUpgraded.Add(this, &SwordForge::PlayerUpgraded); }

void SwordForge::OnDisable() { HandObjectManager::swordUpgraded.Remove(this, &SwordForge::PlayerUpgraded); }

REFLECT_TYPE(SwordForge, UpgradeBuilding) {}
