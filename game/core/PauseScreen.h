#pragma once
// The pause screen: Esc brings it up over whatever is showing and holds game time (physics,
// routines, tweens and delayed calls in game time all stand still); its Resume button, or Esc
// again, carries on where the game was; its Quit button ends the game once the save is written.
// It lives on an object that stays active, and shows and hides its `panel`.
#include "prelude.h"

class PauseScreen : public Behaviour {
 public:
  static inline PauseScreen* instance = nullptr;

  // What is shown while paused (the dimmed cover with the buttons).
  Ref<SceneObject> panel;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  bool paused() const { return paused_; }
  void Pause();
  void Resume();
  void Quit();

 private:
  bool paused_ = false;
  float heldTimeScale_ = 1.0f;
};
