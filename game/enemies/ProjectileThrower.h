#pragma once
// A trap that fires projectiles from its pool along its forward direction, one every
// `fireRate` seconds while active. A shot flies until it meets the hero or a collider tagged
// "ProjectileLimit" (the far wall of its lane); with every projectile out it waits and fires
// as soon as one returns.
#include <vector>

#include "enemies/Trap.h"

namespace engine {
class BoxCollider;
class FeedbackPlayer;
}  // namespace engine

class Projectile;

class ProjectileThrower : public Trap {
 public:
  float fireRate = 1.0f;
  float projectileSpeed = 10.0f;
  std::vector<Ref<Projectile>> projectiles;
  Ref<engine::BoxCollider> projectileLimit;
  Ref<engine::FeedbackPlayer> shootFeedback;
  float fireTick = 0.0f;

  void Update() override;
  void Shooting();
};
