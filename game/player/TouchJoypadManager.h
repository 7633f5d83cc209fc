#pragma once
// Reads every pointer each frame (fingers, the mouse's left button, the keyboard or game
// controller axes), hands pointers to the joysticks they go down on, and has each joystick
// report its direction. One per game: it survives scene changes and a later copy destroys
// itself.
#include <string>
#include <vector>

#include "prelude.h"

namespace engine {
class Canvas;
class CanvasScaler;
}  // namespace engine

namespace Velmo::TouchJoypadSystem {

class TouchJoypad;
class TouchJoypadButton;

class TouchJoypadManager : public Behaviour {
 public:
  // Finger slots; fingers with an identifier of maxTouches or more are ignored.
  static constexpr int maxTouches = 5;
  // In reference units; full deflection is reached at half of it.
  static constexpr float joypadSocketRadius = 150.0f;

  static inline TouchJoypadManager* instance = nullptr;

  // One pointer slot: a finger, the mouse or the axes.
  struct TouchData {
    bool touching = false;
    Vector2 pointInitial{0.0f, 0.0f};  // pixels
    Vector2 pointCurrent{0.0f, 0.0f};  // pixels
    Ref<TouchJoypadManager> manager;
    Ref<TouchJoypad> joypad;

    // How far the pointer has moved since it went down, in reference units.
    Vector2 Offset() const;
    // Offset over half the socket radius, at most 1 long.
    Vector2 Direction() const;
    // Not touching, both points zero.
    void Clear();
  };

  std::vector<TouchData> touchData;
  TouchData mouseData;
  TouchData controllerData;
  std::vector<Ref<TouchJoypad>> touchJoypads;  // in priority order; the axes drive the first
  std::vector<Ref<TouchJoypadButton>> touchJoypadButtons;
  Ref<engine::Canvas> canvas;
  Ref<engine::CanvasScaler> canvasScaler;
  bool releaseOverUI = false;

  // The registered manager; when none is, the first one in the loaded scenes becomes it.
  static TouchJoypadManager* Instance();

  TouchJoypad* GetJoypad(int joypadIndex) const;
  TouchJoypad* GetJoypad(const std::string& joypadName) const;
  TouchJoypadButton* GetJoypadButton(int buttonIndex) const;
  TouchJoypadButton* GetJoypadButton(const std::string& buttonName) const;
  engine::Canvas* Canvas();
  engine::CanvasScaler* CanvasScaler();

  // Lets go of every finger and the mouse (without events) and stops reading pointers.
  void Disable();
  void Enable();

  // Pixels on screen per reference unit of the joystick canvas.
  float PixelsPerUnit();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool IsRegistered() const { return instance == this; }
  void Grab(TouchData& slot, const Vector2& screenPoint);
  void Release(TouchData& slot);
  void ReadTouches();
  void ReadMouse();
  void ReadAxes();
  float ReferenceWidth();
};

}  // namespace Velmo::TouchJoypadSystem
