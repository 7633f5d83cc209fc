/*
 * Looks up a requested state in a map of member functions and calls the handler found there. Game
 * and Finish send one screen out and bring the next one in, Menu covers the view and reloads the
 * scene, and Pause does nothing. Transition and EndTransition only fire animator triggers, so the
 * covering itself plays out in the animator.
 */
#include "core/UIManager.h"

#include "core/FinishState.h"
#include "core/GameState.h"
#include "core/MenuState.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/content/SceneManager.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"

void UIManager::Start() { BuildStateMethods(); }

void UIManager::BuildStateMethods() {
  stateMethods = {{StateType::Menu, &UIManager::Menu},
                  {StateType::Game, &UIManager::Game},
                  {StateType::Finish, &UIManager::Finish},
                  {StateType::Pause, &UIManager::Pause}};
}

void UIManager::ChangeState(StateType _state, bool _win, bool /*_escaped*/) {
  // Stored before the handler runs, so whatever the handler starts can already read the new
  // outcome.
  win = _win;
  // A change asked for before this manager's start still finds its screen.
  if (stateMethods.empty()) BuildStateMethods();
  auto it = stateMethods.find(_state);
  // A state missing from the map is ignored, although win has been updated by then.
  if (it != stateMethods.end()) (this->*(it->second))();
}

void UIManager::Menu() {
  Transition();
  // The reload comes a second after the cover trigger, which gives the transition time to close
  // over the view first.
  Invoke("ReloadScene", kReloadDelay);
}

void UIManager::Game() {
  if (menuState) menuState->AnimateOut();
  // No entry delay: the game screen comes in while the menu is still on its way out.
  if (gameState) StartRoutine(gameState->AnimateIn(0.0f));
}

void UIManager::Finish() {
  // The finish screen's delay comes from the game screen, so without one neither step happens.
  if (!gameState) return;
  gameState->AnimateOut();
  // The game screen's exit time is handed over as the entry delay. With an animOutTime of 0.3 the
  // finish screen is asked to wait 0.3 s, about when the game screen is hidden.
  if (finishState) StartRoutine(finishState->AnimateIn(gameState->animOutTime));
}

void UIManager::Pause() {}

void UIManager::ReloadScene() {
  if (engine::Scene* active = world().activeScene())
    world().sceneManager().LoadSceneAsync(active->name(), engine::LoadSceneMode::Single);
}

void UIManager::Transition() {
  if (transitionAnim) transitionAnim->SetTrigger("Start");
}

void UIManager::EndTransition() {
  if (transitionAnim) transitionAnim->SetTrigger("Open");
}

void UIManager::UpdateCanvas() {
  if (!transitionImage) return;
  transitionImage->setEnabled(false);
  StartRoutine(ShowTransitionImageAfter(Time::deltaTime));
}

// A wait of this frame's length ends in the next frame, so the image misses exactly one frame.
Routine UIManager::ShowTransitionImageAfter(float seconds) {
  co_await Wait(seconds);
  // Tested again because the image may have been destroyed during the wait.
  if (transitionImage) transitionImage->setEnabled(true);
}

void UIManager::SetDialogueSkipButton(bool _on) {
  if (gameState) gameState->SetDialogueSkipButton(_on);
}

REFLECT_TYPE(UIManager, Behaviour) {
  t.field("stateType", &UIManager::stateType);
  t.field("menuState", &UIManager::menuState);
  t.field("gameState", &UIManager::gameState);
  t.field("finishState", &UIManager::finishState);
  t.field("transitionAnim", &UIManager::transitionAnim);
  t.field("transitionImage", &UIManager::transitionImage);
  t.field("win", &UIManager::win);
  t.field("escaped", &UIManager::escaped);
  t.method("Transition", &UIManager::Transition);
  t.method("EndTransition", &UIManager::EndTransition);
  t.method("UpdateCanvas", &UIManager::UpdateCanvas);
  t.method("SetDialogueSkipButton", &UIManager::SetDialogueSkipButton);
  t.method("Menu", &UIManager::Menu);
  t.method("Game", &UIManager::Game);
  t.method("Finish", &UIManager::Finish);
  t.method("Pause", &UIManager::Pause);
  t.method("ReloadScene", &UIManager::ReloadScene);
}
