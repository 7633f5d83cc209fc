/*
 * Toggles a station's panel as a collider tagged Player enters or leaves the trigger. The pop-up
 * effect plays on entry alone and needs both hasPopUpFeel and an assigned player; the panel opens
 * without either.
 */
#include "buildings/InfoArea.h"

#include "buildings/BuildingInfo.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"

void InfoArea::OnTriggerEnter(engine::Collider& other) {
  if (!other.sceneObject().CompareTag("Player")) return;
  if (hasPopUpFeel && popupFeed) popupFeed->PlayFeedbacks();
  if (info) info->ToggleVisual(true);
}

void InfoArea::OnTriggerExit(engine::Collider& other) {
  if (!other.sceneObject().CompareTag("Player")) return;
  if (info) info->ToggleVisual(false);
}

REFLECT_TYPE(InfoArea, Behaviour) {
  t.field("popupFeed", &InfoArea::popupFeed);
  t.field("info", &InfoArea::info);
  t.field("hasPopUpFeel", &InfoArea::hasPopUpFeel);
}
