/*
 * Activation frees the sword from its parent, Work then spins and places it on each call, and
 * deactivation hides it under playerParent again; all three do nothing until unlocked is set.
 */
#include "player/SpinningSword.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"
#include "player/SpellUnlock.h"

void SpinningSword::Unlock() {
  unlocked = true;
  spell::StoreOwned(kKey);
}

void SpinningSword::ActivateSpinningSword() {
  if (!unlocked) return;
  if (sword) {
    SceneObject& object = sword->sceneObject();
    if (!object.activeSelf()) object.SetActive(true);
    // Detached, so the hero's own turning is not added to the spin Work sets.
    object.transform().SetParent(nullptr);
  }
  active = true;
}

void SpinningSword::DeactivateSpinningSword() {
  if (!unlocked) return;
  // Cleared before the sword check, so the flag drops even when there is no sword.
  active = false;
  if (!sword) return;
  sword->setAngularVelocity(Vector3(0.0f));
  SceneObject& object = sword->sceneObject();
  if (object.activeSelf()) object.SetActive(false);
  object.transform().SetParent(playerParent);
}

void SpinningSword::Work(Vector3 position) {
  if (!unlocked || !active || !sword) return;
  // About 1.6 turns a second, set anew on each call so a collision cannot slow it for long.
  sword->setAngularVelocity(Vector3(0.0f, kSpinSpeed, 0.0f));
  sword->setPosition(position);
}

REFLECT_TYPE(SpinningSword, void) {
  t.field("active", &SpinningSword::active);
  t.field("unlocked", &SpinningSword::unlocked);
  t.field("sword", &SpinningSword::sword);
}
