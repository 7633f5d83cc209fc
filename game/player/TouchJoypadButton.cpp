/*
 * Tracks which pointer holds the button and turns the interface's pointer events into touched,
 * held and tapped events. Each handler runs the Selectable behaviour first; pressedByPointerId
 * then links the press to its later release, exit and per-frame repeats.
 */
#include "player/TouchJoypadButton.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/EventSystem.h"

namespace Velmo::TouchJoypadSystem {

REFLECT_TYPE(TouchJoypadButton, engine::Selectable) {
  t.field("buttonName", &TouchJoypadButton::buttonName);
  t.field("unpressedByMoveFinger", &TouchJoypadButton::unpressedByMoveFinger);
}

void TouchJoypadButton::OnPointerDown(engine::PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!e.IsUnderPointer(sceneObject()) || !IsInteractable()) return;
  // A second finger replaces the first as holder, so lifting the first one no longer counts.
  pressedByPointerId = e.pointerId;
  buttonTouchedEvent.Invoke(this);
}

void TouchJoypadButton::OnPointerUp(engine::PointerEventData& e) {
  Selectable::OnPointerUp(e);
  // An empty holder differs from every id, so a release after the finger slid off gives no tap.
  if (pressedByPointerId != e.pointerId) return;
  pressedByPointerId.reset();
  if (e.IsUnderPointer(sceneObject()) && IsInteractable()) buttonTappedEvent.Invoke(this);
}

void TouchJoypadButton::OnPointerExit(engine::PointerEventData& e) {
  Selectable::OnPointerExit(e);
  if (pressedByPointerId != e.pointerId || !unpressedByMoveFinger) return;
  pressedByPointerId.reset();
  InstantClearState();
}

void TouchJoypadButton::OnSelect(engine::BaseEventData& e) {
  Selectable::OnSelect(e);
  engine::EventSystem* events = e.eventSystem ? e.eventSystem : engine::EventSystem::current();
  if (events && events->currentSelectedGameObject() == &sceneObject()) events->SetSelectedGameObject(nullptr);
}

void TouchJoypadButton::Update() {
  // Losing interactability only pauses the repeats; the holder is kept, and they resume if it
  // returns.
  if (pressedByPointerId && IsInteractable()) buttonRapidFireEvent.Invoke(this);
}

}  // namespace Velmo::TouchJoypadSystem
