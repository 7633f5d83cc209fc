#pragma once
// The knight boss. Woken by the hero's sight and its wake-up clip, it stands still (it does not
// even turn) until its idle time is up, then either leaps high at the hero — the model rises 7
// up and falls back while the landing marker grows, and the landing stomps — or throws itself
// across the arena spinning on a bouncy collider for five to seven seconds. After either it
// stands tired, harmless and open to hits, and starts over. Its clips call the landing
// (JumpAttack), the start of the spin (SpinAttack), the end of waking (Idle) and of dying
// (DieFeel).
#include "enemies/Boss.h"

namespace engine {
class ParticleSystem;
class PhysicMaterial;
}  // namespace engine

enum class KnightBossStates { Sleep = 0, Idle = 1, Jump = 2, Attack = 3, Tired = 4, Dead = 5 };

class KnightBossEnemy : public Boss {
 public:
  static constexpr float kJumpCueCharge = 0.2f;
  static constexpr float kLeapHeight = 7.0f;
  static constexpr float kRiseTime = 0.7f;
  static constexpr float kFallTime = 1.1f;
  static constexpr float kAfterLandingTired = 2.0f;
  static constexpr float kSpinRate = 11.0f;
  static constexpr float kSpinImpulse = 55.0f;

  KnightBossStates state = KnightBossStates::Sleep;
  float patternCounter = 0.0f;
  float patternCounterLimit = 2.0f;
  int pattern = 0;
  float tiredTime = 3.0f;
  float jumpCharge = 0.0f;
  float jumpChargeLimit = 1.0f;
  Ref<engine::FeedbackPlayer> stompFeel;
  Ref<engine::ParticleSystem> spinPs;
  engine::PhysicMaterial* bounciness = nullptr;
  Ref<SceneObject> indicator;
  bool spinning = false;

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
  void SpinAttack();
  void DieFeel();

 private:
  void UpdateIdle();
  void UpdateJump();
  void Leap();
  void Stand();
};
