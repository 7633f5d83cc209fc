/*
 * Passes ArmorManager's armorUpgraded event to PlayerUpgraded, listening only between OnEnable and
 * OnDisable.
 */
#include "buildings/Armory.h"

#include "engine/reflect/Reflect.h"
#include "player/ArmorManager.h"

void Armory::OnEnable() { ArmorManager::armorUpgraded.Add(this, &Armory::PlayerUpgraded); }

void Armory::OnDisable() { ArmorManager::armorUpgraded.Remove(this, &Armory::PlayerUpgraded); }

REFLECT_TYPE(Armory, UpgradeBuilding) {}
