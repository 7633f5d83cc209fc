#pragma once
// The slime boss. It sleeps until the hero is sighted and its wake-up clip ends; then, after a
// while idle (turning to face him), it either hops at him three times — each hop charged on
// the ground, a growing landing marker while it is up, a stomp that hurts where it lands — or
// spits every projectile of its pool at once; after either it sits tired for a while, harmless
// and open to hits, and starts over. Its clips call the landing (JumpAttack), the volley
// (ProjectileAttack), the end of waking (Idle) and the end of dying (DieFeel).
#include <vector>

#include "enemies/Boss.h"

class Projectile;

namespace engine {
class ParticleSystem;
}

enum class SlimeBossStates { Sleep = 0, Idle = 1, Jump = 2, Attack = 3, Tired = 4, Dead = 5 };

class SlimeBossEnemy : public Boss {
 public:
  static constexpr int kHopsPerSeries = 3;
  static constexpr float kJumpCueCharge = 0.9f;
  static constexpr float kAttackTime = 2.0f;
  static constexpr float kShotSpeed = 9.0f;
  static constexpr float kShotLifetime = 1.5f;
  static constexpr float kMarkerGrowTime = 1.1f;

  std::vector<Ref<Projectile>> projectiles;
  SlimeBossStates state = SlimeBossStates::Sleep;
  float patternCounter = 0.0f;
  float patternCounterLimit = 2.0f;
  int pattern = 0;
  float tiredTime = 3.0f;
  float jumpCharge = 0.0f;
  float jumpChargeLimit = 1.0f;
  int jumps = 0;
  Ref<engine::ParticleSystem> sleepPs;
  Ref<engine::FeedbackPlayer> stompFeel;
  Ref<SceneObject> indicator;

  void Start() override;
  void Update() override;
  void FixedUpdate() override {}
  void RecieveHit(float _damage, Vector3 hitDirection, float knockback) override;
  void Die() override;
  void FastDeath() override;
  void Despawn() override;
  void Spawn() override;
  void StartFight() override;
  void OnCollisionStay(const engine::Collision&) override {}
  void OnCollisionExit(const engine::Collision&) override {}

  void Idle();
  void Tired();
  void JumpAttack();
  void ProjectileAttack();
  void DieFeel();

 private:
  void UpdateIdle();
  void UpdateJump();
  void SetVelocity(const Vector3& v);
};
