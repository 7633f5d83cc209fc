/*
 * Drives a three-state attack cycle of charging, spinning and resting from LookAtPlayerAndMove,
 * which Enemy::FixedUpdate calls while the mushroom is alive, chasing and has a target. One
 * counter, spinCharge, times all three: it climbs to 1 before the launch, on to tiredCount during
 * the spin, then falls to 0.5 during the rest. The cycle stands still while a hit's stun holds
 * chase off.
 */
#include "enemies/MushroomEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"

void MushroomEnemy::Start() {
  Enemy::Start();
  awakeLayer_ = sceneObject().layer();
  // The boundary stays where it was authored while the mushroom moves.
  if (limit && limit->activeInHierarchy()) limit->transform().SetParent(nullptr);
}

void MushroomEnemy::LookAtPlayerAndMove() {
  // Collider, material and layer follow the flags as the previous step left them, so a change of
  // state below shows here one step later.
  if (hitCol) hitCol->setEnabled(spinning);
  if (col) col->material = spinning ? bounciness : nullptr;
  sceneObject().setLayer(tired ? kTiredLayer : awakeLayer_);

  if (tired) {
    spinCharge -= Time::deltaTime;
    if (spinCharge < kRestedCharge) {
      if (anim) {
        anim->ResetTrigger("Tired");
        anim->ResetTrigger("Spin");
        anim->SetTrigger("Idle");
      }
      spinCharge = 0.0f;
      spinning = false;
      tired = false;
    }
  } else if (spinning) {
    if (rb) rb->setAngularVelocity(Vector3(0.0f, rotationSpeed, 0.0f));
    spinCharge += Time::deltaTime;
    if (tiredCount < spinCharge) {
      if (rb) {
        rb->setVelocity(Vector3(0.0f));
        rb->setAngularVelocity(Vector3(0.0f));
        rb->setRotation(engine::math::Euler(0.0f, 180.0f, 0.0f));
      }
      if (anim) {
        // Spin is set again on each step past the cue, so a leftover trigger has to be cleared
        // before Tired is set.
        anim->ResetTrigger("Idle");
        anim->ResetTrigger("Spin");
        anim->SetTrigger("Tired");
      }
      spinning = false;
      tired = true;
      StopSpinPs();
    }
  } else {
    Enemy::LookAtPlayerAndMove();
    spinCharge += Time::deltaTime;
    if (spinCharge > kSpinCueCharge && anim) anim->SetTrigger("Spin");
    if (spinCharge > kLaunchCharge) {
      if (rb) rb->AddForce(transform().forward() * kLaunchForce, engine::ForceMode::Impulse);
      spinning = true;
      if (spinPs) spinPs->Play();
      // The counter is already just past 1 here, so the spin lasts about 2 to 4 seconds. With a
      // limit of 4 it spins for 3 seconds and then rests for 3.5, down to 0.5.
      tiredCount = Random::Range(3.0f, 5.0f);
    }
  }
}

void MushroomEnemy::Spawn() {
  // The base call returns early for a living mushroom, but the lines below still run and restart
  // its cycle.
  Enemy::Spawn();
  spinCharge = 0.0f;
  spinning = false;
  tired = false;
  if (anim) anim->SetTrigger("Idle");
  StopSpinPs();
}

void MushroomEnemy::Die() {
  Enemy::Die();
  StopSpinPs();
}

void MushroomEnemy::OnTriggerEnter(engine::Collider& other) {
  float hitDamage = 0.0f, knockback = 0.0f;
  Vector3 direction(0.0f);
  // Passing false leaves the target unset. The stun timer still sets chase afterwards, which has
  // no effect in FixedUpdate without a target.
  if (ReadWeaponHit(other, false, hitDamage, direction, knockback)) RecieveHit(hitDamage, direction, knockback);
}

void MushroomEnemy::StopSpinPs() {
  if (spinPs) spinPs->Stop();
}

REFLECT_TYPE(MushroomEnemy, Enemy) {
  using M = MushroomEnemy;
  t.field("bounciness", &M::bounciness);
  t.field("spinPs", &M::spinPs);
  t.field("limit", &M::limit);
  t.field("rotationSpeed", &M::rotationSpeed);
}
