/*
 * Flips one console filter, dimming the toggle to 0.12 alpha while it is off.
 */
#include "devtools/SwitchLogVisibility.h"

#include "devtools/Console.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"

namespace Velmo {

void SwitchLogVisibility::Switch(int index) {
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
  active_ = !active_;
  if (canvasGroup) canvasGroup->alpha = active_ ? 1.0f : 0.12f;
  if (!console) return;
  // The flag decides for rows built from now on, while the call below updates those already there;
  // both are needed to keep old and new rows alike.
  if (index == 0) console->showingLogs = active_;
  if (index == 1) console->showingWarnings = active_;
  if (index == 2) console->showingErrors = active_;
  console->SwitchElementsVisibility(index, active_);
}

}  // namespace Velmo

REFLECT_TYPE_NAMED(Velmo::SwitchLogVisibility, "SwitchLogVisibility", engine::Behaviour) {
  using M = Velmo::SwitchLogVisibility;
  t.field("console", &M::console);
  t.method("Switch", &M::Switch);
}
