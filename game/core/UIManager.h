#pragma once
// The screen manager: a small state machine over the menu, game and finish screens, and the
// transition screen that covers the view during every travel.
#include <map>

#include "core/StateType.h"
#include "engine/anim/Animator.h"
#include "prelude.h"

namespace engine {
class Image;
}  // namespace engine

class MenuState;
class GameState;
class FinishState;

class UIManager : public Behaviour {
 public:
  static constexpr float kReloadDelay = 1.0f;

  // The screen the scene starts on, as reported to callers; a change of screen leaves it as is.
  StateType stateType = StateType::Menu;
  Ref<MenuState> menuState;
  Ref<GameState> gameState;
  Ref<FinishState> finishState;
  // The transition screen's animator: "Start" closes it over the view, "Open" opens it.
  Ref<engine::Animator> transitionAnim;
  Ref<engine::Image> transitionImage;
  // What entering each screen does; built at start.
  std::map<StateType, void (UIManager::*)()> stateMethods;
  // The outcome handed over with the last change of screen.
  bool win = false;
  bool escaped = false;

  void Start() override;

  void ChangeState(StateType _state, bool _win, bool _escaped);
  StateType GetCurrentState() const { return stateType; }

  void Transition();
  void EndTransition();
  // Switches the transition image off and back on one frame later, once loading has finished.
  void UpdateCanvas();
  void SetDialogueSkipButton(bool _on);

  void Menu();
  void Game();
  void Finish();
  void Pause();
  // Loads the active scene again, replacing everything that does not survive scene changes.
  void ReloadScene();

 private:
  void BuildStateMethods();
  Routine ShowTransitionImageAfter(float seconds);
};
