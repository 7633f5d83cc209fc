#pragma once
// The slime: on the ground it charges for a moment, turning to its target, and then either
// hops at it or spits a projectile from its pool; in the air it holds its charge at zero, and
// a coin decides the next action.
#include <vector>

#include "enemies/Enemy.h"

class Projectile;

class SlimeEnemy : public Enemy {
 public:
  static constexpr float kShotSpeed = 9.0f;
  static constexpr float kShotLifetime = 1.5f;
  static constexpr float kTurnFromCharge = 0.2f;
  static constexpr float kCueFromCharge = 0.95f;
  static constexpr float kHopLift = 1.2f;

  Ref<Transform> projectilesParent;
  std::vector<Ref<Projectile>> projectiles;
  float jumpForce = 2.0f;
  float jumpCharge = 0.0f;
  float jumpChargeLimit = 1.0f;
  bool shootNext = false;

  void LookAtPlayerAndMove() override;
  void Spawn() override;

  void Shoot();
};
