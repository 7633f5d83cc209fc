/*
 * Holds the hero's permanent statistics in memory and mirrors each one to the save store under its
 * own key. Start loads them all; after that each upgrade adds its amount, saves the new total and
 * reports an analytics event. The two bonuses against enemies and bosses also notify listeners.
 * Sword damage and knockback are computed on request from the held sword's level and the saved
 * bonus.
 */
#include "player/AttributeManager.h"

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "player/HandObjectManager.h"
#include "player/LifeManager.h"
#include "player/MovementController.h"
#include "services/SDKManager.h"

namespace {

// These strings identify the saved values: changing one leaves a player's earlier progress under
// the old key.
constexpr const char* kBaseHPKey = "Base HP Attribute";
constexpr const char* kBaseSpeedKey = "Base Speed Attribute";
constexpr const char* kDamageKey = "Damage Attribute";
constexpr const char* kKnockbackKey = "Knockback Attribute";
constexpr const char* kDamageToEnemiesKey = "Damage To Enemies";
constexpr const char* kDamageToBossesKey = "Damage To Bosses";

constexpr float kNewGameHP = 100.0f;
constexpr float kNewGameSpeed = 7.0f;

// Without a store the growth lasts only as long as this object does.
void Save(const char* key, float value) {
  if (SaveManager* s = LevelManager::Store()) s->SaveFloat(key, value);
}

// A missing store reads as 0, which RestoreFromStore then turns into new-game health and speed.
float Load(const char* key) {
  SaveManager* s = LevelManager::Store();
  return s ? s->LoadFloat(key) : 0.0f;
}

void Report(const char* eventName) {
  if (SDKManager::instance) SDKManager::instance->CustomEvent(eventName);
}

// An entry of a per-level table; a level the table does not reach adds nothing.
float TableEntry(const std::vector<float>& table, int level) {
  if (level < 0 || level >= static_cast<int>(table.size())) return 0.0f;
  return table[static_cast<size_t>(level)];
}

}  // namespace

// The names and numbers repeat the Attributes enum and must be changed together with it.
REFLECT_ENUM(Attributes, {"None", 0}, {"BaseHP", 1}, {"BaseDamage", 2}, {"FootSpeed", 3}, {"DamageToEnemies", 4},
             {"DamageToBosses", 5});

REFLECT_TYPE(AttributeManager, Behaviour) {
  t.field("baseHP", &AttributeManager::baseHP);
  t.field("baseSpeed", &AttributeManager::baseSpeed);
  t.field("baseSwordDamage", &AttributeManager::baseSwordDamage);
  t.field("baseKnockback", &AttributeManager::baseKnockback);
  t.field("swordTypeDamage", &AttributeManager::swordTypeDamage);
  t.field("damageToEnemies", &AttributeManager::damageToEnemies);
  t.field("damageToBosses", &AttributeManager::damageToBosses);
  t.field("swordTypeKnockback", &AttributeManager::swordTypeKnockback);
  t.field("playerLifeManager", &AttributeManager::playerLifeManager);
  t.field("playerMovementController", &AttributeManager::playerMovementController);
  t.field("handObjectManager", &AttributeManager::handObjectManager);
  t.method("UpgradeBaseHP", &AttributeManager::UpgradeBaseHP);
  t.method("UpgradeSpeed", &AttributeManager::UpgradeSpeed);
  t.method("UpgradeDamageAttribute", &AttributeManager::UpgradeDamageAttribute);
  t.method("UpgradeDamageToEnemies", &AttributeManager::UpgradeDamageToEnemies);
  t.method("UpgradeDamageToBosses", &AttributeManager::UpgradeDamageToBosses);
}

void AttributeManager::Start() { RestoreFromStore(); }

void AttributeManager::RestoreFromStore() {
  // A stored 0.0 cannot be a real base health or speed: it is read as a new game's value.
  const float hp = Load(kBaseHPKey);
  baseHP = hp != 0.0f ? hp : kNewGameHP;
  const float speed = Load(kBaseSpeedKey);
  baseSpeed = speed != 0.0f ? speed : kNewGameSpeed;
  // For the remaining statistics 0 is a valid value meaning no bonus yet, so it is kept as loaded.
  baseSwordDamage = Load(kDamageKey);
  baseKnockback = Load(kKnockbackKey);
  damageToEnemies = Load(kDamageToEnemiesKey);
  damageToBosses = Load(kDamageToBossesKey);
}

// The argument is an increment, not a new total: 10 on a base of 100 saves 110.
void AttributeManager::UpgradeBaseHP(float _value) {
  baseHP += _value;
  Save(kBaseHPKey, baseHP);
  Report("Player Upgraded Base HP");
}

void AttributeManager::UpgradeSpeed(float _value) {
  baseSpeed += _value;
  Save(kBaseSpeedKey, baseSpeed);
  Report("Player Upgraded Movement Speed");
}

void AttributeManager::UpgradeDamageAttribute(float _value) {
  baseSwordDamage += _value;
  Save(kDamageKey, baseSwordDamage);
  Report("Player Upgraded Damage");
}

// Listeners get the increment while the store gets the total. With a bonus of 3, an upgrade of 2
// sends 2 and saves 5, so a listener that had loaded 3 also arrives at 5.
void AttributeManager::UpgradeDamageToEnemies(float _value) {
  damageToEnemies += _value;
  upgradeDamageToEnemies.Invoke(_value);
  Save(kDamageToEnemiesKey, damageToEnemies);
  Report("Player Upgraded Damage to Enemies");
}

// As with enemies, the event carries the increment, so a listener must add it and not assign it.
void AttributeManager::UpgradeDamageToBosses(float _value) {
  damageToBosses += _value;
  upgradeDamageToBosses.Invoke(_value);
  Save(kDamageToBossesKey, damageToBosses);
  Report("Player Upgraded Knockback to Bosses");
}

// The sword's current type doubles as its level. With no hand manager, or a list too short to hold
// a sword, level 0 is used, so the first table entry still counts.
int AttributeManager::SwordLevel() const {
  const HandObjectManager* hands = handObjectManager.get();
  if (!hands || hands->objects.size() <= HandObjectManager::kSwordIndex) return 0;
  return hands->objects[HandObjectManager::kSwordIndex].currentType;
}

// With a table of 5, 8, 12, sword level 1 and a bonus of 3 the result is 11; at level 3, past the
// table, only the bonus of 3 is left.
float AttributeManager::GetCurrentSwordDamage() const {
  return TableEntry(swordTypeDamage, SwordLevel()) + baseSwordDamage;
}

// Uses the same sword level as the damage, but its own table, which may have a different length.
float AttributeManager::GetCurrentKnockback() const {
  return TableEntry(swordTypeKnockback, SwordLevel()) + baseKnockback;
}
