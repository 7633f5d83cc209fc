/*
 * Spins a bar by setting its body's angular velocity each physics step, and animates it in and out
 * of the floor. Activate hands the request to Trap and starts the matching animation, while the
 * spin and the collider follow the active flag through FixedUpdate.
 */
#include "enemies/Pendorch.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/core/TransformTweens.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/run/TweenRunner.h"

void Pendorch::Start() {
  // Hidden in the floor whatever the scene says: only a switch raises it.
  if (rotatorObj) rotatorObj->transform().setLocalScale(Vector3(0.0f));
  if (baseObj) baseObj->transform().setLocalPosition(Vector3(0.0f, kSunkHeight, 0.0f));
}

void Pendorch::FixedUpdate() { Move(active); }

void Pendorch::Move(bool on) {
  if (rotatorRb) rotatorRb->setAngularVelocity(on ? Vector3(0.0f, -speed, 0.0f) : Vector3(0.0f));
  if (col) col->setEnabled(on);
}

void Pendorch::Activate(bool on) {
  Trap::Activate(on);
  // Compared with `active` as it is now: a request still waiting out the delay does not count.
  if (on == active || !rotatorObj || !baseObj) return;
  // Stops an animation still under way, so a quick switch back does not leave two tweens pulling
  // on the same object.
  world().tweens().Kill(rotatorObj->instanceId());
  world().tweens().Kill(baseObj->instanceId());
  if (on)
    Rise();
  else
    Sink();
}

// The base rises from -0.9 to 0 in half a second, and only then does the bar grow, for one second
// in all.
void Pendorch::Rise() {
  rotatorObj->transform().setLocalScale(Vector3(0.0f));
  baseObj->transform().setLocalPosition(Vector3(0.0f, kSunkHeight, 0.0f));
  Ref<SceneObject> bar = rotatorObj;
  engine::TweenLocalHeight(*baseObj, 0.0f, kShowTime).SetEase(Ease::OutBack).OnComplete([bar] {
    if (bar) engine::TweenLocalScale(*bar, Vector3(1.0f), kShowTime).SetEase(Ease::OutBack);
  });
}

// The reverse order: the bar shrinks away first, so the base sinks without it.
void Pendorch::Sink() {
  rotatorObj->transform().setLocalScale(Vector3(1.0f));
  baseObj->transform().setLocalPosition(Vector3(0.0f));
  Ref<SceneObject> base = baseObj;
  engine::TweenLocalScale(*rotatorObj, Vector3(0.0f), kShowTime).SetEase(Ease::InBack).OnComplete([base] {
    if (base) engine::TweenLocalHeight(*base, kSunkHeight, kShowTime).SetEase(Ease::OutBack);
  });
}

REFLECT_TYPE(Pendorch, Trap) {
  using M = Pendorch;
  t.field("speed", &M::speed);
  t.field("rotatorRb", &M::rotatorRb);
  t.field("col", &M::col);
  t.field("rotatorObj", &M::rotatorObj);
  t.field("baseObj", &M::baseObj);
}
