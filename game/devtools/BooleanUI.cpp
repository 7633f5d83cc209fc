/*
 * Keeps the switch's state, colour and knob position in step: Paint sets the first two, and its
 * callers place the knob. Init puts it there at once and raises no event, SetBoolean slides it,
 * and SwitchBool flips the state and notifies listeners.
 */
#include "devtools/BooleanUI.h"

#include "devtools/OverlayTweens.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
const Color kOnColor(1.0f, 0.75f, 0.35f, 1.0f);
const Color kOffColor(0.5f, 0.5f, 0.5f, 1.0f);
// Distance from the anchor: on places the knob at x = 25, off at x = -25.
constexpr float kKnobX = 25.0f;
}  // namespace

void BooleanUI::Paint(bool _bool) {
  boolState = _bool;
  if (dotColor) dotColor->color = _bool ? kOnColor : kOffColor;
}

void BooleanUI::Init(bool _bool) {
  Paint(_bool);
  if (dotPosition) dotPosition->setAnchoredPosition(Vector2(_bool ? kKnobX : -kKnobX, 0.0f));
}

void BooleanUI::SetBoolean(bool _bool) {
  Paint(_bool);
  if (dotPosition) Velmo::SlideTo(*dotPosition, Vector2(_bool ? kKnobX : -kKnobX, 0.0f), 0.1f);
}

void BooleanUI::SwitchBool() {
  // The state changes before the events go out, so a listener such as ActionsVariable reads the
  // new boolState.
  SetBoolean(!boolState);
  onSwitch.Invoke();
  onSwitchEvent.Invoke(*this);
}

REFLECT_TYPE(BooleanUI, engine::Behaviour) {
  t.field("dotPosition", &BooleanUI::dotPosition);
  t.field("dotColor", &BooleanUI::dotColor);
  t.field("onSwitch", &BooleanUI::onSwitch);
  t.field("boolState", &BooleanUI::boolState);
  t.method("SwitchBool", &BooleanUI::SwitchBool);
}
