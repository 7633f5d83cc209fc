/*
 * Tracks which enemies of a step are still to be killed and decides from that when the step is
 * done. Initialize fills currentEnemies and subscribes to each entry; every kill takes one out,
 * and an emptied list completes the step, while reaching the spot completes it directly.
 * Initialize has to run before StartChallenge, because waves are drawn from currentEnemies. Events
 * and the wave timer hold the step's own address, so it must not move while they are in use.
 */
#include "world/ChallengeStep.h"

#include <algorithm>
#include <string>

#include "buildings/Door.h"
#include "core/LevelManager.h"
#include "enemies/Enemy.h"
#include "enemies/Trap.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "world/ReachSpot.h"

void ChallengeStep::Initialize(Behaviour& owner) {
  owner_ = &owner;
  // Whatever was left from before (a second enabling) goes, so each enemy counts and is
  // listened to once.
  Unsubscribe();
  if (reachSpot) reachSpot->playerReached.Add(this, &ChallengeStep::ReachedSpot);
  for (const Ref<Enemy>& enemy : enemies) {
    if (!enemy) continue;
    currentEnemies.push_back(enemy);
    enemy->enemyKilled.Add(this, &ChallengeStep::EnemyKilled);
  }
  ShowCount();
}

void ChallengeStep::Disable() {
  if (reachSpot) reachSpot->playerReached.Remove(this, &ChallengeStep::ReachedSpot);
}

void ChallengeStep::StartChallenge() {
  if (!enemies.empty()) SpawnEnemyWave();
  SwitchTraps(true);
}

void ChallengeStep::SpawnEnemyWave() {
  if (currentEnemies.empty()) return;
  // One or two on the field at a time, in list order: living ones ignore the spawn.
  const size_t count = currentEnemies.size() < 2 ? 1 : static_cast<size_t>(Random::Range(1, 3));
  // count stays within the list: one enemy left gives 1, two or more give 1 or 2, as the upper
  // bound 3 is excluded. If A dies out of A, B and C, a wave of two asks B, ignored if living, and
  // C.
  for (size_t i = 0; i < count; ++i)
    if (currentEnemies[i]) currentEnemies[i]->Spawn();
}

void ChallengeStep::EnemyKilled(Enemy* enemy) {
  if (!enemy) return;
  // Unsubscribed at once, so a later death of the same enemy is not counted again in this run.
  enemy->enemyKilled.Remove(this, &ChallengeStep::EnemyKilled);
  // Refs to destroyed enemies go too, otherwise they would keep the list from emptying and the
  // step from finishing.
  std::erase_if(currentEnemies, [enemy](const Ref<Enemy>& e) { return e.get() == enemy || !e; });
  ShowCount();

  if (!currentEnemies.empty()) {
    if (!owner_) return;
    // The step is a plain struct inside its owner, so the owner's Ref stands in as the sign that
    // the step still exists.
    Ref<Behaviour> owner(*owner_);
    owner_->world()
        .tweens()
        .Timer(Random::Range(kWaveDelayMin, kWaveDelayMax), [this, owner] {
          if (owner) SpawnEnemyWave();
        })
        .SetAlive([owner] { return static_cast<bool>(owner); });
    return;
  }
  completed.Invoke();
  OpenDoor();
  if (enemyCountText) enemyCountText->text.clear();
}

void ChallengeStep::ReachedSpot() {
  completed.Invoke();
  OpenDoor();
  SwitchTraps(false);
}

void ChallengeStep::ResetChallenge(Behaviour& owner) {
  // Refilling comes first, so the list again holds the enemies killed during the run and the loop
  // below checks them all.
  Initialize(owner);
  for (const Ref<Enemy>& enemy : currentEnemies)
    if (enemy && enemy->IsAlive()) enemy->Despawn();
  if (reachSpot) reachSpot->Reset();
  SwitchTraps(false);
}

void ChallengeStep::ShowCount() {
  if (enemyCountText) enemyCountText->text = std::to_string(currentEnemies.size());
}

void ChallengeStep::OpenDoor() {
  if (!door) return;
  door->Open();
  if (LevelManager::instance) LevelManager::instance->SetPlayerTargetToGo(true, door->GetCenterPoint());
}

void ChallengeStep::SwitchTraps(bool on) {
  for (const Ref<Trap>& trap : traps)
    if (trap) trap->Activate(on);
}

void ChallengeStep::Unsubscribe() {
  for (const Ref<Enemy>& enemy : currentEnemies)
    if (enemy) enemy->enemyKilled.Remove(this, &ChallengeStep::EnemyKilled);
  currentEnemies.clear();
  if (reachSpot) reachSpot->playerReached.Remove(this, &ChallengeStep::ReachedSpot);
}

REFLECT_TYPE(ChallengeStep, void) {
  using M = ChallengeStep;
  t.field("enemies", &M::enemies);
  t.field("enemyCountText", &M::enemyCountText);
  t.field("reachSpot", &M::reachSpot);
  t.field("door", &M::door);
  t.field("traps", &M::traps);
  t.field("completed", &M::completed);
}
