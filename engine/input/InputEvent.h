#pragma once
// One call into an InputSink, kept for later: the InputSystem queues what arrives between frames
// and ScriptedInput holds what it will play on each frame.
#include <string>

#include "engine/math/Math.h"
#include "engine/input/InputBackend.h"

namespace engine {

struct InputEvent {
  enum class Kind { Touch, Key, MouseButton, MousePosition, Axis };
  explicit InputEvent(Kind k, int i = 0, const Vector2& p = Vector2(0.0f), TouchAction a = TouchAction::Down)
      : kind(k), id(i), position(p), action(a) {}
  Kind kind;
  int id = 0;  // finger, key code or mouse button
  Vector2 position{0.0f};
  TouchAction action = TouchAction::Down;
  bool down = false;
  float value = 0.0f;
  std::string axis;
};

}  // namespace engine
