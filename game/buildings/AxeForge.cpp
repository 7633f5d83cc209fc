/*
 * Passes HandObjectManager's axeUpgraded event to PlayerUpgraded, listening only between OnEnable
 * and OnDisable.
 */
#include "buildings/AxeForge.h"

#include "engine/reflect/Reflect.h"
#include "player/HandObjectManager.h"

void AxeForge::OnEnable() { HandObjectManager::axeUpgraded.Add(this, &AxeForge::PlayerUpgraded); }

void AxeForge::OnDisable() { HandObjectManager::axeUpgraded.Remove(this, &AxeForge::PlayerUpgraded); }

REFLECT_TYPE(AxeForge, UpgradeBuilding) {}
