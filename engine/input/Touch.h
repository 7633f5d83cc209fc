#pragma once
// One finger on the screen as seen during one frame.
#include "engine/math/Math.h"

namespace engine {

// Began on the first frame a finger is down, Moved or Stationary while it stays, Ended (or
// Canceled, when the system took it away) on the frame it lifts; after that it is gone.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  Vector2 position{0.0f};       // pixels from the bottom-left corner of the screen
  Vector2 deltaPosition{0.0f};  // since the previous frame
  float deltaTime = 0.0f;
  TouchPhase phase = TouchPhase::Canceled;
  int tapCount = 0;             // 1 for a first tap, 2 for a quick second tap nearby, ...
};

}  // namespace engine
