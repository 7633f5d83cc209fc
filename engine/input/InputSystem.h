#pragma once
// The input state of a World for the current frame, rebuilt first thing in every frame from
// what the backend (and anyone pushing directly) reported since the last one. Read it through
// the Input façade.
//
// Every key, mouse button and finger changes at most once per frame, so a press and release
// that arrive together are both seen: down this frame, up the next. A finger that lands
// reports Began for one frame at the point it landed; its moves and lift follow on later
// frames.
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace engine {

class World;
class ScriptedInput;

class InputSystem : public WorldSystem, public InputSink {
 public:
  static constexpr int kMouseButtons = 8;
  // Units per second the smoothed axes move towards their raw value.
  static constexpr float kAxisRate = 3.0f;
  // A second tap counts as a double tap when it lands this soon after and this near the first.
  static constexpr float kTapInterval = 0.3f;
  static constexpr float kTapLongest = 0.5f;
  static constexpr float kTapRadius = 40.0f;

  explicit InputSystem(World& world);
  ~InputSystem() override;

  int order() const override { return -1000; }  // before anything else reads input
  void BeginFrame() override;

  void SetBackend(std::unique_ptr<InputBackend> backend) { backend_ = std::move(backend); }
  InputBackend* backend() const { return backend_.get(); }
  // Installs a fresh script and returns it.
  ScriptedInput& UseScriptedInput();

  // Direct pushes take effect at the start of the next frame.
  void PushTouch(int fingerId, const Vector2& position, TouchAction action) override;
  void PushKey(KeyCode key, bool down) override;
  void PushMouseButton(int button, bool down) override;
  void SetMousePosition(const Vector2& position) override;
  void SetAxisRaw(const std::string& axis, float value) override;

  int touchCount() const { return static_cast<int>(frameTouches_.size()); }
  const std::vector<Touch>& touches() const { return frameTouches_; }
  // A default touch (fingerId -1) when i is out of range.
  const Touch& GetTouch(int i) const;

  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector3 mousePosition() const { return Vector3(mousePosition_, 0.0f); }

  bool GetKey(KeyCode key) const { return Valid(key) && keys_[Index(key)].held; }
  bool GetKeyDown(KeyCode key) const { return Valid(key) && keys_[Index(key)].down; }
  bool GetKeyUp(KeyCode key) const { return Valid(key) && keys_[Index(key)].up; }
  bool anyKey() const;
  bool anyKeyDown() const;

  // "Horizontal" and "Vertical" (arrows, WASD and any analog value set for them), "Mouse X" and
  // "Mouse Y" (mouse movement), and any other axis a backend sets. Unknown names read 0.
  float GetAxis(const std::string& axis) const;
  float GetAxisRaw(const std::string& axis) const;
  // Smoothed axes drop to 0 at once.
  void ResetInputAxes();

 private:
  using Event = InputEvent;
  struct Button {
    bool held = false, down = false, up = false, changed = false, blocked = false;
  };
  struct FingerState {
    Touch touch;
    Vector2 frameStart{0.0f};
    Vector2 landedAt{0.0f};
    float landedTime = 0.0f;
    bool blocked = false;  // later events this frame wait for the next one
  };

  static bool Valid(KeyCode k) { return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeyCodeCount; }
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }

  void StartFrame();
  // Applies one event; false when it has to wait for the next frame.
  bool Apply(const Event& e);
  bool ApplyButton(Button& b, bool down);
  bool ApplyTouch(const Event& e);
  void FinishTouches();
  void EmulateMouse();
  void UpdateAxes();
  FingerState* Finger(int fingerId);
  float KeyAxis(const std::string& axis) const;
  bool IsKnownAxis(const std::string& axis) const;

  std::unique_ptr<InputBackend> backend_;
  std::vector<Event> pending_;
  std::vector<Event> carried_;

  std::array<Button, kKeyCodeCount> keys_{};
  std::array<Button, kMouseButtons> mouse_{};
  Button emulated_;
  int emulatedFinger_ = -1;
  Vector2 mousePosition_{0.0f};
  Vector2 mouseDelta_{0.0f};
  Vector2 lastMousePosition_{0.0f};

  std::vector<FingerState> fingers_;  // in the order they landed
  std::vector<Touch> frameTouches_;
  std::set<int> ignoredFingers_;  // extra fingers while multi-touch is off
  struct Tap {
    Vector2 position{0.0f};
    float time = -1.0f;
    int count = 0;
  } lastTap_;

  std::map<std::string, float> axisRaw_;
  mutable std::map<std::string, float> axisSmoothed_;
  mutable std::set<std::string> warnedAxes_;
};

}  // namespace engine
