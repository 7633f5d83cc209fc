#pragma once
// The hero's permanent statistics: base health and speed, sword damage and knockback bonuses,
// and the extra damage enemies and bosses take. Every growth is saved at once.
#include <vector>

#include "player/Attributes.h"
#include "prelude.h"

class LifeManager;
class MovementController;
class HandObjectManager;

class AttributeManager : public Behaviour {
 public:
  using DamageToEnemies = Event<float>;
  using DamageToBosses = Event<float>;

  float baseHP = 100.0f;
  float baseSpeed = 7.0f;
  float baseSwordDamage = 0.0f;
  float baseKnockback = 0.0f;
  std::vector<float> swordTypeDamage;
  float damageToEnemies = 0.0f;
  float damageToBosses = 0.0f;
  std::vector<float> swordTypeKnockback;
  Ref<LifeManager> playerLifeManager;
  Ref<MovementController> playerMovementController;
  Ref<HandObjectManager> handObjectManager;

  // Raised with the amount of each upgrade; enemies and bosses add it to the bonus they loaded.
  DamageToEnemies upgradeDamageToEnemies;
  DamageToBosses upgradeDamageToBosses;

  void Start() override;

  void UpgradeBaseHP(float _value);
  void UpgradeSpeed(float _value);
  void UpgradeDamageAttribute(float _value);
  void UpgradeDamageToEnemies(float _value);
  void UpgradeDamageToBosses(float _value);

  float GetCurrentBaseHP() const { return baseHP; }
  float GetCurrentSpeed() const { return baseSpeed; }
  float GetCurrentSwordDamage() const;
  float GetCurrentKnockback() const;

 private:
  void RestoreFromStore();
  int SwordLevel() const;
};
