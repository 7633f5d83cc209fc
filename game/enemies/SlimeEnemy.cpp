/*
 * Drives the slime by a charge that grows with time on the ground and picks its action when the
 * charge passes the limit. A shot restarts the charge at once, while a hop leaves that to the
 * airborne branch. `shootNext` carries the coin's choice from one cycle to the next.
 */
#include "enemies/SlimeEnemy.h"

#include "enemies/Projectile.h"
#include "engine/anim/Animator.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"

namespace {

bool CoinFlip() { return Random::Range(0.0f, 1.0f) < 0.5f; }

}  // namespace

void SlimeEnemy::LookAtPlayerAndMove() {
  if (!onGround) {
    // Airborne: the last draw before landing decides the next action.
    jumpCharge = 0.0f;
    if (anim) anim->ResetTrigger("Jump");
    shootNext = CoinFlip();
    return;
  }

  jumpCharge += Time::deltaTime;
  // With a limit of 1 the slime starts turning above 0.2, cues its animation above 0.95 and acts
  // above 1, so it has faced its target for a while before it commits.
  if (jumpCharge > kTurnFromCharge * jumpChargeLimit) Enemy::LookAtPlayerAndMove();
  if (jumpCharge > kCueFromCharge * jumpChargeLimit && anim) anim->SetTrigger(shootNext ? "Shoot" : "Jump");
  if (jumpCharge <= jumpChargeLimit) return;

  if (shootNext) {
    Shoot();
    if (anim) anim->ResetTrigger("Shoot");
    jumpCharge = 0.0f;
    shootNext = CoinFlip();
  } else if (rb) {
    const Vector3 f = transform().forward();
    // With a jump force of 2 the impulse is 2 along a level facing and 2.4 upwards.
    rb->AddForce(Vector3(f.x * jumpForce, kHopLift * jumpForce, f.z * jumpForce), engine::ForceMode::Impulse);
    onGround = false;
  }
}

void SlimeEnemy::Spawn() {
  Enemy::Spawn();
  jumpCharge = 0.0f;
}

void SlimeEnemy::Shoot() {
  // Takes the first free projectile in list order; empty entries are passed over.
  for (const Ref<Projectile>& p : projectiles) {
    if (!p || p->inUse) continue;
    p->Shoot(transform().forward(), kShotSpeed, true, kShotLifetime);
    return;
  }
  // Every projectile is in flight: this shot is skipped.
}

REFLECT_TYPE(SlimeEnemy, Enemy) {
  using M = SlimeEnemy;
  t.field("projectilesParent", &M::projectilesParent);
  t.field("projectiles", &M::projectiles);
  t.field("jumpForce", &M::jumpForce);
  t.field("jumpChargeLimit", &M::jumpChargeLimit);
  t.field("shootNext", &M::shootNext);
  t.method("Shoot", &M::Shoot);
}
