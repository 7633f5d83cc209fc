#pragma once
// The on/off switch of a field editor: a knob that sits right (on, orange) or left (off, grey).
#include "prelude.h"

namespace engine {
class RectTransform;
class Image;
}  // namespace engine

class BooleanUI : public Behaviour {
 public:
  Ref<engine::RectTransform> dotPosition;
  Ref<engine::Image> dotColor;
  // Raised after a tap flipped the switch.
  EventList onSwitch;
  Event<BooleanUI&> onSwitchEvent;
  bool boolState = false;

  // Sets the switch at once / with a short knob slide.
  void Init(bool _bool);
  void SetBoolean(bool _bool);
  // The switch's own tap.
  void SwitchBool();

 private:
  void Paint(bool _bool);
};
