/*
 * Passes trigger contacts on to the scene's event lists, reacting only to objects tagged "Player";
 * it keeps no count, so each entering or leaving collider with that tag fires its list.
 */
#include "enemies/TrapTrigger.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/physics/Collider.h"

void TrapTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.sceneObject().tag() == "Player") onPlayerEnter.Invoke();
}

void TrapTrigger::OnTriggerExit(engine::Collider& other) {
  if (other.sceneObject().tag() == "Player") onPlayerExit.Invoke();
}

REFLECT_TYPE(TrapTrigger, Behaviour) {
  t.field("onPlayerEnter", &TrapTrigger::onPlayerEnter);
  t.field("onPlayerExit", &TrapTrigger::onPlayerExit);
}
