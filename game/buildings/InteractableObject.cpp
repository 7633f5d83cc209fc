/*
 * Carries what the hero's strikes need to know about a target, and limits how often its camera
 * sequence plays: ShowPickaxeForge sets a lock that Update releases.
 */
#include "buildings/InteractableObject.h"

#include "buildings/FarmableMaterial.h"
#include "buildings/ItemDrawFeel.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/reflect/Reflect.h"

void InteractableObject::Update() {
  if (once && Time::time > timer) once = false;
}

void InteractableObject::ShowPickaxeForge() {
  if (once) return;
  if (cameraFeel) cameraFeel->PlayFeedbacks();
  // The lock is taken even without a camera sequence. Called at time 40, it holds until game time
  // passes 55.
  once = true;
  timer = Time::time + kPickaxeForgeCooldown;
}

REFLECT_TYPE(InteractableObject, Behaviour) {
  t.field("interaction", &InteractableObject::interaction);
  t.field("OnHit", &InteractableObject::OnHit);
  t.field("OnHitFail", &InteractableObject::OnHitFail);
  t.field("itemDrawFeel", &InteractableObject::itemDrawFeel);
  t.field("farmableMaterial", &InteractableObject::farmableMaterial);
  t.field("cameraFeel", &InteractableObject::cameraFeel);
  t.method("ShowPickaxeForge", &InteractableObject::ShowPickaxeForge);
}
