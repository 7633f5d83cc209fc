/*
 * Keeps three flags, for pointer inside, pointer down and focus, and tints a graphic to match
 * them. Each event handler updates its flag and calls EvaluateAndTransition, which works out the
 * state afresh and starts a fade to its colour, so no state is stored that could go stale. Focus
 * is requested from the event system, and hasSelection_ becomes true only in OnSelect.
 */
#include "engine/ui/Selectable.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

REFLECT_TYPE(ColorBlock, void) {
  t.field("normalColor", &ColorBlock::normalColor);
  t.field("highlightedColor", &ColorBlock::highlightedColor);
  t.field("pressedColor", &ColorBlock::pressedColor);
  t.field("selectedColor", &ColorBlock::selectedColor);
  t.field("disabledColor", &ColorBlock::disabledColor);
  t.field("colorMultiplier", &ColorBlock::colorMultiplier);
  t.field("fadeDuration", &ColorBlock::fadeDuration);
}

REFLECT_ENUM(Selectable::Transition, {"None", 0}, {"ColorTint", 1});
REFLECT_ENUM(Selectable::SelectionState, {"Normal", 0}, {"Highlighted", 1}, {"Pressed", 2}, {"Selected", 3},
             {"Disabled", 4});

REFLECT_TYPE(Selectable, Behaviour) {
  t.field("transition", &Selectable::transition);
  t.field("colors", &Selectable::colors);
  t.field("targetGraphic", &Selectable::targetGraphic);
  // Registered through the setter, so a write by name also gives up focus and updates the tint.
  t.property<bool>("interactable", &Selectable::interactable, &Selectable::setInteractable);
  t.method("Select", &Selectable::Select);
}

void Selectable::setInteractable(bool on) {
  if (interactable_ == on) return;
  // Stored before focus is given up, so an OnDeselect that follows already finds the control
  // disabled.
  interactable_ = on;
  // A control switched off while focused gives the focus up.
  if (!on && hasSelection_)
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &sceneObject())
      es->SetSelectedGameObject(nullptr);
  EvaluateAndTransition();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(sceneObject()); }

// The order of the checks is the precedence. A focused control under the pointer shows Pressed
// while held and Selected after release; Highlighted shows only without focus.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

// With no transition or no graphic, the colour is left as it is.
void Selectable::EvaluateAndTransition() {
  if (transition != Transition::ColorTint || !targetGraphic) return;
  Color c = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  const float m = colors.colorMultiplier;
  // The multiplier scales alpha too: the default disabled alpha of 0.5 becomes 1 with a multiplier
  // of 2.
  targetGraphic->CrossFadeColor(Color(c.r * m, c.g * m, c.b * m, c.a * m), colors.fadeDuration);
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&sceneObject());
}

void Selectable::InstantClearState() {
  // All flags are cleared before the single evaluation, so no state in between is shown; the
  // result is Normal, or Disabled when interaction is off.
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  EvaluateAndTransition();
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  if (IsInteractable() && e.eventSystem) e.eventSystem->SetSelectedGameObject(&sceneObject());
  // Set even when the control is not interactable: Disabled outranks it for now, and a control
  // switched on while the button is held shows Pressed.
  pointerDown_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  // Releasing another button must not end a press of the left one.
  if (e.button != PointerButton::Left) return;
  pointerDown_ = false;
  EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  // Tracked while disabled as well, so a control switched on under the pointer can show
  // Highlighted without a new enter event.
  pointerInside_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  EvaluateAndTransition();
}

void Selectable::Awake() {
  // A graphic that was assigned is kept. If none is found either, EvaluateAndTransition does
  // nothing.
  if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() { EvaluateAndTransition(); }

// Keeps an old press, hover or focus from showing when the control is enabled again.
void Selectable::OnDisable() { InstantClearState(); }

}  // namespace engine
