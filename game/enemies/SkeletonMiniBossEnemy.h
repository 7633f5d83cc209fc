#pragma once
// The skeleton mini-boss: a skeleton that shows the boss bar instead of its own small bar and
// follows its target farther (15 units) before walking home. Its bar stays up until it dies.
#include "enemies/SkeletonEnemy.h"

class SkeletonMiniBossEnemy : public SkeletonEnemy {
 public:
  static constexpr float kLeashDistance = 15.0f;
  static constexpr const char* kBossName = "BOSS MONSTER";

  void Update() override;
  void Chase(bool on, bool sightDelay) override;
  void Die() override;
};
