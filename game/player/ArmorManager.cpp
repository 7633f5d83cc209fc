/*
 * Keeps the hero's armour level and the model that shows it. Start restores the level from the
 * store, and both public upgrades go through one private method that raises it, reports it, saves
 * it and then refreshes the model and the maximum health.
 */
#include "player/ArmorManager.h"

#include <algorithm>

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "player/LifeManager.h"
#include "services/SDKManager.h"

void ArmorManager::Start() {
  SaveManager* store = LevelManager::Store();
  currentArmor = store && store->CheckIfKeyExist(kArmorKey) ? store->LoadInt(kArmorKey) : -1;
  if (currentArmor >= 0) ShowCurrentArmor();
}

void ArmorManager::UpgradeArmorMT(int _index) { Upgrade(_index, true); }

void ArmorManager::UpgradeArmor() { Upgrade(-1, false); }

// With four models and level 0, index 2 jumps to 2, index 0 steps to 1 and index 9 stops at 3. An
// index of -1 is never above the level, so it means a single step.
void ArmorManager::Upgrade(int _index, bool raiseEvent) {
  const int last = static_cast<int>(armor.size()) - 1;
  // At (or, with a stale store, past) the last model the armour cannot grow.
  if (currentArmor >= last) return;
  // Never past the last model, whatever level the caller asks for.
  currentArmor = std::min(currentArmor < _index ? _index : currentArmor + 1, last);

  if (SDKManager::instance) SDKManager::instance->CustomEvent("Armor Upgraded to level " + std::to_string(currentArmor));
  // Listeners run before the new level is saved and shown.
  if (raiseEvent) armorUpgraded.Invoke(currentArmor);
  if (SaveManager* store = LevelManager::Store()) store->SaveInt(kArmorKey, currentArmor);
  ShowCurrentArmor();
  if (lifeManager) lifeManager->SetMaxHP();
  if (upgradeFeel) upgradeFeel->PlayFeedbacks();
}

void ArmorManager::ShowCurrentArmor() {
  if (currentArmor < 0 || currentArmor >= static_cast<int>(armor.size())) return;
  // Levels only rise, so hiding the lower models is enough.
  for (int i = 0; i < currentArmor; ++i)
    if (armor[static_cast<size_t>(i)]) armor[static_cast<size_t>(i)]->SetActive(false);
  if (armor[static_cast<size_t>(currentArmor)]) armor[static_cast<size_t>(currentArmor)]->SetActive(true);
}

void ArmorManager::EnableModel(bool _on) {
  if (model) model->SetActive(_on);
  // Only switched off here; showing the model again leaves this collider as it is.
  if (!_on && handWeaponCol) handWeaponCol->setEnabled(false);
  if (currentArmor >= 0 && currentArmor < static_cast<int>(armor.size()) && armor[static_cast<size_t>(currentArmor)])
    armor[static_cast<size_t>(currentArmor)]->SetActive(_on);
}

// The event belongs to the class, so its listeners do not go away with a manager.
ENGINE_STATIC_RESET(ArmorManager) { ArmorManager::armorUpgraded.Clear(); }

REFLECT_TYPE(ArmorManager, Behaviour) {
  using M = ArmorManager;
  t.field("lifeManager", &M::lifeManager);
  t.field("upgradeFeel", &M::upgradeFeel);
  t.field("model", &M::model);
  t.field("handWeaponCol", &M::handWeaponCol);
  t.field("armor", &M::armor);
  t.field("currentArmor", &M::currentArmor);
  t.method("UpgradeArmorMT", &M::UpgradeArmorMT);
  t.method("UpgradeArmor", &M::UpgradeArmor, engine::kConsoleFunction);
}
