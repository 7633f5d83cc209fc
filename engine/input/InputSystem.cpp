/*
 * Turns a stream of pushed input events into a state that holds still for one frame. Pushes only
 * queue; BeginFrame clears the last frame's edges, polls the backend, applies the queue and then
 * derives touches, the emulated mouse, mouse movement and smoothed axes, in that order. An event
 * that would hide an earlier change of the same button or finger is carried over to the next
 * frame, so quick presses and taps are still seen. Queries read the finished state and do not
 * touch the queue.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Log.h"
#include "engine/run/Time.h"

namespace engine {

namespace {

// Mouse movement reads as an axis in tenths of a pixel per frame.
constexpr float kMouseAxisScale = 0.1f;

// A lifted finger stays in fingers_ for the frame that reports it; StartFrame removes it on the
// next.
bool Lifted(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

InputSystem::InputSystem(World&) {}
InputSystem::~InputSystem() = default;

// The system owns the script, so the returned reference lasts only until the backend is replaced.
ScriptedInput& InputSystem::UseScriptedInput() {
  auto script = std::make_unique<ScriptedInput>();
  ScriptedInput& s = *script;
  backend_ = std::move(script);
  return s;
}

// ---------------------------------------------------------------- pushes

void InputSystem::PushTouch(int fingerId, const Vector2& position, TouchAction action) {
  // Nothing changes until BeginFrame drains the queue, so a push in the middle of a frame cannot
  // alter what queries return.
  Event e{Event::Kind::Touch, fingerId, position, action};
  pending_.push_back(e);
}

void InputSystem::PushKey(KeyCode key, bool down) {
  Event e{Event::Kind::Key, static_cast<int>(key)};
  e.down = down;
  pending_.push_back(e);
}

void InputSystem::PushMouseButton(int button, bool down) {
  Event e{Event::Kind::MouseButton, button};
  e.down = down;
  pending_.push_back(e);
}

void InputSystem::SetMousePosition(const Vector2& position) {
  pending_.push_back(Event(Event::Kind::MousePosition, 0, position));
}

void InputSystem::SetAxisRaw(const std::string& axis, float value) {
  Event e{Event::Kind::Axis};
  e.axis = axis;
  e.value = value;
  pending_.push_back(e);
}

// ---------------------------------------------------------------- the frame

void InputSystem::BeginFrame() {
  StartFrame();
  if (backend_) backend_->Poll(*this);
  // Carried events go ahead of new ones because they are older; the other way round, a release
  // could be applied before its press.
  std::vector<Event> events = std::move(carried_);
  carried_.clear();
  events.insert(events.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
  pending_.clear();
  for (const Event& e : events)
    if (!Apply(e)) carried_.push_back(e);
  // The order matters from here on: emulation reads the finger phases and may move the mouse, the
  // delta needs the final mouse position, and the axes read keys and delta.
  FinishTouches();
  EmulateMouse();
  mouseDelta_ = mousePosition_ - lastMousePosition_;
  UpdateAxes();
}

void InputSystem::StartFrame() {
  // Only the per-frame flags are cleared; held lasts until a release is applied.
  for (Button& b : keys_) b.down = b.up = b.changed = b.blocked = false;
  for (Button& b : mouse_) b.down = b.up = b.changed = b.blocked = false;
  emulated_.down = emulated_.up = false;
  // Must come before the loop below, which would otherwise turn lifted fingers back into resting
  // ones.
  std::erase_if(fingers_, [](const FingerState& f) { return Lifted(f.touch.phase); });
  for (FingerState& f : fingers_) {
    f.frameStart = f.touch.position;
    f.touch.phase = TouchPhase::Stationary;
    f.blocked = false;
  }
  lastMousePosition_ = mousePosition_;
}

// Returns false when the event has to wait for the next frame. Events that can't be used return
// true as well, so they are dropped rather than retried forever.
bool InputSystem::Apply(const Event& e) {
  switch (e.kind) {
    case Event::Kind::Key:
      if (!Valid(static_cast<KeyCode>(e.id))) return true;
      return ApplyButton(keys_[static_cast<size_t>(e.id)], e.down);
    case Event::Kind::MouseButton:
      if (e.id < 0 || e.id >= kMouseButtons) return true;
      return ApplyButton(mouse_[static_cast<size_t>(e.id)], e.down);
    case Event::Kind::MousePosition:
      mousePosition_ = e.position;
      return true;
    case Event::Kind::Axis:
      // Storing the value also makes the axis known to IsKnownAxis from now on.
      axisRaw_[e.axis] = std::clamp(e.value, -1.0f, 1.0f);
      return true;
    case Event::Kind::Touch:
      return ApplyTouch(e);
  }
  return true;
}

// Lets one change per button through each frame. Down, up, down arriving together are reported as
// down in the first frame, up in the second and down in the third.
bool InputSystem::ApplyButton(Button& b, bool down) {
  if (b.blocked) return false;
  if (down == b.held) return true;  // a repeat: nothing changes
  if (b.changed) {
    // A second change in one frame waits, and so does everything after it.
    b.blocked = true;
    return false;
  }
  b.held = down;
  (down ? b.down : b.up) = true;
  b.changed = true;
  return true;
}

InputSystem::FingerState* InputSystem::Finger(int fingerId) {
  for (FingerState& f : fingers_)
    if (f.touch.fingerId == fingerId) return &f;
  return nullptr;
}

bool InputSystem::ApplyTouch(const Event& e) {
  const int id = e.id;
  // A finger refused at landing stays ignored until it lifts, even if multi-touch is switched on
  // meanwhile.
  if (ignoredFingers_.count(id)) {
    if (e.action == TouchAction::Up || e.action == TouchAction::Cancel) ignoredFingers_.erase(id);
    return true;
  }
  FingerState* f = Finger(id);
  // Once one event of a finger waits, its later ones wait too, which keeps them in order.
  if (f && f->blocked) return false;
  // Began is reported where the finger landed; whatever it does next shows on later frames.
  const auto wait = [&] {
    f->blocked = true;
    return false;
  };
  const float now = Time::unscaledTime;
  switch (e.action) {
    case TouchAction::Down: {
      // The old touch has to be reported as lifted and removed before a new one with the same id
      // can begin.
      if (f && Lifted(f->touch.phase)) return wait();  // the same finger id lands again
      if (f) {
        if (f->touch.phase == TouchPhase::Began) return wait();
        // A second Down for a finger already on the screen counts as a move.
        f->touch.position = e.position;
        return true;
      }
      if (!Input::multiTouchEnabled &&
          std::any_of(fingers_.begin(), fingers_.end(), [](const FingerState& s) { return !Lifted(s.touch.phase); })) {
        ignoredFingers_.insert(id);
        return true;
      }
      FingerState s;
      s.touch.fingerId = id;
      s.touch.position = e.position;
      s.touch.phase = TouchPhase::Began;
      // Time and distance are measured from where and when the last tap lifted. A landing close
      // enough in both continues the count, so the second tap of a double tap reads 2.
      const bool repeat = lastTap_.count > 0 && now - lastTap_.time <= kTapInterval &&
                          glm::distance(e.position, lastTap_.position) <= kTapRadius;
      s.touch.tapCount = repeat ? lastTap_.count + 1 : 1;
      s.frameStart = s.landedAt = e.position;
      s.landedTime = now;
      fingers_.push_back(s);
      return true;
    }
    case TouchAction::Move:
      if (!f || Lifted(f->touch.phase)) return true;
      if (f->touch.phase == TouchPhase::Began) return wait();
      f->touch.position = e.position;
      return true;
    case TouchAction::Up:
    case TouchAction::Cancel: {
      if (!f || Lifted(f->touch.phase)) return true;
      // A tap that lands and lifts within one frame shows Began now and Ended on the next frame.
      if (f->touch.phase == TouchPhase::Began) return wait();
      if (e.action == TouchAction::Cancel) {
        f->touch.phase = TouchPhase::Canceled;
        // A cancelled touch breaks the tap chain, so the next landing counts from 1.
        lastTap_ = {};
        return true;
      }
      f->touch.phase = TouchPhase::Ended;
      f->touch.position = e.position;
      // Only the landing and lifting points are compared, so a quick stroke that returns to its
      // start still counts as a tap.
      const bool tap = now - f->landedTime <= kTapLongest && glm::distance(e.position, f->landedAt) <= kTapRadius;
      lastTap_ = tap ? Tap{e.position, now, f->touch.tapCount} : Tap{};
      return true;
    }
  }
  return true;
}

// Settles phases after all events are in and rebuilds the list that queries see. Lifted fingers
// are included, with the movement of their last frame.
void InputSystem::FinishTouches() {
  frameTouches_.clear();
  for (FingerState& f : fingers_) {
    Touch& t = f.touch;
    if (t.phase == TouchPhase::Began) {
      t.deltaPosition = Vector2(0.0f);
    } else {
      // Covers the whole frame: from x 10, moves to 14 and then 19 give a delta of 9. A finger
      // that ends where it started reads as Stationary.
      t.deltaPosition = t.position - f.frameStart;
      if (!Lifted(t.phase))
        t.phase = t.deltaPosition != Vector2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    t.deltaTime = Time::unscaledDeltaTime;
    frameTouches_.push_back(t);
  }
}

// One finger holds the mouse role from landing to lifting. Fingers already resting when the role
// becomes free are not adopted; only one in its Began frame is. An id of -1 means no finger, so
// real ids must be 0 or more.
void InputSystem::EmulateMouse() {
  auto release = [&] {
    emulated_.held = false;
    emulated_.up = true;
    emulatedFinger_ = -1;
  };
  if (!Input::simulateMouseWithTouches) {
    // Switching emulation off during a touch still reports a release, so the button does not stay
    // held.
    if (emulatedFinger_ >= 0) release();
    return;
  }
  if (emulatedFinger_ >= 0) {
    const FingerState* f = Finger(emulatedFinger_);
    if (!f) {
      release();
    } else {
      // The position is taken before the release, so the button goes up where the finger lifted.
      mousePosition_ = f->touch.position;
      if (Lifted(f->touch.phase)) release();
    }
    return;
  }
  for (const FingerState& f : fingers_) {
    if (f.touch.phase != TouchPhase::Began) continue;
    emulatedFinger_ = f.touch.fingerId;
    emulated_.held = true;
    emulated_.down = true;
    mousePosition_ = f.touch.position;
    return;
  }
}

// ---------------------------------------------------------------- queries

const Touch& InputSystem::GetTouch(int i) const {
  // Shared stand-by for an index out of range. Otherwise the reference points into frameTouches_,
  // which the next BeginFrame rebuilds, so callers should copy what they keep.
  static const Touch none;
  return i >= 0 && i < touchCount() ? frameTouches_[static_cast<size_t>(i)] : none;
}

bool InputSystem::GetMouseButton(int button) const {
  if (button < 0 || button >= kMouseButtons) return false;
  return mouse_[static_cast<size_t>(button)].held || (button == 0 && emulated_.held);
}

bool InputSystem::GetMouseButtonDown(int button) const {
  if (button < 0 || button >= kMouseButtons) return false;
  return mouse_[static_cast<size_t>(button)].down || (button == 0 && emulated_.down);
}

bool InputSystem::GetMouseButtonUp(int button) const {
  if (button < 0 || button >= kMouseButtons) return false;
  return mouse_[static_cast<size_t>(button)].up || (button == 0 && emulated_.up);
}

bool InputSystem::anyKey() const {
  // Keys and real mouse buttons count here; the button emulated from touch does not.
  return std::any_of(keys_.begin(), keys_.end(), [](const Button& b) { return b.held; }) ||
         std::any_of(mouse_.begin(), mouse_.end(), [](const Button& b) { return b.held; });
}

bool InputSystem::anyKeyDown() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const Button& b) { return b.down; }) ||
         std::any_of(mouse_.begin(), mouse_.end(), [](const Button& b) { return b.down; });
}

// ---------------------------------------------------------------- axes

float InputSystem::KeyAxis(const std::string& axis) const {
  // Opposite directions cancel out: holding D and A together gives 1 - 1 = 0.
  auto held = [&](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b); };
  if (axis == "Horizontal")
    return (held(KeyCode::RightArrow, KeyCode::D) ? 1.0f : 0.0f) - (held(KeyCode::LeftArrow, KeyCode::A) ? 1.0f : 0.0f);
  if (axis == "Vertical")
    return (held(KeyCode::UpArrow, KeyCode::W) ? 1.0f : 0.0f) - (held(KeyCode::DownArrow, KeyCode::S) ? 1.0f : 0.0f);
  return 0.0f;
}

bool InputSystem::IsKnownAxis(const std::string& axis) const {
  if (axis == "Horizontal" || axis == "Vertical" || axis == "Mouse X" || axis == "Mouse Y") return true;
  if (axisRaw_.count(axis)) return true;
  // The insert succeeds only the first time a name is seen, which limits the warning to once per
  // axis.
  if (warnedAxes_.insert(axis).second) Log::Warning("Input axis '" + axis + "' is not set up; it reads 0");
  return false;
}

float InputSystem::GetAxisRaw(const std::string& axis) const {
  if (!IsKnownAxis(axis)) return 0.0f;
  if (axis == "Mouse X") return mouseDelta_.x * kMouseAxisScale;
  if (axis == "Mouse Y") return mouseDelta_.y * kMouseAxisScale;
  // With no key held a stick at 0.4 gives 0.4; a held key gives a full 1 or -1 and also wins a
  // tie.
  const float keys = KeyAxis(axis);
  const auto it = axisRaw_.find(axis);
  const float analog = it == axisRaw_.end() ? 0.0f : it->second;
  // Keys and a stick on the same axis: the one pushed further wins.
  return std::abs(keys) >= std::abs(analog) ? keys : analog;
}

float InputSystem::GetAxis(const std::string& axis) const {
  // Mouse axes are already movement per frame, so they skip the smoothing.
  if (axis == "Mouse X" || axis == "Mouse Y") return GetAxisRaw(axis);
  if (!IsKnownAxis(axis)) return 0.0f;
  const auto it = axisSmoothed_.find(axis);
  return it == axisSmoothed_.end() ? 0.0f : it->second;
}

void InputSystem::UpdateAxes() {
  // Unscaled time keeps the axes moving while the game's time scale is 0.
  const float step = kAxisRate * Time::unscaledDeltaTime;
  auto update = [&](const std::string& axis) {
    const float raw = GetAxisRaw(axis);
    float& v = axisSmoothed_[axis];
    // Turning to the other side starts from 0 rather than gliding back through it.
    if (raw != 0.0f && v != 0.0f && (raw > 0.0f) != (v > 0.0f)) v = 0.0f;
    // With a step of 0.05, a value of 0.8 and raw -1, the value drops to 0 and ends the frame at
    // -0.05.
    v = math::MoveTowards(v, raw, step);
  };
  // These two are updated even without an analog value, because keys alone can drive them. The
  // loop below skips them so they don't advance twice in a frame.
  update("Horizontal");
  update("Vertical");
  for (const auto& [axis, value] : axisRaw_)
    if (axis != "Horizontal" && axis != "Vertical") update(axis);
}

void InputSystem::ResetInputAxes() {
  // Only the smoothed values are cleared. A key still held makes its axis climb again from 0 on
  // the next frame, and GetAxisRaw is unaffected.
  for (auto& [axis, value] : axisSmoothed_) value = 0.0f;
}

}  // namespace engine
