#pragma once
// The bubble shield: up while the hero is in a dungeon, it takes one hit for him and comes back
// `respawnTime` seconds after the last hit he took.
#include <string>

#include "engine/run/RoutineScheduler.h"
#include "prelude.h"

class MagicManager;

struct BubbleShield {
  static constexpr const char* name = "Bubble Shield";
  static constexpr const char* kKey = "Magic Bubble Shield";

  bool unlocked = false;
  bool active = false;
  MagicManager* magicManager = nullptr;
  Ref<SceneObject> shieldVFX;
  float respawnTime = 8.0f;
  engine::RoutineHandle currentTimer{};

  void Unlock();
  void ActivateShield();
  void DeactivateShield();
  // Starts the return countdown again from now.
  void ResetShieldTimer();
  void StopShieldTimer();

 private:
  Routine ReturnAfterDelay();
};
