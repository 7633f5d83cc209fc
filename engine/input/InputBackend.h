#pragma once
// Where input comes from. Once at the start of every frame the InputSystem asks its backend to
// Poll, and the backend pushes what happened since the last frame into the sink, in order. The
// app's backend reads SDL (fingers, mouse, keys, gamepad); tests and the autoplay bot use
// ScriptedInput. Hosts may also push into the InputSystem directly, as it is a sink itself.
#include <string>

#include "engine/math/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class TouchAction { Down, Move, Up, Cancel };

class InputSink {
 public:
  virtual ~InputSink() = default;
  // Positions are pixels from the bottom-left corner of the screen.
  virtual void PushTouch(int fingerId, const Vector2& position, TouchAction action) = 0;
  virtual void PushKey(KeyCode key, bool down) = 0;
  virtual void PushMouseButton(int button, bool down) = 0;  // 0 left, 1 right, 2 middle
  virtual void SetMousePosition(const Vector2& position) = 0;
  // An analog axis such as a gamepad stick ("Horizontal", "Vertical"), in -1..1; it holds
  // until set again.
  virtual void SetAxisRaw(const std::string& axis, float value) = 0;
};

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  virtual void Poll(InputSink& sink) = 0;
};

}  // namespace engine
