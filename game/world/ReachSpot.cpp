/*
 * Turns the hero's contact into one event, then disables the trigger and lowers the plate until
 * Reset undoes both.
 */
#include "world/ReachSpot.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"

void ReachSpot::OnTriggerEnter(engine::Collider& other) {
  if (other.sceneObject().tag() != "Player") return;
  playerReached.Invoke();
  if (col) col->setEnabled(false);
  if (plate) engine::TweenLocalHeight(*plate, kSunkHeight, kSinkTime);
}

void ReachSpot::Reset() {
  if (col) col->setEnabled(true);
  if (plate) {
    // Killed first, since a sink still running would pull the plate down again after this.
    world().tweens().Kill(plate->instanceId());
    plate->transform().setLocalPosition(Vector3(0.0f));
  }
}

REFLECT_TYPE(ReachSpot, Behaviour) {
  using M = ReachSpot;
  t.field("plate", &M::plate);
  t.field("col", &M::col);
  t.method("Reset", &M::Reset);
}
