#pragma once
// The title screen: the first press of the mouse button (or the finger the platform reports as
// one) starts the game.
#include "core/State.h"

class StateManager;

class MenuState : public State {
 public:
  Ref<StateManager> stateManager;
  // The game has been started from this screen.
  bool clicked = false;

  void Update() override;
  void AnimateOut() override;
};
