#include "world/LandDynamic.h"

#include "enemies/Enemy.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "world/Bridge.h"
#include "world/NPC.h"

void LandDynamic::Start() {
  if (!alreadyDiscovered) {
    const bool discovered = StoredDiscovered();
    alreadyDiscovered = discovered;
    if (bridge) bridge->SetPartsActive(discovered);
    if (!discovered && pivot) pivot->setLocalPosition(Vector3(0.0f, kHiddenDepth, 0.0f));
    // Discovered in an earlier run: the camp was cleared then, so its people are home.
    if (discovered) SpawnNpcs();
  }
  enemiesToKill = static_cast<int>(enemies.size());
}

// Keeps listening to the unlock-land event (a camp disabled for a while still rises when found);
// only the enemies' death lists are left.
void LandDynamic::OnDisable() {
  for (auto& e : enemies)
    if (e) e->enemyKilled.Remove(this, &LandDynamic::EnemyDied);
}

void LandDynamic::Discovered() { Invoke("SpawnLandEnemies", kEnemySpawnDelay); }

void LandDynamic::SpawnLandEnemies() {
  if (enemies.empty() || subscribed) return;
  for (auto& e : enemies) {
    if (!e) continue;
    e->Spawn();
    e->enemyKilled.Add(this, &LandDynamic::EnemyDied);
  }
  subscribed = true;
}

void LandDynamic::EnemyDied(Enemy* enemy) {
  --enemiesToKill;
  if (enemy) enemy->enemyKilled.Remove(this, &LandDynamic::EnemyDied);
  if (enemiesToKill == 0) SpawnNpcs();
}

void LandDynamic::SpawnNpcs() {
  for (auto& n : npcs)
    if (n) n->Spawn();
}

REFLECT_TYPE(LandDynamic, Land) {
  t.field("enemies", &LandDynamic::enemies);
  t.field("npcs", &LandDynamic::npcs);
  t.field("enemiesToKill", &LandDynamic::enemiesToKill);
  t.field("subscribed", &LandDynamic::subscribed);
  t.method("SpawnLandEnemies", &LandDynamic::SpawnLandEnemies);
  t.method("IsUnlocked", &LandDynamic::IsUnlocked);
}
