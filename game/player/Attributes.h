#pragma once
// The hero's permanent statistics that rewards (relics, quests, map loot) can raise.
enum class Attributes {
  None = 0,
  BaseHP = 1,
  BaseDamage = 2,
  FootSpeed = 3,
  DamageToEnemies = 4,
  DamageToBosses = 5,
};
