/*
 * Turns left clicks and calls from code into listener calls. Both go through Press, the one place
 * that checks whether the button may act.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/Reflect.h"

namespace engine {

REFLECT_TYPE(Button, Selectable) {
  t.field("onClick", &Button::onClick);
  t.method("Press", &Button::Press);
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  Press();
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
  onClickEvent.Invoke();
}

}  // namespace engine
