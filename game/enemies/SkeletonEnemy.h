#pragma once
// The skeleton: walks straight at its target and swings when the target is in reach, never
// sooner than two seconds after its last swing. Its swing clip holds it still and switches its
// weapon box; between swings it fidgets through two idle variations.
#include "enemies/Enemy.h"

class SkeletonEnemy : public Enemy {
 public:
  static constexpr const char* kDamageKey = "Damage To Skeletons";
  static constexpr const char* kKnockbackKey = "Knockback To Skeletons";

  Ref<SceneObject> rangeObj;
  float attackTick = 0.0f;
  const float attackCooldown = 2.0f;
  float idleCounter = 0.0f;

  void Start() override;
  void Update() override;
  void LookAtPlayerAndMove() override;
  void Attack() override;
  void Spawn() override;

 protected:
  // The walk shared with the mini-boss.
  void Walk();
  void IdleVariation();
  void StartSkeleton();
};
