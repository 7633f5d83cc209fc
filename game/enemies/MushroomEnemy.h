#pragma once
// The mushroom: charges for a second, turning to its target, then throws itself at it spinning
// on a bouncy collider (it only hurts while spinning), and afterwards lies tired, out of the
// way of the hero's body, until it has rested. It takes every contact of the sword, with no
// cooldown, and a hit never starts its chase.
#include "enemies/Enemy.h"

namespace engine {
class ParticleSystem;
class PhysicMaterial;
}  // namespace engine

class MushroomEnemy : public Enemy {
 public:
  static constexpr float kSpinCueCharge = 0.5f;
  static constexpr float kLaunchCharge = 1.0f;
  static constexpr float kRestedCharge = 0.5f;
  static constexpr float kLaunchForce = 40.0f;
  static constexpr int kTiredLayer = 3;

  engine::PhysicMaterial* bounciness = nullptr;
  Ref<engine::ParticleSystem> spinPs;
  Ref<SceneObject> limit;
  bool spinning = false;
  bool tired = false;
  float spinCharge = 0.0f;
  float rotationSpeed = 20.0f;
  float tiredCount = 0.0f;

  void Start() override;
  void LookAtPlayerAndMove() override;
  void Spawn() override;
  void Die() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void StopSpinPs();
  // The layer it is authored on (the one the hero's probe sees); tired it moves out of the way.
  int awakeLayer_ = 0;
};
