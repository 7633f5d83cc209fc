#pragma once
// The title screen. A tap on its Play button (bound to Play in the scene data) or the first press
// of the mouse button starts the game, once. While it is up the joystick, and the keys and stick
// that drive it, are held off, so the hero stands still until the game starts.
#include "core/State.h"

class StateManager;

class MenuState : public State {
 public:
  Ref<StateManager> stateManager;
  // The game has been started from this screen.
  bool clicked = false;

  void OnEnable() override;
  void Update() override;
  void AnimateOut() override;

  // Starts the game unless this screen already has.
  void Play();
};
