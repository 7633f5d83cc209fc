#pragma once
// Game code's view of input: Input::GetKeyDown(KeyCode::Space), Input::GetTouch(0),
// Input::GetAxis("Horizontal"). It reads the current World's InputSystem; with none (or before
// the host has set one up) everything reads as untouched.
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class InputSystem;

class Input {
 public:
  // When on, the first finger to land also acts as the left mouse button and moves the mouse
  // position until it lifts.
  static inline bool simulateMouseWithTouches = true;
  // When off, only one finger is tracked at a time; others are ignored until they lift.
  static inline bool multiTouchEnabled = true;

  static int touchCount();
  static Touch GetTouch(int index);
  static std::vector<Touch> touches();

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  static float GetAxis(const std::string& axis);
  static float GetAxisRaw(const std::string& axis);
  static void ResetInputAxes();

  static void Reset();

 private:
  // Looked up, never created here: the host sets the system up before the first frame.
  static InputSystem* System();
};

}  // namespace engine
