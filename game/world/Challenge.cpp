/*
 * Runs the steps of a challenge one after another. The hero entering the start area starts the
 * step at currentStep; FinishedChallenge then moves the index on and either starts the next step
 * or ends the run. isActive is true in between, and the hero's death resets the arena only during
 * that time. The steps are initialized on enabling, so they are already listening when a run
 * starts.
 */
#include "world/Challenge.h"

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"

void Challenge::Start() {
  if (!replayable) {
    if (challengeAreaCol) challengeAreaCol->setEnabled(!IsCompleted());
  } else {
    currentStep = 0;
  }
}

bool Challenge::IsCompleted() const {
  // Without a store or a name the challenge counts as not completed, so Start leaves its area
  // open.
  SaveManager* store = LevelManager::Store();
  return store && !challengeName.empty() && store->CheckIfKeyExist(challengeName);
}

void Challenge::OnEnable() {
  LevelManager::playerDied.Add(this, &Challenge::ResetChallengeWhenPlayerDead);
  for (ChallengeStep& step : steps) step.Initialize(*this);
}

void Challenge::OnDisable() {
  LevelManager::playerDied.Remove(this, &Challenge::ResetChallengeWhenPlayerDead);
  for (ChallengeStep& step : steps) step.Disable();
}

void Challenge::OnTriggerEnter(engine::Collider& other) {
  if (other.sceneObject().tag() != "Player") return;
  if (!challengeAreaCol || !challengeAreaCol->enabled()) return;
  StartChallenge();
  onStartChallenge.Invoke();
  challengeAreaCol->setEnabled(false);
}

void Challenge::StartChallenge() {
  // An index outside the list, as when there are no steps, starts nothing and leaves isActive
  // alone.
  if (currentStep < 0 || currentStep >= static_cast<int>(steps.size())) return;
  isActive = true;
  steps[currentStep].StartChallenge();
  PlayParticles(true);
}

void Challenge::FinishedChallenge() {
  ++currentStep;
  // Stores the number of finished steps. With three steps, the third finish raises 2 to 3, stores
  // 3, and fails the test below, which ends the run.
  SaveStep(currentStep);
  if (currentStep < static_cast<int>(steps.size())) {
    StartChallenge();
    return;
  }
  isActive = false;
  if (!replayable) {
    if (challengeAreaCol) challengeAreaCol->setEnabled(false);
    if (SaveManager* store = LevelManager::Store()) store->SaveString(challengeName, challengeName);
  } else {
    // Its start area opens again only with a reset or the next start of the game.
    currentStep = 0;
  }
}

void Challenge::ResetChallengeWhenPlayerDead() {
  if (isActive) ResetChallenge();
}

void Challenge::ResetChallenge() {
  // Cleared first, so a further report of the hero's death finds nothing to reset.
  isActive = false;
  onReset.Invoke();
  if (challengeAreaCol) challengeAreaCol->setEnabled(replayable);
  currentStep = 0;
  PlayParticles(false);
  SaveStep(0);
  // The steps follow one second after the rest; the Ref lets the timer lapse if the challenge is
  // destroyed before then.
  Ref<Challenge> self(this);
  world()
      .tweens()
      .Timer(kStepResetDelay, [self] {
        if (!self) return;
        for (ChallengeStep& step : self->steps) step.ResetChallenge(*self);
      })
      .SetAlive([self] { return static_cast<bool>(self); });
}

void Challenge::SaveStep(int value) {
  if (SaveManager* store = LevelManager::Store()) store->SaveInt(kStepKeyPrefix + sceneObject().name(), value);
}

void Challenge::PlayParticles(bool on) {
  for (const Ref<engine::ParticleSystem>& ps : particles) {
    if (!ps) continue;
    if (on)
      ps->Play();
    else
      ps->Stop();
  }
}

REFLECT_TYPE(Challenge, Behaviour) {
  using M = Challenge;
  t.field("name", &M::challengeName);
  t.field("isActive", &M::isActive);
  t.field("replayable", &M::replayable);
  t.field("currentStep", &M::currentStep);
  t.field("challengeAreaCol", &M::challengeAreaCol);
  t.field("particles", &M::particles);
  t.field("steps", &M::steps);
  t.field("onReset", &M::onReset);
  t.field("onStartChallenge", &M::onStartChallenge);
  t.method("StartChallenge", &M::StartChallenge);
  t.method("FinishedChallenge", &M::FinishedChallenge);
  t.method("ResetChallenge", &M::ResetChallenge);
}
