/*
 * Queues SDL events as engine input and hands them to a sink later. Handle translates an event,
 * converts pointer positions to pixels from the bottom-left corner and appends to queue_; Flush
 * replays the queue in order of arrival. The held keys, buttons, fingers and last stick values
 * mirror what has been queued, so that unmatched releases can be dropped and ReleaseAll can undo
 * what is still down. The controller has to be closed while SDL is still running.
 */
#include "app/SdlInput.h"

#include <algorithm>
#include <cmath>

namespace app {

using engine::KeyCode;
using engine::TouchAction;
using engine::Vector2;

namespace {
// Sticks rest a little off centre; below this they read as still.
constexpr float kDeadZone = 0.2f;

// Raw values reach from -32768 to 32767, so the clamp catches the one that lands just below -1.
// Rescaling makes the value start at 0 at the edge of the dead zone instead of jumping to 0.2: a
// raw 16384 is about 0.5 and becomes (0.5 - 0.2) / 0.8 = 0.375.
float StickValue(Sint16 raw) {
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  if (std::abs(v) < kDeadZone) return 0.0f;
  // What is left of the throw is spread over the whole range.
  return std::copysign((std::abs(v) - kDeadZone) / (1.0f - kDeadZone), v);
}

// SDL counts the middle button before the right one, the engine's ids the other way round, so the
// numbers cannot be passed through. Handle swallows events of a button that gives -1.
int MouseButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
  }
}
}  // namespace

SdlInput::SdlInput() = default;

SdlInput::~SdlInput() { CloseController(); }

// Clearing the pointer lets this be called more than once: the destructor repeats it after an
// explicit call and then finds nothing to close.
void SdlInput::CloseController() {
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  controllerId_ = -1;
}

// The ranges rely on KeyCode listing letters, digits and function keys without gaps in SDL's
// order: SDLK_c is 2 past SDLK_a and gives KeyCode::A + 2. Keys without a counterpart give None,
// which Key ignores.
KeyCode SdlInput::Translate(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    default: return KeyCode::None;
  }
}

// Fingers are looked up by device and finger together, as two touch devices may use the same
// finger id. Without create, an unknown finger gives -1.
int SdlInput::FingerSlot(SDL_TouchID touch, SDL_FingerID finger, bool create) {
  const auto key = std::make_pair(touch, finger);
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The lowest id no finger holds, as phones number their fingers.
  int id = 0;
  // The map is ordered by finger, not by slot, so the search starts over whenever the candidate
  // turns out taken. With slots 0 and 2 held, 0 is taken, 1 passes a whole round and is returned.
  for (bool taken = true; taken; ) {
    taken = false;
    for (const auto& [k, v] : fingers_)
      if (v == id) {
        taken = true;
        ++id;
        break;
      }
  }
  fingers_[key] = id;
  return id;
}

// Keyboard and d-pad both come through here and share heldKeys_, so an arrow held on both counts
// as one key.
void SdlInput::Key(KeyCode key, bool down) {
  if (key == KeyCode::None) return;
  // A release whose press the game never had (let go already, or it went to a card) is dropped.
  if (!down && !heldKeys_.count(key)) return;
  if (down) heldKeys_.insert(key);
  else heldKeys_.erase(key);
  Event e{Event::Kind::Key};
  e.id = static_cast<int>(key);
  e.down = down;
  queue_.push_back(e);
}

// Queues an axis just when its value changes. Exact comparison is enough, since the whole dead
// zone yields zero and a resting stick causes no events.
void SdlInput::Stick(float x, float y) {
  if (x != stickX_) {
    Event e{Event::Kind::Axis};
    e.axis = "Horizontal";
    e.value = x;
    queue_.push_back(e);
    stickX_ = x;
  }
  if (y != stickY_) {
    Event e{Event::Kind::Axis};
    e.axis = "Vertical";
    e.value = y;
    queue_.push_back(e);
    stickY_ = y;
  }
}

bool SdlInput::Handle(const SDL_Event& e, const PointerSpace& space) {
  // Drawable pixels per window point: 800 points over 1600 pixels give 2, so a mouse x of 100
  // becomes 200. The lower bound of 1 avoids a division by zero.
  const float sx = static_cast<float>(space.pixelWidth) / static_cast<float>(std::max(1, space.windowWidth));
  const float sy = static_cast<float>(space.pixelHeight) / static_cast<float>(std::max(1, space.windowHeight));
  // Pixels of the window to the game's screen: a point over a bar beside it counts as its edge.
  const float screenX = static_cast<float>(space.screenX);
  // With a band starting at pixel 300 and 600 wide, a point at 250 clamps to 0 and one at 500
  // becomes 200.
  const float screenWidth = static_cast<float>(space.screenWidth > 0 ? space.screenWidth : space.pixelWidth);
  auto onScreen = [&](float px, float py) {
    return Vector2(std::clamp(px - screenX, 0.0f, screenWidth), static_cast<float>(space.pixelHeight) - py);
  };
  auto mousePoint = [&](int x, int y) { return onScreen(static_cast<float>(x) * sx, static_cast<float>(y) * sy); };
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const bool down = e.type == SDL_FINGERDOWN;
      // A slot is created on touch-down alone. Fingers forgotten by ReleaseAll therefore give -1
      // for later moves and lifts, and those events are dropped.
      const int id = FingerSlot(e.tfinger.touchId, e.tfinger.fingerId, down);
      if (id < 0) return true;
      // Finger coordinates are fractions of the window, from its top-left corner.
      const Vector2 p = onScreen(std::clamp(e.tfinger.x, 0.0f, 1.0f) * static_cast<float>(space.pixelWidth),
                                 std::clamp(e.tfinger.y, 0.0f, 1.0f) * static_cast<float>(space.pixelHeight));
      Event ev{Event::Kind::Touch};
      ev.id = id;
      ev.position = p;
      ev.action = down ? TouchAction::Down : e.type == SDL_FINGERUP ? TouchAction::Up : TouchAction::Move;
      queue_.push_back(ev);
      // The slot is freed after the Up event has taken its id, so the next finger to land may get
      // the same number.
      if (e.type == SDL_FINGERUP) {
        fingers_.erase(std::make_pair(e.tfinger.touchId, e.tfinger.fingerId));
        fingerPositions_.erase(id);
      } else {
        // Kept because ReleaseAll has no SDL event to take a position from when it cancels the
        // finger.
        fingerPositions_[id] = p;
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      Event ev{Event::Kind::MousePosition};
      ev.position = mousePoint(e.motion.x, e.motion.y);
      // Only where the mouse ended up matters: a run of moves is kept as one.
      if (!queue_.empty() && queue_.back().kind == Event::Kind::MousePosition)
        queue_.back() = ev;
      else
        queue_.push_back(ev);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      const int button = MouseButton(e.button.button);
      if (button < 0) return true;
      // A release whose press the game never had (it went to a card over the game) is dropped.
      if (e.type == SDL_MOUSEBUTTONUP && !heldButtons_.count(button)) return true;
      // The position goes in ahead of the button, so the press lands where the click happened even
      // if no motion event came before it.
      Event at{Event::Kind::MousePosition};
      at.position = mousePoint(e.button.x, e.button.y);
      queue_.push_back(at);
      Event ev{Event::Kind::MouseButton};
      ev.id = button;
      ev.down = e.type == SDL_MOUSEBUTTONDOWN;
      queue_.push_back(ev);
      if (ev.down) heldButtons_.insert(button);
      else heldButtons_.erase(button);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat would otherwise queue further presses of a key that is already held.
      if (e.key.repeat) return true;
      Key(Translate(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      if (!controller_) {
        // For an added device, which is a device index; the removal, axis and button events carry
        // an instance id. The id is looked up here so those can be matched later.
        controller_ = SDL_GameControllerOpen(e.cdevice.which);
        if (controller_) controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller_ && e.cdevice.which == controllerId_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        controllerId_ = -1;
        // An unplugged controller sends no more axis events, so a stick pushed at that moment
        // would stay pushed.
        Stick(0.0f, 0.0f);
      }
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      if (!controller_ || e.caxis.which != controllerId_) return true;
      // Both axes are read from the controller's current state, so an event for either one updates
      // the pair.
      const float x = StickValue(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
      // Stick y grows downwards; the game's Vertical grows upwards.
      const float y = -StickValue(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
      Stick(x, y);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      // With no controller open, controllerId_ is -1, which matches no instance id.
      if (e.cbutton.which != controllerId_) return true;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: Key(KeyCode::UpArrow, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Key(KeyCode::DownArrow, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Key(KeyCode::LeftArrow, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Key(KeyCode::RightArrow, down); break;
        default: break;
      }
      return true;
    }
    default:
      return false;
  }
}

// Queues the releases rather than sending them, so they reach the sink with the next Flush, after
// whatever was already waiting.
void SdlInput::ReleaseAll() {
  for (const auto& [key, id] : fingers_) {
    Event ev{Event::Kind::Touch};
    ev.id = id;
    ev.position = fingerPositions_[id];
    ev.action = TouchAction::Cancel;
    queue_.push_back(ev);
  }
  fingers_.clear();
  fingerPositions_.clear();
  // Iterates over a copy because Key erases from heldKeys_, which would invalidate the loop's
  // iterator.
  const std::set<KeyCode> keys = heldKeys_;
  for (KeyCode k : keys) Key(k, false);
  for (int b : heldButtons_) {
    Event ev{Event::Kind::MouseButton};
    ev.id = b;
    ev.down = false;
    queue_.push_back(ev);
  }
  heldButtons_.clear();
  // Records 0 as the last value too, so a stick that is still pushed registers again with its next
  // axis event.
  Stick(0.0f, 0.0f);
}

// Order matters here: positions precede their button events, and releases follow their presses.
// Key ids were stored as int and are cast back.
void SdlInput::Flush(engine::InputSink& sink) {
  for (const Event& e : queue_) {
    switch (e.kind) {
      case Event::Kind::Touch: sink.PushTouch(e.id, e.position, e.action); break;
      case Event::Kind::Key: sink.PushKey(static_cast<KeyCode>(e.id), e.down); break;
      case Event::Kind::MouseButton: sink.PushMouseButton(e.id, e.down); break;
      case Event::Kind::MousePosition: sink.SetMousePosition(e.position); break;
      case Event::Kind::Axis: sink.SetAxisRaw(e.axis, e.value); break;
    }
  }
  queue_.clear();
}

}  // namespace app
