#pragma once
// A control that does something when clicked: the authored listeners of onClick, then the code
// listeners of onClickEvent.
#include "engine/content/EventList.h"
#include "engine/run/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  EventList onClick;
  Event<> onClickEvent;

  void OnPointerClick(PointerEventData& e) override;
  // A click from code; nothing happens while the button is inactive or not interactable.
  void Press();
};

}  // namespace engine
