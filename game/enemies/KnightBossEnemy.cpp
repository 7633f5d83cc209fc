/*
 * Drives the knight as a state machine: Update acts on the current state each frame, and
 * UpdateIdle picks the next attack once patternCounter passes its limit. Other changes come from
 * outside Update, through delayed calls to Tired and Idle by name and through the reflected
 * methods. Both attacks lead to Tired, which clears the counter and schedules Idle, closing the
 * loop. Dying cancels the delayed calls so the loop cannot restart.
 */
#include "enemies/KnightBossEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "services/SDKManager.h"

void KnightBossEnemy::Start() {
  Boss::Start();
  // The collision callbacks are empty in this class, so onGround follows the leap alone: Leap
  // clears it and JumpAttack sets it.
  onGround = true;
  // The spin runs faster than bodies are allowed to turn by default.
  if (rb && rb->maxAngularVelocity < kSpinRate) rb->maxAngularVelocity = kSpinRate;
}

void KnightBossEnemy::Update() {
  if (!alive) return;
  UpdateLife();
  HoldHeight();
  if (col) col->material = state == KnightBossStates::Attack ? bounciness : nullptr;
  switch (state) {
    case KnightBossStates::Idle: UpdateIdle(); break;
    case KnightBossStates::Jump: UpdateJump(); break;
    case KnightBossStates::Attack:
      if (spinning) {
        // Written again every frame so that bumps against walls cannot slow the spin.
        if (rb && !rb->isKinematic) rb->setAngularVelocity(Vector3(0.0f, kSpinRate, 0.0f));
        DamageBox(1);
      }
      break;
    default: Stand(); break;
  }
}

void KnightBossEnemy::UpdateIdle() {
  // The knight waits without turning to the hero.
  patternCounter += Time::deltaTime;
  if (patternCounter <= patternCounterLimit) return;
  // The upper bound is exclusive, so this gives 1 or 2: 2 starts the spin, 1 the leap.
  pattern = Random::Range(1, 3);
  if (pattern == 2) {
    pattern = 0;
    state = KnightBossStates::Attack;
    SetTrigger("Attack");
    // The wait is 5, 6 or 7 whole seconds, counted from the choice and not from the moment
    // SpinAttack sets the body turning.
    Invoke("Tired", static_cast<float>(Random::Range(5, 8)));
  } else {
    jumpCharge = 0.0f;
    state = KnightBossStates::Jump;
  }
}

// On the ground the knight brakes and charges: with the default limit of 1 the animation is cued
// after 0.2 s and the leap comes after 1 s. In the air it flies forward at speed, still steering,
// with its body collider off until JumpAttack.
void KnightBossEnemy::UpdateJump() {
  LookAtPlayerAndMove();
  if (onGround) {
    if (rb && !rb->isKinematic) rb->setVelocity(Vector3(0.0f));
    jumpCharge += Time::deltaTime;
    if (jumpCharge > kJumpCueCharge * jumpChargeLimit) SetTrigger("Jump");
    if (jumpCharge > jumpChargeLimit) Leap();
    return;
  }
  const Vector3 f = transform().forward();
  if (rb && !rb->isKinematic) rb->setVelocity(Vector3(f.x * speed, 0.0f, f.z * speed));
  if (col) col->setEnabled(false);
  ResetTrigger("Jump");
}

// Only the model moves up and down, 0.7 s up and 1.1 s down, while the body keeps its height. The
// tween does not end the jump; JumpAttack does. The callback holds its own references, so it does
// not need the knight to exist still.
void KnightBossEnemy::Leap() {
  onGround = false;
  if (!model) return;
  Ref<SceneObject> body = model;
  Ref<SceneObject> marker = indicator;
  engine::TweenLocalHeight(*model, kLeapHeight, kRiseTime).SetEase(Ease::OutSine).OnComplete([body, marker] {
    if (body) engine::TweenLocalHeight(*body, 0.0f, kFallTime).SetEase(Ease::InSine);
    if (marker) engine::TweenLocalScale(*marker, Vector3(2.0f), kFallTime);
  });
}

void KnightBossEnemy::JumpAttack() {
  if (col) col->setEnabled(true);
  Stomp();
  onGround = true;
  PlayFeel(stompFeel);
  // One leap, then it stands (no damage, no turning) and is properly tired two seconds later.
  state = KnightBossStates::Tired;
  Invoke("Tired", kAfterLandingTired);
  ScaleTo(indicator, 0.0f);
}

void KnightBossEnemy::SpinAttack() {
  if (rb && !rb->isKinematic) rb->AddForce(transform().forward() * kSpinImpulse, engine::ForceMode::Impulse);
  if (spinPs) spinPs->Play();
  spinning = true;
}

// Ends either attack, so it undoes the spin even after a leap. Resetting patternCounter here gives
// the next Idle its full wait.
void KnightBossEnemy::Tired() {
  spinning = false;
  if (rb && !rb->isKinematic) rb->setAngularVelocity(Vector3(0.0f));
  DamageBox(0);
  patternCounter = 0.0f;
  ResetTriggers({"Hurt", "Idle"});
  SetTrigger("Tired");
  state = KnightBossStates::Tired;
  if (spinPs) spinPs->Stop();
  TurnTo(180.0f, 0.3f);
  ShowTiredIndicator(1.0f);
  Invoke("Idle", tiredTime);
}

void KnightBossEnemy::Idle() {
  DamageBox(0);
  ResetTrigger("Tired");
  SetTrigger("Idle");
  spinning = false;
  state = KnightBossStates::Idle;
  HideTiredIndicator();
}

void KnightBossEnemy::DieFeel() {
  PlayFeel(deadFeedback);
  if (model) model->SetActive(false);
  DamageBox(0);
  ScaleTo(indicator, 0.0f);
  HideTiredIndicator();
}

void KnightBossEnemy::Spawn() {
  Enemy::Spawn();
  // Has to follow Enemy::Spawn, which switches the weapon collider on together with the others.
  DamageBox(0);
  jumpCharge = 0.0f;
  ResetTriggers({"Hurt", "Idle", "Jump", "Attack", "Dead", "Wakeup"});
  ScaleTo(indicator, 0.0f);
  HideTiredIndicator();
}

void KnightBossEnemy::Despawn() {
  Enemy::Despawn();
  state = KnightBossStates::Sleep;
}

void KnightBossEnemy::StartFight() {
  Boss::StartFight();
  SetTrigger("Wakeup");
}

void KnightBossEnemy::RecieveHit(float _damage, Vector3 hitDirection, float knockback) {
  Boss::RecieveHit(_damage, hitDirection, knockback);
  SetTrigger("Hurt");
}

void KnightBossEnemy::Die() {
  Boss::Die();
  // The knight reports its death with the slime boss's text, as the analytics expect.
  if (SDKManager::instance) SDKManager::instance->CustomEvent("Player killed Slime Boss");
  SetTrigger("Dead");
  state = KnightBossStates::Dead;
  // A Tired or Idle still pending would otherwise move the state away from Dead.
  CancelInvoke();
}

void KnightBossEnemy::FastDeath() {
  Boss::FastDeath();
  state = KnightBossStates::Dead;
  CancelInvoke();
}

// Runs each frame in the states without a case of their own, so a knockback does not carry the
// knight away.
void KnightBossEnemy::Stand() {
  if (!rb || rb->isKinematic) return;
  rb->setVelocity(Vector3(0.0f));
  rb->setAngularVelocity(Vector3(0.0f));
}

REFLECT_ENUM(KnightBossStates, {"Sleep", 0}, {"Idle", 1}, {"Jump", 2}, {"Attack", 3}, {"Tired", 4}, {"Dead", 5});

// "Tired" and "Idle" are also passed to Invoke as strings, so these names and those calls must
// match.
REFLECT_TYPE(KnightBossEnemy, Boss) {
  using M = KnightBossEnemy;
  t.field("state", &M::state);
  t.field("patternCounterLimit", &M::patternCounterLimit);
  t.field("tiredTime", &M::tiredTime);
  t.field("jumpChargeLimit", &M::jumpChargeLimit);
  t.field("stompFeel", &M::stompFeel);
  t.field("spinPs", &M::spinPs);
  t.field("bounciness", &M::bounciness);
  t.field("indicator", &M::indicator);
  t.method("Idle", &M::Idle);
  t.method("Tired", &M::Tired);
  t.method("JumpAttack", &M::JumpAttack);
  t.method("SpinAttack", &M::SpinAttack);
  t.method("DieFeel", &M::DieFeel);
}
