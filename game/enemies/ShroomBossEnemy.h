#pragma once
// The shroom boss never walks. Woken, it runs a cycle: a pause, then a slap (its marker circle
// runs out in front of it and the slap lands along it) or a spore attack (seven quick volleys
// along a fan of directions that sways back and forth) — always spores when the hero keeps more
// than 15 units away — and after its set number of attacks it turns away and rests, open to
// hits, before starting over. Between attacks it turns slowly to the hero; asleep, resting,
// committed to an attack or dead it does not turn. Its clips call the slap's impact
// (SlapAttackAction), the spores (SporeAttackAction) and the end of dying (DieFeel).
#include <vector>

#include "enemies/Boss.h"

class Projectile;

namespace engine {
class ParticleSystem;
}

class ShroomBossEnemy : public Boss {
 public:
  struct AnimParams {
    static constexpr const char* DEAD = "Dead";
    static constexpr const char* WAKEUP = "Wakeup";
    static constexpr const char* ATTACK = "Attack";
    static constexpr const char* SPORES = "Spores";
    static constexpr const char* TIRED = "Tired";
    static constexpr const char* HURT = "Hurt";
  };
  static constexpr float kSporesOnlyBeyond = 15.0f;
  static constexpr int kVolleys = 7;
  static constexpr float kVolleyGap = 0.11f;
  static constexpr float kSporeSpeed = 13.0f;
  static constexpr float kSporeLifetime = 2.0f;
  static constexpr float kSporesFreeTime = 1.9f;
  static constexpr float kSporesCommittedTime = 1.1f;
  static constexpr float kSlapFreeTime = 0.8f;
  static constexpr float kSlapCommittedTime = 2.3f;
  static constexpr float kCircleRunTime = 1.3f;
  static constexpr float kCircleRest = 10.0f;
  static constexpr float kCircleReach = 25.0f;
  static constexpr float kFanSwayTime = 2.0f;

  Ref<engine::ParticleSystem> sleepPs;
  Ref<engine::FeedbackPlayer> stompFeel;
  engine::RoutineHandle currentCycle;
  Ref<Transform> projectileDirsParent;
  std::vector<Ref<Transform>> projectileDirs;
  Ref<Transform> projectilesParent;
  Ref<SceneObject> circle;
  std::vector<Ref<Projectile>> projectiles;
  float tiredTime = 4.0f;
  float timeBetweenAttacks = 1.0f;
  int attacksToTire = 3;
  bool asleep = true;
  bool tired = false;
  bool commited = false;
  bool dead = false;

  void Awake() override;
  void Spawn() override;
  void LookAtPlayerAndMove() override;
  void StartFight() override;
  void Die() override;
  void RecieveHit(float _damage, Vector3 hitDirection, float knockback) override;
  void FastDeath() override;

  bool CanTurn() const { return !asleep && !tired && !commited && !dead; }
  void SlapAttackAction();
  void SporeAttackAction();
  void DieFeel();

 private:
  Routine _AttackCycle();
  Routine _TiredCycle();
  Routine _SporesAttack();
  Routine _SlapAttack();
  Routine _ShootProjectiles();
  void SetTired(bool on);
  void ParkCircle();
  void StopCycle();
  // An attack routine under way: the cycle waits for it, but stopping the cycle leaves it be.
  bool attacking_ = false;
};
