#pragma once
// The reach of an enemy's attack: while the hero stands inside this trigger the enemy is asked
// to attack every physics step (the kinds pace themselves).
#include "prelude.h"

namespace engine {
class Collider;
}

class Enemy;

class EnemyAttackRange : public Behaviour {
 public:
  Ref<Enemy> enemy;

  void OnTriggerStay(engine::Collider& other) override;
};
