#pragma once
// The blizzard: in a dungeon, standing still charges it for three seconds and then raises a
// freezing area around the hero that hurts enemies in it; moving takes it down. A charge under
// way always completes.
#include "prelude.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

class MagicManager;

struct Blizzard {
  static constexpr const char* name = "Blizzard";
  static constexpr const char* kKey = "Magic Blizzard";
  static constexpr float kChargeTime = 3.0f;

  bool active = false;
  bool unlocked = false;
  MagicManager* magicManager = nullptr;
  Ref<SceneObject> circle;
  Ref<SceneObject> charge;
  Ref<engine::Collider> blizzardCol;
  Ref<engine::ParticleSystem> blizzardPs;
  bool once = false;

  void Unlock();
  // The hero stands still: starts a charge in a dungeon unless one is started already.
  void ActivateBlizzard();
  // The hero moves: takes a working area down in a dungeon.
  void DeactivateBlizzard();
  void Charge();
  // The hero died: takes a working area down wherever he is.
  void Dead();

 private:
  void TakeDown();
  void Raise();
};
