#pragma once
// The one entry point to the game's flow: applies the engine settings when it is created,
// starts and ends the game, and passes transition and dialogue-button requests on to the
// screen manager.
#include "prelude.h"

class UIManager;

class StateManager : public Behaviour {
 public:
  static constexpr int kTargetFrameRate = 60;
  // Tweens alive at once at the busiest moments (fly-ins, HUD punches, bars).
  static constexpr int kTweenCapacity = 2000;

  static inline StateManager* instance = nullptr;

  Ref<UIManager> uiManager;

  void Awake() override;
  void OnDestroy() override;

  // Vertical sync off and the target frame rate.
  void EngineSettings();

  void StartGame();
  void FinishGame(bool _win);
  void NextLevel();
  // Covers the view while the hero is moved, and opens it again.
  void StartTransition();
  void EndTransition();
  void SetDialogueSkipButton(bool _on);
};
