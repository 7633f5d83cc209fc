/*
 * Runs the boss as a state machine stepped once per frame while it is alive. Idle counts up to a
 * random choice between a series of hops and a volley; both end in Tired, which leads back to
 * Idle. Timed changes go through Invoke, so the death paths cancel those calls to keep them from
 * replacing the final state. A hop is shared between two methods: UpdateJump charges and takes
 * off, and JumpAttack ends the flight by setting onGround again.
 */
#include "enemies/SlimeBossEnemy.h"

#include "enemies/Projectile.h"
#include "engine/anim/Animator.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "services/SDKManager.h"

void SlimeBossEnemy::Start() {
  Boss::Start();
  // The collision callbacks are overridden as empty, so the hop code alone moves this flag here;
  // it has to begin true for the first charge to start.
  onGround = true;
}

void SlimeBossEnemy::Update() {
  if (!alive) return;
  UpdateLife();
  HoldHeight();
  switch (state) {
    case SlimeBossStates::Idle: UpdateIdle(); break;
    case SlimeBossStates::Jump: UpdateJump(); break;
    default: SetVelocity(Vector3(0.0f)); break;
  }
}

void SlimeBossEnemy::UpdateIdle() {
  LookAtPlayerAndMove();
  patternCounter += Time::deltaTime;
  if (patternCounter <= patternCounterLimit) return;
  // The upper bound is exclusive, so this draws 1 or 2 with even odds: 1 hops, 2 shoots.
  pattern = Random::Range(1, 3);
  if (pattern == 2) {
    pattern = 0;
    state = SlimeBossStates::Attack;
    SetTrigger("Attack");
    Invoke("Tired", kAttackTime);
  } else {
    jumpCharge = 0.0f;
    state = SlimeBossStates::Jump;
  }
}

void SlimeBossEnemy::UpdateJump() {
  LookAtPlayerAndMove();
  if (onGround) {
    // Checked on the ground before charging, so the third hop has landed before the boss tires.
    if (jumps >= kHopsPerSeries) {
      jumps = 0;
      jumpCharge = 0.0f;
      Tired();
      return;
    }
    SetVelocity(Vector3(0.0f));
    jumpCharge += Time::deltaTime;
    // With a limit of 1 second the cue starts past 0.9, just ahead of take-off. It is set again on
    // each frame until then, which is why the flight below resets the trigger.
    if (jumpCharge > kJumpCueCharge * jumpChargeLimit) SetTrigger("Jump");
    if (jumpCharge > jumpChargeLimit) {
      onGround = false;
      if (indicator) engine::TweenLocalScale(*indicator, Vector3(2.0f), kMarkerGrowTime);
      ++jumps;
    }
    return;
  }
  // Up in the hop: it slides on at its speed, out of reach of the sword, until the clip lands it.
  jumpCharge = 0.0f;
  const Vector3 f = transform().forward();
  SetVelocity(Vector3(f.x * speed, 0.0f, f.z * speed));
  // JumpAttack switches the collider back on at the landing.
  if (col) col->setEnabled(false);
  ResetTrigger("Jump");
}

void SlimeBossEnemy::JumpAttack() {
  if (col) col->setEnabled(true);
  Stomp();
  onGround = true;
  PlayFeel(stompFeel);
  ScaleTo(indicator, 0.0f);
}

void SlimeBossEnemy::ProjectileAttack() {
  // Each projectile flies along its own facing, so the way the pool is laid out shapes the volley.
  for (const Ref<Projectile>& p : projectiles)
    if (p) p->Shoot(p->transform().forward(), kShotSpeed, true, kShotLifetime);
}

void SlimeBossEnemy::Tired() {
  DamageBox(0);
  // Cleared here rather than in Idle, so the next idle spell waits its full time before choosing.
  patternCounter = 0.0f;
  ResetTriggers({"Hurt", "Idle"});
  SetTrigger("Tired");
  state = SlimeBossStates::Tired;
  TurnTo(180.0f, 0.3f);
  ShowTiredIndicator(1.2f);
  Invoke("Idle", tiredTime);
}

void SlimeBossEnemy::Idle() {
  DamageBox(0);
  ResetTrigger("Tired");
  SetTrigger("Idle");
  state = SlimeBossStates::Idle;
  HideTiredIndicator();
}

void SlimeBossEnemy::DieFeel() {
  PlayFeel(deadFeedback);
  if (model) model->SetActive(false);
  DamageBox(0);
  ScaleTo(indicator, 0.0f);
  HideTiredIndicator();
  // Update does nothing once the boss is not alive, so any leftover speed must be cleared here.
  SetVelocity(Vector3(0.0f));
  CancelInvoke();
  state = SlimeBossStates::Sleep;
}

void SlimeBossEnemy::Spawn() {
  Enemy::Spawn();
  DamageBox(0);
  jumpCharge = 0.0f;
  if (sleepPs) sleepPs->Play();
  ResetTriggers({"Hurt", "Idle", "Jump", "Attack", "Dead", "Wakeup"});
  ScaleTo(indicator, 0.0f);
  HideTiredIndicator();
}

void SlimeBossEnemy::Despawn() {
  Enemy::Despawn();
  // Spawn does not touch the state, so the sleep for the next appearance is set here.
  state = SlimeBossStates::Sleep;
}

void SlimeBossEnemy::StartFight() {
  Boss::StartFight();
  SetTrigger("Wakeup");
  if (sleepPs) sleepPs->Stop();
}

void SlimeBossEnemy::RecieveHit(float _damage, Vector3 hitDirection, float knockback) {
  Boss::RecieveHit(_damage, hitDirection, knockback);
  SetTrigger("Hurt");
}

void SlimeBossEnemy::Die() {
  Boss::Die();
  if (SDKManager::instance) SDKManager::instance->CustomEvent("Player killed Slime Boss");
  SetTrigger("Dead");
  state = SlimeBossStates::Dead;
  // A pending Tired or Idle call would otherwise overwrite the Dead state.
  CancelInvoke();
}

void SlimeBossEnemy::FastDeath() {
  Boss::FastDeath();
  state = SlimeBossStates::Dead;
  CancelInvoke();
}

void SlimeBossEnemy::SetVelocity(const Vector3& v) {
  // A kinematic body is not driven by velocity, so it is skipped.
  if (rb && !rb->isKinematic) rb->setVelocity(v);
}

REFLECT_ENUM(SlimeBossStates, {"Sleep", 0}, {"Idle", 1}, {"Jump", 2}, {"Attack", 3}, {"Tired", 4}, {"Dead", 5});

REFLECT_TYPE(SlimeBossEnemy, Boss) {
  using M = SlimeBossEnemy;
  t.field("projectiles", &M::projectiles);
  t.field("state", &M::state);
  t.field("patternCounterLimit", &M::patternCounterLimit);
  t.field("tiredTime", &M::tiredTime);
  t.field("jumpChargeLimit", &M::jumpChargeLimit);
  t.field("sleepPs", &M::sleepPs);
  t.field("stompFeel", &M::stompFeel);
  t.field("indicator", &M::indicator);
  t.method("Idle", &M::Idle);
  t.method("Tired", &M::Tired);
  t.method("JumpAttack", &M::JumpAttack);
  t.method("ProjectileAttack", &M::ProjectileAttack);
  t.method("DieFeel", &M::DieFeel);
}
