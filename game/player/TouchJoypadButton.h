#pragma once
// An on-screen button: raises an event when pressed, one every frame while held, and one when
// released over itself. It never keeps the focus.
#include <optional>
#include <string>

#include "engine/ui/Selectable.h"
#include "prelude.h"

namespace Velmo::TouchJoypadSystem {

class TouchJoypadButton : public engine::Selectable {
 public:
  using EventHandler = Event<TouchJoypadButton*>;

  EventHandler buttonTappedEvent;
  EventHandler buttonTouchedEvent;
  EventHandler buttonRapidFireEvent;
  std::string buttonName;
  std::optional<int> pressedByPointerId;
  // A finger that slides off lets go of the button without a tap.
  bool unpressedByMoveFinger = false;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  void OnSelect(engine::BaseEventData& e) override;
  void Update() override;
};

}  // namespace Velmo::TouchJoypadSystem
