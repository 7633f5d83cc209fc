/*
 * Forwards static input queries to the InputSystem of the current World. Each query looks the
 * system up again and falls back to a neutral value when there is none: zero, false or an empty
 * result. The only state kept here is the pair of touch switches, which Reset returns to their
 * defaults.
 */
#include "engine/input/Input.h"

#include "engine/core/ResetList.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

// The switches are statics and outlive a World, so without this hook one run's settings would
// carry into the next.
ENGINE_STATIC_RESET(Input) { Input::Reset(); }

// These values must match the initialisers in the header.
void Input::Reset() {
  simulateMouseWithTouches = true;
  multiTouchEnabled = true;
}

// Nothing is cached, so a change of the current World takes effect on the next query.
InputSystem* Input::System() {
  World* w = World::Current();
  return w ? w->FindSystem<InputSystem>() : nullptr;
}

int Input::touchCount() {
  InputSystem* s = System();
  return s ? s->touchCount() : 0;
}

Touch Input::GetTouch(int index) {
  InputSystem* s = System();
  // A default Touch stands for no finger; callers that need to tell the difference check
  // touchCount first.
  return s ? s->GetTouch(index) : Touch{};
}

std::vector<Touch> Input::touches() {
  InputSystem* s = System();
  return s ? s->touches() : std::vector<Touch>{};
}

bool Input::GetMouseButton(int button) {
  InputSystem* s = System();
  return s && s->GetMouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
  InputSystem* s = System();
  return s && s->GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
  InputSystem* s = System();
  return s && s->GetMouseButtonUp(button);
}

Vector3 Input::mousePosition() {
  InputSystem* s = System();
  return s ? s->mousePosition() : Vector3(0.0f);
}

bool Input::GetKey(KeyCode key) {
  InputSystem* s = System();
  return s && s->GetKey(key);
}

bool Input::GetKeyDown(KeyCode key) {
  InputSystem* s = System();
  return s && s->GetKeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
  InputSystem* s = System();
  return s && s->GetKeyUp(key);
}

bool Input::anyKey() {
  InputSystem* s = System();
  return s && s->anyKey();
}

bool Input::anyKeyDown() {
  InputSystem* s = System();
  return s && s->anyKeyDown();
}

float Input::GetAxis(const std::string& axis) {
  InputSystem* s = System();
  return s ? s->GetAxis(axis) : 0.0f;
}

float Input::GetAxisRaw(const std::string& axis) {
  InputSystem* s = System();
  return s ? s->GetAxisRaw(axis) : 0.0f;
}

void Input::ResetInputAxes() {
  if (InputSystem* s = System()) s->ResetInputAxes();
}

}  // namespace engine
