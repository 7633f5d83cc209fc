#pragma once
// Keeps a masking rectangle on a joystick socket that jumps around the screen.
#include "prelude.h"

namespace engine {
class RectTransform;
}

namespace Velmo::TouchJoypadSystem {

class JoypadMask : public Behaviour {
 public:
  Ref<engine::RectTransform> socketRect;
  Ref<engine::RectTransform> rect;
  Vector2 pos{0.0f, 0.0f};

  void Awake() override;
  void Update() override;
};

}  // namespace Velmo::TouchJoypadSystem
