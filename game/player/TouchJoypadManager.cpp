/*
 * Turns fingers, the left mouse button and the input axes into slots that hold a start point, a
 * current point and at most one joystick. Update reads touches, then the mouse, then the axes, and
 * only then lets the joysticks report, so a report reflects the frame's final holder. A joystick
 * finds its deflection by searching these slots for itself, so a slot's joypad reference and the
 * joystick's active flag have to change together. Awake must have sized the slots before touches
 * are read.
 */
#include "player/TouchJoypadManager.h"

#include <algorithm>

#include "engine/content/ObjectCodecs.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Screen.h"
#include "player/TouchJoypad.h"
#include "player/TouchJoypadButton.h"

namespace Velmo::TouchJoypadSystem {

REFLECT_TYPE(TouchJoypadManager, Behaviour) {
  t.field("touchJoypads", &TouchJoypadManager::touchJoypads);
  t.field("touchJoypadButtons", &TouchJoypadManager::touchJoypadButtons);
  t.field("releaseOverUI", &TouchJoypadManager::releaseOverUI);
  t.method("Disable", &TouchJoypadManager::Disable);
  t.method("Enable", &TouchJoypadManager::Enable);
}

ENGINE_STATIC_RESET(TouchJoypadManager) { TouchJoypadManager::instance = nullptr; }

namespace {

constexpr int kMousePointer = -1;
constexpr int kLeftButton = 0;
constexpr float kShortestAxisPair = 1e-5f;
constexpr float kZeroSquared = 1e-10f;

Vector2 ClampLength(const Vector2& v, float maxLength) {
  const float length = glm::length(v);
  return length > maxLength ? v / length * maxLength : v;
}

bool PointerOverUI(int pointerId) {
  engine::EventSystem* events = engine::EventSystem::current();
  return events && events->IsPointerOverGameObject(pointerId);
}

}  // namespace

// ---- pointer slots ----

Vector2 TouchJoypadManager::TouchData::Offset() const {
  TouchJoypadManager* m = manager.get();
  // On a screen 1920 pixels wide with a reference width of 960 there are 2 pixels per unit, so 50
  // pixels of travel become 25 units.
  const float unitsPerPixel = m ? 1.0f / m->PixelsPerUnit() : 1.0f;
  return (pointCurrent - pointInitial) * unitsPerPixel;
}

Vector2 TouchJoypadManager::TouchData::Direction() const {
  // Those 25 units give 25 / 150 * 2 = 0.33. From 75 units on the length stays at 1 and only the
  // angle changes.
  return ClampLength(Offset() / joypadSocketRadius * 2.0f, 1.0f);
}

// The joypad reference is kept, so the caller can still reach the joystick to reset it, and must
// then drop the reference itself.
void TouchJoypadManager::TouchData::Clear() {
  touching = false;
  pointInitial = Vector2(0.0f);
  pointCurrent = Vector2(0.0f);
}

// ---- lookups ----

TouchJoypadManager* TouchJoypadManager::Instance() {
  // The search is repeated on each call until a manager is found.
  if (!instance) {
    if (World* w = World::Current()) instance = w->FindFirst<TouchJoypadManager>();
  }
  return instance;
}

TouchJoypad* TouchJoypadManager::GetJoypad(int joypadIndex) const {
  if (joypadIndex < 0 || joypadIndex >= static_cast<int>(touchJoypads.size())) return nullptr;
  return touchJoypads[static_cast<size_t>(joypadIndex)].get();
}

TouchJoypad* TouchJoypadManager::GetJoypad(const std::string& joypadName) const {
  // An unnamed joystick cannot be fetched by an empty name. When names repeat, the first in the
  // list wins.
  if (joypadName.empty()) return nullptr;
  for (const auto& j : touchJoypads)
    if (j && j->joypadName == joypadName) return j.get();
  return nullptr;
}

TouchJoypadButton* TouchJoypadManager::GetJoypadButton(int buttonIndex) const {
  if (buttonIndex < 0 || buttonIndex >= static_cast<int>(touchJoypadButtons.size())) return nullptr;
  return touchJoypadButtons[static_cast<size_t>(buttonIndex)].get();
}

TouchJoypadButton* TouchJoypadManager::GetJoypadButton(const std::string& buttonName) const {
  if (buttonName.empty()) return nullptr;
  for (const auto& b : touchJoypadButtons)
    if (b && b->buttonName == buttonName) return b.get();
  return nullptr;
}

engine::Canvas* TouchJoypadManager::Canvas() {
  if (!canvas) canvas = GetComponent<engine::Canvas>();
  return canvas.get();
}

engine::CanvasScaler* TouchJoypadManager::CanvasScaler() {
  if (!canvasScaler) canvasScaler = GetComponent<engine::CanvasScaler>();
  return canvasScaler.get();
}

float TouchJoypadManager::ReferenceWidth() {
  engine::CanvasScaler* scaler = CanvasScaler();
  const float reference = scaler ? scaler->referenceResolution.x : 0.0f;
  // Without a scaler the canvas is drawn at one unit per pixel.
  return reference > 0.0f ? reference : static_cast<float>(engine::Screen::width);
}

float TouchJoypadManager::PixelsPerUnit() {
  const float screenWidth = static_cast<float>(std::max(engine::Screen::width, 1));
  return screenWidth / ReferenceWidth();
}

// ---- lifecycle ----

void TouchJoypadManager::Awake() {
  // Instance() may have registered this very object before its Awake ran, so only a different
  // registered manager makes this one destroy itself.
  if (instance && instance != this) {
    world().Destroy(sceneObject());
    return;
  }
  world().DontDestroyOnLoad(sceneObject());
  instance = this;
  // Touches are read as touches only, never again as a mouse.
  engine::Input::simulateMouseWithTouches = false;

  touchData.assign(maxTouches, TouchData{});
  // Without its manager a slot would count one pixel as one unit in Offset.
  for (auto& slot : touchData) slot.manager = this;
  mouseData = TouchData{};
  mouseData.manager = this;
  controllerData = TouchData{};
  controllerData.manager = this;

  for (auto& j : touchJoypads)
    if (j) j->Initialise(*this);
}

void TouchJoypadManager::OnDestroy() {
  // A surplus copy going away must not unregister the manager in charge.
  if (instance == this) instance = nullptr;
}

void TouchJoypadManager::Disable() {
  for (auto& slot : touchData) {
    slot.Clear();
    if (TouchJoypad* j = slot.joypad.get()) j->ResetSilently();
    slot.joypad.reset();
  }
  mouseData.Clear();
  if (TouchJoypad* j = mouseData.joypad.get()) j->ResetSilently();
  mouseData.joypad.reset();
  sceneObject().SetActive(false);
}

void TouchJoypadManager::Enable() { sceneObject().SetActive(true); }

// ---- every frame ----

void TouchJoypadManager::Update() {
  // A later copy waits for its destruction without reading anything.
  if (!IsRegistered()) return;
  ReadTouches();
  ReadMouse();
  ReadAxes();
  for (auto& j : touchJoypads)
    if (j) j->ReportDirection();
}

void TouchJoypadManager::Grab(TouchData& slot, const Vector2& screenPoint) {
  for (auto& ref : touchJoypads) {
    TouchJoypad* j = ref.get();
    // List order settles overlapping areas: the first free joystick under the point wins, and one
    // already held is passed over.
    if (!j || j->active) continue;
    engine::RectTransform* area = j->RectArea();
    if (!area || !area->ContainsScreenPoint(screenPoint)) continue;
    j->Grab(slot.pointInitial);
    // Set only after the joystick's start event, so a handler that asks for Direction at that
    // moment finds no holder and gets zero.
    slot.joypad = j;
    return;
  }
}

void TouchJoypadManager::Release(TouchData& slot) {
  // Cleared before the joystick raises its events, so a handler that reads Direction already gets
  // zero.
  slot.Clear();
  if (TouchJoypad* j = slot.joypad.get()) j->Release();
  slot.joypad.reset();
}

void TouchJoypadManager::ReadTouches() {
  for (const engine::Touch& touch : engine::Input::touches()) {
    // The finger's identifier is used directly as the slot index, so both ends of the range are
    // checked.
    if (touch.fingerId < 0 || touch.fingerId >= maxTouches) continue;
    TouchData& slot = touchData[static_cast<size_t>(touch.fingerId)];
    const bool overUI = PointerOverUI(touch.fingerId);
    // Only the start of a touch can grab; a finger that slides onto a joystick later does not take
    // it.
    if (!overUI && touch.phase == engine::TouchPhase::Began) {
      slot.pointInitial = touch.position;
      Grab(slot, touch.position);
    }
    const bool ended = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
    // With releaseOverUI set this runs on each frame a finger rests over the interface. After the
    // first time the slot has no joystick, so no further events are raised.
    if (ended || (overUI && releaseOverUI)) {
      Release(slot);
      continue;
    }
    slot.pointCurrent = touch.position;
    slot.touching = true;
    if (TouchJoypad* j = slot.joypad.get()) j->PlaceKnob(slot.pointInitial, slot.pointCurrent);
  }
}

void TouchJoypadManager::ReadMouse() {
  const bool overUI = PointerOverUI(kMousePointer);
  const bool mouseRelease = overUI && releaseOverUI;
  const Vector2 mouse(engine::Input::mousePosition());
  if (!overUI && engine::Input::GetMouseButtonDown(kLeftButton)) {
    mouseData.pointInitial = mouse;
    Grab(mouseData, mouse);
  }
  if (!mouseRelease && engine::Input::GetMouseButton(kLeftButton)) {
    mouseData.pointCurrent = mouse;
    mouseData.touching = true;
    if (TouchJoypad* j = mouseData.joypad.get()) j->PlaceKnob(mouseData.pointInitial, mouseData.pointCurrent);
  }
  // Comes last, so a press and a release seen in the same frame still give a start followed by a
  // release.
  if (mouseRelease || engine::Input::GetMouseButtonUp(kLeftButton)) Release(mouseData);
}

void TouchJoypadManager::ReadAxes() {
  Vector2 pair(engine::Input::GetAxisRaw("Horizontal"), engine::Input::GetAxisRaw("Vertical"));
  const float length = glm::length(pair);
  // Any deflection counts as full: (0.5, 0) becomes (1, 0), and (1, 1) becomes about (0.71, 0.71).
  // The length test keeps a resting pair from being divided by zero.
  pair = length > kShortestAxisPair ? pair / length : Vector2(0.0f);

  if (glm::dot(pair, pair) < kZeroSquared) {
    controllerData.Clear();
    if (TouchJoypad* j = controllerData.joypad.get()) {
      // Letting go of the keys or the stick raises no release, but the hero must hear that the
      // direction went back to zero, or he would run on by himself: whatever the joystick's
      // reset-on-release says, which is about a lifted finger's knob.
      j->joypadEvent.Invoke(j, Vector2(0.0f));
      j->ResetSilently();
    }
    // Later idle frames find no joystick here, so the zero event goes out once per letting go.
    controllerData.joypad.reset();
    return;
  }

  controllerData.touching = true;
  TouchJoypad* first = GetJoypad(0);
  if (!first) return;
  // The axes take the first joystick from whichever pointer holds it, without a release.
  auto takeFrom = [first](TouchData& slot) {
    // Direction searches fingers and the mouse before the axes, so a slot still naming this
    // joystick would override them. A finger that loses it here has to go down again to get it
    // back.
    if (slot.joypad != first) return;
    slot.Clear();
    slot.joypad.reset();
  };
  for (auto& slot : touchData) takeFrom(slot);
  takeFrom(mouseData);

  controllerData.joypad = first;
  // Marks the joystick as held, so that Grab passes it over while the axes are in use.
  first->active = true;
  controllerData.pointInitial = Vector2(0.0f);
  // Builds a pointer position that reads back as the pair: at 2 pixels per unit, (1, 0) becomes
  // 300 pixels, Offset makes that 150 units, and Direction gets 2 and limits it to 1.
  controllerData.pointCurrent = pair * PixelsPerUnit() * joypadSocketRadius;
  first->SetVisible(false);
}

}  // namespace Velmo::TouchJoypadSystem
