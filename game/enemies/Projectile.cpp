/*
 * Cycles a reusable missile between parked and flying, with `inUse` telling its owner which. Shoot
 * detaches and launches it; a contact or the timer leads to Hit, which plays the burst and calls
 * Reset to park it again.
 */
#include "enemies/Projectile.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"

void Projectile::Start() { initialRotation = transform().eulerAngles(); }

void Projectile::Shoot(Vector3 direction, float speed, bool autoDestroyOnDelay, float destroyDelay) {
  if (rb) rb->isKinematic = false;
  // Detached so that it does not move with its shooter in flight.
  transform().SetParent(nullptr);
  if (shootPoint) transform().setPosition(shootPoint->position());
  sceneObject().SetActive(true);
  if (idlePs) idlePs->Play();
  // As an impulse, the launch speed depends on mass: a unit direction and a speed of 10 give a
  // body of mass 2 a velocity of 5.
  if (rb) rb->AddForce(direction * speed, engine::ForceMode::Impulse);
  inUse = true;
  if (autoDestroyOnDelay) Invoke("Hit", destroyDelay);
}

void Projectile::OnTriggerEnter(engine::Collider& other) {
  const std::string& tag = other.sceneObject().tag();
  if (tag == "Player" || tag == "ProjectileLimit") Hit();
}

void Projectile::Hit() {
  // Drops a pending timed burst, which would otherwise cut short the next flight after an early
  // contact.
  CancelInvoke("Hit");
  if (explodePs) {
    // The burst effect moves out to the missile's own parent, because Reset deactivates the
    // missile and would hide the effect with it.
    explodePs->transform().SetParent(transform().parent());
    explodePs->transform().setPosition(transform().position());
    explodePs->Play();
  }
  if (idlePs) idlePs->Stop();
  Reset();
}

void Projectile::Reset() {
  if (rb) {
    rb->isKinematic = true;
    rb->setVelocity(Vector3(0.0f));
  }
  transform().SetParent(parentPivot.get());
  if (shootPoint) transform().setPosition(shootPoint->position());
  transform().setEulerAngles(initialRotation);
  sceneObject().SetActive(false);
  inUse = false;
}

REFLECT_TYPE(Projectile, Behaviour) {
  using M = Projectile;
  t.field("rb", &M::rb);
  t.field("parentPivot", &M::parentPivot);
  t.field("shootPoint", &M::shootPoint);
  t.field("idlePs", &M::idlePs);
  t.field("explodePs", &M::explodePs);
  t.method("Hit", &M::Hit);
  t.method("Reset", &M::Reset);
}
