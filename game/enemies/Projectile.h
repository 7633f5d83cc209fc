#pragma once
// A pooled missile (slimes, bosses, projectile throwers). It waits parked and hidden at its
// shoot point; a shot launches it from there, and it bursts and parks again when it meets the
// hero or a projectile limit, or when its time runs out. Its own collider carries the damage
// (tag "Trap", an EnemyDamageBox and "Projectile" in its name).
#include "prelude.h"

namespace engine {
class Collider;
class ParticleSystem;
class RigidBody;
}  // namespace engine

class Projectile : public Behaviour {
 public:
  bool inUse = false;
  Ref<engine::RigidBody> rb;
  Ref<Transform> parentPivot;
  Ref<Transform> shootPoint;
  Ref<engine::ParticleSystem> idlePs;
  Ref<engine::ParticleSystem> explodePs;
  Vector3 initialPosition{0.0f};
  Vector3 initialRotation{0.0f};

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void Shoot(Vector3 direction, float speed, bool autoDestroyOnDelay, float destroyDelay);
  void Reset();
  void Hit();
};
