/*
 * Turns the first press into a single StartGame call and switches the joystick off on enabling and
 * on again when the screen animates out.
 */
#include "core/MenuState.h"

#include "core/StateManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "player/TouchJoypadManager.h"

using Velmo::TouchJoypadSystem::TouchJoypadManager;

void MenuState::OnEnable() {
  if (TouchJoypadManager* joystick = TouchJoypadManager::Instance()) joystick->Disable();
}

void MenuState::Update() {
  if (!clicked && engine::Input::GetMouseButton(0)) Play();
}

void MenuState::Play() {
  if (clicked) return;
  // Set before StartGame, so a button tap and a mouse press in the same frame cannot start the
  // game twice.
  clicked = true;
  if (StateManager* flow = stateManager ? stateManager.get() : StateManager::instance) flow->StartGame();
}

void MenuState::AnimateOut() {
  // Set ahead of the base call, so State::AnimateOut runs with this screen's time.
  animOutTime = kAnimOutTime;
  State::AnimateOut();
  // The game is on: the hero answers the joystick from now on.
  if (TouchJoypadManager* joystick = TouchJoypadManager::Instance()) joystick->Enable();
}

REFLECT_TYPE(MenuState, State) {
  t.field("stateManager", &MenuState::stateManager);
  t.field("clicked", &MenuState::clicked);
  t.method("Play", &MenuState::Play);
}
