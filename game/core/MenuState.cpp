#include "core/MenuState.h"

#include "core/StateManager.h"
#include "engine/input/Input.h"

void MenuState::Update() {
  if (clicked || !engine::Input::GetMouseButton(0)) return;
  clicked = true;
  if (StateManager* flow = stateManager ? stateManager.get() : StateManager::instance) flow->StartGame();
}

void MenuState::AnimateOut() {
  animOutTime = kAnimOutTime;
  State::AnimateOut();
}

REFLECT_TYPE(MenuState, State) {
  t.field("stateManager", &MenuState::stateManager);
  t.field("clicked", &MenuState::clicked);
}
