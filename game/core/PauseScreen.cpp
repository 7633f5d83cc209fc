/*
 * Switches between running and paused by setting the global time scale to 0 and later restoring
 * the value it had before.
 */
#include "core/PauseScreen.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"

void PauseScreen::Awake() {
  instance = this;
  if (panel) panel->SetActive(false);
}

void PauseScreen::OnDestroy() {
  // The time scale is global, so without this a screen destroyed while paused would leave the game
  // frozen.
  if (paused_) Resume();
  if (instance == this) instance = nullptr;
}

void PauseScreen::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  if (paused_)
    Resume();
  else
    Pause();
}

void PauseScreen::Pause() {
  // A second Pause would store 0 as the held scale, and Resume could then never restart time. A
  // game at 0.5 returns to 0.5.
  if (paused_) return;
  paused_ = true;
  heldTimeScale_ = Time::timeScale;
  Time::timeScale = 0.0f;
  if (panel) panel->SetActive(true);
}

void PauseScreen::Resume() {
  if (!paused_) return;
  paused_ = false;
  Time::timeScale = heldTimeScale_;
  if (panel) panel->SetActive(false);
}

void PauseScreen::Quit() { engine::Application::Quit(); }

ENGINE_STATIC_RESET(PauseScreen) { PauseScreen::instance = nullptr; }

REFLECT_TYPE(PauseScreen, Behaviour) {
  t.field("panel", &PauseScreen::panel);
  t.method("Pause", &PauseScreen::Pause);
  t.method("Resume", &PauseScreen::Resume);
  t.method("Quit", &PauseScreen::Quit);
}
