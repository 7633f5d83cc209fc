#pragma once
// One step of a challenge: a band of enemies that arrive one or two at a time, or a pressure
// plate to reach while the step's traps run. Finishing it runs `completed` (the scene wires
// that to the challenge's FinishedChallenge), opens the step's door and points the hero to it.
#include <vector>

#include "prelude.h"

class Door;
class Enemy;
class ReachSpot;
class Trap;

namespace engine {
class Text;
}

struct ChallengeStep {
  static constexpr float kWaveDelayMin = 0.3f;
  static constexpr float kWaveDelayMax = 0.5f;

  std::vector<Ref<Enemy>> enemies;
  Ref<engine::Text> enemyCountText;
  Ref<ReachSpot> reachSpot;
  Ref<Door> door;
  std::vector<Ref<Trap>> traps;
  EventList completed;
  std::vector<Ref<Enemy>> currentEnemies;

  // `owner` runs the step's delayed waves (the challenge it belongs to).
  void Initialize(Behaviour& owner);
  void Disable();
  void StartChallenge();
  void ResetChallenge(Behaviour& owner);
  void SpawnEnemyWave();
  void EnemyKilled(Enemy* enemy);
  void ReachedSpot();

 private:
  void ShowCount();
  void OpenDoor();
  void SwitchTraps(bool on);
  void Unsubscribe();
  Behaviour* owner_ = nullptr;
};
