#include "player/ArmorManager.h"

void ArmorManager::UpgradeArmorMT(int) {}

ENGINE_STATIC_RESET(ArmorManager) { ArmorManager::armorUpgraded.Clear(); }

REFLECT_TYPE(ArmorManager, Behaviour) { t.method("UpgradeArmorMT", &ArmorManager::UpgradeArmorMT); }
