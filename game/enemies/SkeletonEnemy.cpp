/*
 * Layers skeleton behaviour over the Enemy base: starting, updating, moving and spawning run the
 * base step first and then add their own. Starting also reads two values from the save store. From
 * then on Update paces the idle fidgets, while the move step turns the body's facing into a
 * velocity. The idle and attack timers hold absolute game times that are compared with Time::time.
 */
#include "enemies/SkeletonEnemy.h"

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/anim/Animator.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"

void SkeletonEnemy::Start() {
  Enemy::Start();
  StartSkeleton();
}

// Without a store both values keep what they already had. A loaded knockback of 0 is replaced by
// 1.
void SkeletonEnemy::StartSkeleton() {
  if (rangeObj) rangeObj->SetActive(false);
  LevelManager* hub = LevelManager::instance;
  SaveManager* store = hub && hub->saveManager ? hub->saveManager.get() : nullptr;
  if (!store) return;
  damageReceivedAttribute = store->LoadFloat(kDamageKey);
  const float knockback = store->LoadFloat(kKnockbackKey);
  knockbackReaction = knockback != 0.0f ? knockback : 1.0f;
}

void SkeletonEnemy::Update() {
  Enemy::Update();
  IdleVariation();
}

void SkeletonEnemy::IdleVariation() {
  // After each fidget the next one waits a random 0.8 to 1.5 seconds, so skeletons that start
  // together drift apart.
  if (idleCounter >= Time::time) return;
  if (anim) anim->SetTrigger(Random::Range(0, 2) == 1 ? "Idle" : "Idle 2");
  idleCounter = Time::time + Random::Range(0.8f, 1.5f);
}

void SkeletonEnemy::LookAtPlayerAndMove() {
  Enemy::LookAtPlayerAndMove();
  Walk();
}

void SkeletonEnemy::Walk() {
  if (!rb) return;
  const Vector3 v = rb->velocity();
  // The animator receives the squared speed: a velocity of (3, 0, 4) sends 25, not 5.
  SetAnimatorFloat("Speed", glm::dot(v, v));
  const Vector3 f = transform().forward();
  Vector3 next(f.x * speed, v.y * speed, f.z * speed);
  if (next.y > 1.0f) next = Vector3(f.x * speed, 0.0f, f.z * speed);
  rb->setVelocity(next);
}

void SkeletonEnemy::Attack() {
  if (!alive || attackTick >= Time::time) return;
  if (anim) anim->SetTrigger("Attack");
  attackTick = Time::time + attackCooldown;
}

void SkeletonEnemy::Spawn() {
  Enemy::Spawn();
  if (anim && Random::Range(0, 2) == 1) anim->SetTrigger("Idle 2");
}

REFLECT_TYPE(SkeletonEnemy, Enemy) { t.field("rangeObj", &SkeletonEnemy::rangeObj); }
