/*
 * Slides an error strip into view and out again. ShowError raises it with the message, HideError
 * lowers it, and ClickError lowers it and brings up the debugger on window 0.
 */
#include "devtools/ErrorNotification.h"

#include "devtools/OverlayTweens.h"
#include "devtools/VelmoDebugger.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Velmo {

void ErrorNotification::Start() {
  if (container) container->setAnchoredPosition3D(Vector3(0.0f, -80.0f, 0.0f));
}

void ErrorNotification::ShowError(const std::string& errorTxt) {
  // Window 0 is the one ClickError opens; while it is already on screen the strip stays as it is.
  if (velmoDebugger && velmoDebugger->showing && velmoDebugger->currentWindow == 0) return;
  if (text) text->text = errorTxt;
  if (container) SlideTo(*container, Vector2(0.0f, 0.0f), 0.12f);
  raised_ = true;
}

void ErrorNotification::HideError() {
  // Moves down by the strip's own height: one 80 units high ends at y = -80, the same place Start
  // puts it.
  if (container) SlideTo(*container, Vector2(0.0f, -container->rect().height), 0.12f);
  raised_ = false;
}

void ErrorNotification::ClickError() {
  HideError();
  if (!velmoDebugger) return;
  velmoDebugger->ShowDebugger();
  velmoDebugger->SetActiveWindow(0);
}

}  // namespace Velmo

REFLECT_TYPE_NAMED(Velmo::ErrorNotification, "ErrorNotification", engine::Behaviour) {
  using M = Velmo::ErrorNotification;
  t.field("velmoDebugger", &M::velmoDebugger);
  t.field("container", &M::container);
  t.field("text", &M::text);
  t.method("ClickError", &M::ClickError);
  t.method("HideError", &M::HideError);
}
