/*
 * Publishes itself as the global instance, applies the frame and tween settings, and turns game
 * events into UIManager calls. Starting, finishing and moving on become changes to the Game,
 * Finish and Menu states. Without a uiManager these requests are dropped silently.
 */
#include "core/StateManager.h"

#include "core/UIManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"

void StateManager::Awake() {
  instance = this;
  EngineSettings();
  world().tweens().SetCapacity(kTweenCapacity);
}

void StateManager::OnDestroy() {
  // Clears the pointer only while it still names this object. If a newer manager has already woken
  // and taken over, destroying the older one leaves the newer one in place.
  if (instance == this) instance = nullptr;
}

void StateManager::EngineSettings() {
  engine::Application::vSyncCount = 0;
  engine::Application::targetFrameRate = kTargetFrameRate;
}

void StateManager::StartGame() {
  // The true is stored as UIManager's win flag, which holds until the next change of state, such
  // as FinishGame with the real outcome.
  if (uiManager) uiManager->ChangeState(StateType::Game, true, false);
}

void StateManager::FinishGame(bool _win) {
  if (uiManager) uiManager->ChangeState(StateType::Finish, _win, false);
}

void StateManager::NextLevel() {
  if (uiManager) uiManager->ChangeState(StateType::Menu, true, false);
}

void StateManager::StartTransition() {
  if (uiManager) uiManager->Transition();
}

void StateManager::EndTransition() {
  if (uiManager) uiManager->EndTransition();
}

void StateManager::SetDialogueSkipButton(bool _on) {
  if (uiManager) uiManager->SetDialogueSkipButton(_on);
}

// A static pointer outlives the object it names, so it has to be reset separately.
ENGINE_STATIC_RESET(StateManager) { StateManager::instance = nullptr; }

REFLECT_TYPE(StateManager, Behaviour) {
  t.field("uiManager", &StateManager::uiManager);
  t.method("EngineSettings", &StateManager::EngineSettings);
  t.method("StartGame", &StateManager::StartGame);
  t.method("FinishGame", &StateManager::FinishGame);
  t.method("NextLevel", &StateManager::NextLevel);
  t.method("StartTransition", &StateManager::StartTransition);
  t.method("EndTransition", &StateManager::EndTransition);
  t.method("SetDialogueSkipButton", &StateManager::SetDialogueSkipButton);
  t.staticField("instance", &StateManager::instance);
}
