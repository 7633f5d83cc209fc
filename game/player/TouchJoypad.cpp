/*
 * Moves one joystick between free and held. The manager calls Initialise first, then Grab,
 * PlaceKnob as the pointer is read, and Release or ResetSilently; both endings go through
 * BackToFree, which makes the joystick grabbable again. The deflection is not stored here:
 * Direction finds the manager's slot that names this joystick and filters its value, and
 * ReportDirection passes the result on as an event.
 */
#include "player/TouchJoypad.h"

#include <cmath>

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/TouchJoypadManager.h"

namespace Velmo::TouchJoypadSystem {

// The run-time state (active, isOn, manager, initialPosition) is not registered; Initialise, Grab
// and Release set it.
REFLECT_TYPE(TouchJoypad, Behaviour) {
  t.field("joypadName", &TouchJoypad::joypadName);
  t.field("rect", &TouchJoypad::rect);
  t.field("socket", &TouchJoypad::socket);
  t.field("knob", &TouchJoypad::knob);
  t.field("visibleWhenActive", &TouchJoypad::visibleWhenActive);
  t.field("visibleWhenInactive", &TouchJoypad::visibleWhenInactive);
  t.field("debugText", &TouchJoypad::debugText);
  t.field("deadzone", &TouchJoypad::deadzone);
  t.field("resetOnRelease", &TouchJoypad::resetOnRelease);
  t.field("restrictHorizontal", &TouchJoypad::restrictHorizontal);
  t.field("restrictVertical", &TouchJoypad::restrictVertical);
}

namespace {

constexpr float kZeroSquared = 1e-10f;

Vector2 MoveTowards(const Vector2& from, const Vector2& to, float maxDistance) {
  const Vector2 delta = to - from;
  const float distance = glm::length(delta);
  // The move from (0, 0) towards (300, 400) with a limit of 100 has length 500 and ends at (60,
  // 80). A target within the limit is returned exactly, without a division.
  if (distance <= maxDistance || distance == 0.0f) return to;
  return from + delta / distance * maxDistance;
}

}  // namespace

Vector2 TouchJoypad::Direction() const {
  if (!active || !manager) return {0.0f, 0.0f};
  const TouchJoypadManager& m = *manager;
  const TouchJoypadManager::TouchData* holder = nullptr;
  for (const auto& slot : m.touchData) {
    if (slot.joypad == this) {
      holder = &slot;
      break;
    }
  }
  if (!holder && m.mouseData.joypad == this) holder = &m.mouseData;
  if (!holder && m.controllerData.joypad == this) holder = &m.controllerData;
  if (!holder) return {0.0f, 0.0f};

  Vector2 d = holder->Direction();
  // Each axis is cut on its own: with a dead zone of 0.1, (0.9, 0.05) becomes (0.9, 0). What
  // remains is not rescaled, so values start at the dead zone rather than at zero.
  if (std::fabs(d.x) < deadzone) d.x = 0.0f;
  if (std::fabs(d.y) < deadzone) d.y = 0.0f;
  if (restrictHorizontal) d.x = 0.0f;
  if (restrictVertical) d.y = 0.0f;
  return d;
}

bool TouchJoypad::Visible() const { return socket && socket->sceneObject().activeSelf(); }

void TouchJoypad::SetVisible(bool visible) {
  if (socket) socket->sceneObject().SetActive(visible);
}

engine::RectTransform* TouchJoypad::RectArea() {
  // With no rectangle assigned, the joystick's own one is the grab area. If the object has a plain
  // transform this stays null, and the manager passes the joystick over.
  if (!rect) rect = dynamic_cast<engine::RectTransform*>(&transform());
  return rect.get();
}

std::string TouchJoypad::DebugText() const {
  if (!debugText || !debugText->sceneObject().activeInHierarchy()) return {};
  return debugText->text;
}

void TouchJoypad::SetDebugText(const std::string& text) {
  // Text sent while the label is hidden is dropped, not kept for later.
  if (!debugText || !debugText->sceneObject().activeInHierarchy()) return;
  debugText->text = text;
}

void TouchJoypad::Initialise(TouchJoypadManager& owner) {
  SetVisible(visibleWhenInactive);
  manager = &owner;
  // Has to be read before the first grab moves the socket, because BackToFree returns it to this
  // place.
  if (socket) initialPosition = socket->anchoredPosition();
}

void TouchJoypad::Grab(const Vector2& screenPoint) {
  active = true;
  SetVisible(visibleWhenActive);
  if (socket) socket->setPosition(Vector3(screenPoint, 0.0f));
  // Handlers of the start event still see isOn as false, while active is already true.
  joypadStarted.Invoke(this);
  isOn = true;
}

void TouchJoypad::Release() {
  // The zero direction goes out before the release event, and both are raised while the joystick
  // is still active and in its held position.
  if (resetOnRelease) joypadEvent.Invoke(this, Vector2(0.0f, 0.0f));
  joypadReleased.Invoke(this);
  isOn = false;
  BackToFree();
}

void TouchJoypad::ResetSilently() { BackToFree(); }

void TouchJoypad::BackToFree() {
  active = false;
  if (socket) socket->setAnchoredPosition(initialPosition);
  if (knob) knob->setLocalPosition(Vector3(0.0f));
  SetVisible(visibleWhenInactive);
}

void TouchJoypad::PlaceKnob(const Vector2& pointInitial, const Vector2& pointCurrent) {
  if (!knob || !manager) return;
  // Half the radius is also where Direction reaches length 1, so the knob stops just as the
  // deflection is full. At 2 pixels per unit that is 150 * 0.5 * 2 = 150 pixels.
  const float reach = TouchJoypadManager::joypadSocketRadius * 0.5f * manager->PixelsPerUnit();
  knob->setPosition(Vector3(MoveTowards(pointInitial, pointCurrent, reach), 0.0f));
  // The restriction is applied in local space after the knob is placed on screen, so the blocked
  // axis sits at the parent's origin.
  if (restrictHorizontal) {
    const Vector3 local = knob->localPosition();
    knob->setLocalPosition(Vector3(0.0f, local.y, 0.0f));
  }
  if (restrictVertical) {
    const Vector3 local = knob->localPosition();
    knob->setLocalPosition(Vector3(local.x, 0.0f, 0.0f));
  }
}

void TouchJoypad::ReportDirection() {
  const Vector2 d = Direction();
  if (std::fabs(d.x) <= deadzone && std::fabs(d.y) <= deadzone) return;
  // With a dead zone of 0 a minute deflection passes the test above; anything shorter than 1e-5 is
  // dropped here.
  if (glm::dot(d, d) < kZeroSquared) return;
  joypadEvent.Invoke(this, d);
}

}  // namespace Velmo::TouchJoypadSystem
