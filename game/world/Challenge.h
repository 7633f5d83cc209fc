#pragma once
// A challenge arena. The hero walking into its start area starts the first step; each finished
// step starts the next, and the last one ends the run: a one-time challenge is stored as done
// under its name and its start area stays shut for good, a replayable one can be run again.
// The hero's death in the middle resets the whole arena (enemies sent away, plates up, traps
// off) and, for a one-time challenge, keeps it shut until the game is started again.
#include <string>
#include <vector>

#include "prelude.h"
#include "world/ChallengeStep.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

class Challenge : public Behaviour {
 public:
  static constexpr const char* kStepKeyPrefix = "Challenge ";
  static constexpr float kStepResetDelay = 1.0f;

  // The completion key of a one-time challenge (named "name" in the scene data).
  std::string challengeName;
  bool isActive = false;
  bool replayable = false;
  int currentStep = 0;
  Ref<engine::Collider> challengeAreaCol;
  std::vector<Ref<engine::ParticleSystem>> particles;
  std::vector<ChallengeStep> steps;
  EventList onReset;
  EventList onStartChallenge;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void StartChallenge();
  void FinishedChallenge();
  void ResetChallenge();
  void ResetChallengeWhenPlayerDead();

  bool IsCompleted() const;

 private:
  void SaveStep(int value);
  void PlayParticles(bool on);
};
