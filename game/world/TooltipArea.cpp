/*
 * Grows and shrinks the label's globe as colliders enter and leave the volume, each change
 * replacing the tween before it.
 */
#include "world/TooltipArea.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

void TooltipArea::Start() { ScaleGlobe(0.0f, 0.0f, Ease::Linear); }

void TooltipArea::OnTriggerEnter(engine::Collider&) {
  if (active) ScaleGlobe(1.0f, kPopTime, Ease::OutBack);
}

// Not gated by active, so a globe already open still shrinks after Disable, which only clears the
// flag.
void TooltipArea::OnTriggerExit(engine::Collider&) { ScaleGlobe(0.0f, kPopTime, Ease::InBack); }

void TooltipArea::SetText(const std::string& txt) {
  if (text) text->text = txt;
}

void TooltipArea::ScaleGlobe(float to, float duration, Ease ease) {
  if (!globePivot) return;
  // Leaving in mid-growth would otherwise put two tweens to work on the same scale.
  world().tweens().Kill(globePivot->instanceId());
  if (duration <= 0.0f) {
    globePivot->transform().setLocalScale(Vector3(to));
    return;
  }
  engine::TweenLocalScale(*globePivot, Vector3(to), duration).SetEase(ease);
}

REFLECT_TYPE(TooltipArea, Behaviour) {
  t.field("globePivot", &TooltipArea::globePivot);
  t.field("text", &TooltipArea::text);
  t.field("active", &TooltipArea::active);
  t.method("Enable", &TooltipArea::Enable);
  t.method("Disable", &TooltipArea::Disable);
}
