#pragma once
// A land that holds a camp: its enemies appear one second after the discovery, and its people
// once every one of those enemies is dead. At a later start a discovered land has its people
// and no enemies.
#include <vector>

#include "world/Land.h"

class Enemy;
class NPC;

class LandDynamic : public Land {
 public:
  static constexpr float kEnemySpawnDelay = 1.0f;

  std::vector<Ref<Enemy>> enemies;
  std::vector<Ref<NPC>> npcs;
  int enemiesToKill = 0;
  bool subscribed = false;

  void Start() override;
  void OnDisable() override;

  void SpawnLandEnemies();
  void EnemyDied(Enemy* enemy);
  bool IsUnlocked() const { return alreadyDiscovered; }

 protected:
  void Discovered() override;

 private:
  void SpawnNpcs();
};
