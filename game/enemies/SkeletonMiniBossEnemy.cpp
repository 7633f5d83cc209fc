/*
 * Reuses the skeleton's walk and attack and mirrors health to the shared boss bar, which is looked
 * up again on each use and skipped when absent.
 */
#include "enemies/SkeletonMiniBossEnemy.h"

#include "core/LevelManager.h"
#include "enemies/BossLifebar.h"
#include "engine/reflect/Reflect.h"

namespace {

BossLifebar* Bar() {
  LevelManager* hub = LevelManager::instance;
  return hub && hub->bossLifebar ? hub->bossLifebar.get() : nullptr;
}

}  // namespace

// Replaces the skeleton's per-frame step instead of extending it, so a change to
// SkeletonEnemy::Update does not reach the mini-boss.
void SkeletonMiniBossEnemy::Update() {
  // Once dead it stops writing its health, leaving the bar as Die left it.
  if (alive) {
    if (BossLifebar* bar = Bar()) bar->SetHP(hp, maxHp);
    CheckLeash(kLeashDistance);
  }
  IdleVariation();
}

void SkeletonMiniBossEnemy::Chase(bool on, bool sightDelay) {
  Enemy::Chase(on, sightDelay);
  // Also when the chase ends: the bar stays up until the mini-boss dies.
  if (BossLifebar* bar = Bar()) bar->ActivateAndSetBoss(kBossName);
}

void SkeletonMiniBossEnemy::Die() {
  Enemy::Die();
  if (BossLifebar* bar = Bar()) bar->Desactivate();
}

REFLECT_TYPE(SkeletonMiniBossEnemy, SkeletonEnemy) {}
