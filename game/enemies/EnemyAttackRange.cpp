/*
 * Passes a trigger overlap with a collider tagged Player to the linked enemy's Attack; without a
 * linked enemy nothing happens.
 */
#include "enemies/EnemyAttackRange.h"

#include "enemies/Enemy.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"

void EnemyAttackRange::OnTriggerStay(engine::Collider& other) {
  if (enemy && other.sceneObject().CompareTag("Player")) enemy->Attack();
}

REFLECT_TYPE(EnemyAttackRange, Behaviour) { t.field("enemy", &EnemyAttackRange::enemy); }
