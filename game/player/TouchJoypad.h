#pragma once
// One floating on-screen joystick. A pointer that goes down inside its rectangle grabs it: the
// socket jumps to the pointer, the knob follows the pointer within half the socket radius, and
// the joystick reports its direction every frame until it is let go.
#include <string>

#include "prelude.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Velmo::TouchJoypadSystem {

class TouchJoypadManager;

class TouchJoypad : public Behaviour {
 public:
  using EventHandler = Event<TouchJoypad*, Vector2>;
  using SimpleEventHandler = Event<TouchJoypad*>;

  std::string joypadName;
  bool active = false;
  Ref<engine::RectTransform> rect;
  Ref<engine::RectTransform> socket;
  Ref<engine::RectTransform> knob;
  bool visibleWhenActive = true;
  bool visibleWhenInactive = true;
  Vector2 initialPosition{0.0f, 0.0f};
  Ref<engine::Text> debugText;
  Ref<TouchJoypadManager> manager;
  float deadzone = 0.1f;
  bool resetOnRelease = true;
  bool restrictHorizontal = false;
  bool restrictVertical = false;
  bool isOn = false;

  EventHandler joypadEvent;
  SimpleEventHandler joypadStarted;
  SimpleEventHandler joypadReleased;

  // The held pointer's direction (length at most 1) after the dead zone and the axis
  // restrictions; zero while free.
  Vector2 Direction() const;

  bool Visible() const;
  void SetVisible(bool visible);
  // The area in which a pointer grabs the joystick.
  engine::RectTransform* RectArea();
  std::string DebugText() const;
  void SetDebugText(const std::string& text);

  // ---- driven by the touch manager ----
  // Called when the manager starts: free, visible as when free, remembering the socket's place.
  void Initialise(TouchJoypadManager& owner);
  // A pointer went down at `screenPoint` (pixels) inside the area.
  void Grab(const Vector2& screenPoint);
  // The holding pointer was lifted: the release events, then back to free.
  void Release();
  // Back to free without any event (the axes took over or let go, or the manager was disabled).
  void ResetSilently();
  // The knob follows the holding pointer, at most half the socket radius from where it went down.
  void PlaceKnob(const Vector2& pointInitial, const Vector2& pointCurrent);
  // Once a frame: raises joypadEvent when the direction is outside the dead zone.
  void ReportDirection();

 private:
  void BackToFree();
};

}  // namespace Velmo::TouchJoypadSystem
