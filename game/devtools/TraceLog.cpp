/*
 * Opens and closes the stack-trace panel by fading the background and scaling the panel, with the
 * object active only from opening until the closing scale ends.
 */
#include "devtools/TraceLog.h"

#include "devtools/OverlayTweens.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace Velmo {

void TraceLog::ShowTraceLog(const std::string& trace) {
  sceneObject().SetActive(true);
  if (text) text->text = trace.empty() ? kNoTrace : trace;
  if (background) FadeTo(*background, 0.6f, 0.2f);
  if (main) {
    // The callback gets its own Ref, so it does not depend on this object. Position 1 is the top,
    // where the trace begins.
    Ref<engine::ScrollRect> scroll = scrollRect;
    ScaleTo(*main, Vector3(1.0f), 0.2f).SetEase(Ease::OutBack).OnComplete([scroll] {
      if (scroll) scroll->setVerticalNormalizedPosition(1.0f);
    });
  }
}

void TraceLog::HideTraceLog() {
  if (background) FadeTo(*background, 0.0f, 0.08f);
  Ref<SceneObject> self(sceneObject());
  if (main) {
    // Deactivation waits for the scale to finish, otherwise the closing movement would not be
    // seen.
    ScaleTo(*main, Vector3(0.0f), 0.08f).OnComplete([self] {
      if (self) self->SetActive(false);
    });
  } else {
    sceneObject().SetActive(false);
  }
}

}  // namespace Velmo

REFLECT_TYPE_NAMED(Velmo::TraceLog, "TraceLog", engine::Behaviour) {
  using M = Velmo::TraceLog;
  t.field("text", &M::text);
  t.field("scrollRect", &M::scrollRect);
  t.field("main", &M::main);
  t.field("background", &M::background);
  t.method("HideTraceLog", &M::HideTraceLog);
}
