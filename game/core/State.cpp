/*
 * Gives screens their default way in and out: AnimateIn resets the widgets and then waits, while
 * AnimateOut locks a button and leaves the hiding to a delayed DesactivateState.
 */
#include "core/State.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void State::Awake() { sceneObject().SetActive(!disableOnAwake); }

void State::Initialize() {}

void State::ResetScreen() {}

Routine State::AnimateIn(float delay) {
  ResetScreen();
  co_await Wait(delay);
}

void State::AnimateOut() {
  // Locked before the delay starts, so the button can't be pressed again while the screen is still
  // visible on its way out. An empty list or an unset first entry is skipped.
  if (!btns.empty() && btns.front()) btns.front()->setInteractable(false);
  Invoke("DesactivateState", animOutTime);
}

void State::DesactivateState() { sceneObject().SetActive(false); }

REFLECT_TYPE(State, Behaviour) {
  t.field("disableOnAwake", &State::disableOnAwake);
  t.field("alphas", &State::alphas);
  t.field("rects", &State::rects);
  t.field("txts", &State::txts);
  t.field("btns", &State::btns);
  t.field("animOutTime", &State::animOutTime);
  t.method("Initialize", &State::Initialize);
  t.method("AnimateOut", &State::AnimateOut);
  t.method("DesactivateState", &State::DesactivateState);
}
