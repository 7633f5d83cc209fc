/*
 * Slides a tabbed panel in and out over the game and keeps track of which tab is open. Awake
 * decides whether the overlay runs at all; Start and each later scene load then park the panel out
 * of view. From there Update watches the keys and the two-finger swipe, and both routes end in
 * ShowDebugger or HideDebugger, which flip the shared showing flag and start the slide. The chosen
 * tab outlives hiding, because ShowDebugger applies currentWindow again.
 */
#include "devtools/VelmoDebugger.h"

#include "devtools/Actions.h"
#include "devtools/Console.h"
#include "devtools/DebuggingVariables.h"
#include "devtools/ErrorNotification.h"
#include "devtools/OverlayTweens.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/content/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Screen.h"

bool VelmoDebugger::DeveloperMode() { return MaterialManager::DeveloperMode(); }

// Outside developer mode this returns before instance and the scene handler are set, so OnDestroy
// then has nothing to undo. Otherwise window 1 is opened, which replaces the currentWindow value
// from the data if there are at least two windows.
void VelmoDebugger::Awake() {
  if (!DeveloperMode()) {
    sceneObject().SetActive(false);
    return;
  }
  instance = this;
  if (!transform().parent()) world().DontDestroyOnLoad(sceneObject());
  if (console) console->Initialize();
  canvas = GetComponent<engine::Canvas>();
  canvasScaler = GetComponent<engine::CanvasScaler>();
  SetActiveWindow(1);
  sceneLoadedHandle_ = world().sceneManager().sceneLoaded.Add(
      [this](engine::Scene& scene, engine::LoadSceneMode mode) { SceneLoaded(scene, mode); });
}

// The handler captures this, so it must be removed before the object goes. The instance test keeps
// a second overlay's destruction from clearing the pointer to another one.
void VelmoDebugger::OnDestroy() {
  if (sceneLoadedHandle_) world().sceneManager().sceneLoaded.Remove(sceneLoadedHandle_);
  sceneLoadedHandle_ = 0;
  if (instance == this) instance = nullptr;
}

void VelmoDebugger::Start() { PlaceAtStart(); }

void VelmoDebugger::SceneLoaded(engine::Scene&, engine::LoadSceneMode) { PlaceAtStart(); }

// The shown position is y = 0, so the hidden one is the panel's own height: a panel 600 high waits
// at y = 600.
float VelmoDebugger::HiddenY() const { return container ? container->rect().height : 0.0f; }

void VelmoDebugger::PlaceAtStart() {
  // A load puts the panel back above the screen, so it also counts as hidden again: the next
  // swipe down must bring it back.
  showing = false;
  if (container) {
    // A slide still running would go on moving the panel after it is placed, so it is stopped
    // first.
    world().tweens().Kill(container->sceneObject().instanceId());
    container->setAnchoredPosition3D(Vector3(0.0f, HiddenY(), 0.0f));
  }
  if (canvas) canvas->setEnabled(true);
  if (debuggingVariables) debuggingVariables->LoadData();
}

void VelmoDebugger::ShowDebugger() {
  showing = true;
  // Orientation is read at each opening; a screen turned while the panel is open takes effect the
  // next time it is shown.
  if (canvasScaler)
    canvasScaler->referenceResolution = engine::Screen::IsPortrait() ? Vector2(800.0f, 600.0f) : Vector2(2000.0f, 600.0f);
  if (container) Velmo::SlideTo(*container, Vector2(0.0f, 0.0f), kSlideTime);
  SetActiveWindow(currentWindow);
}

void VelmoDebugger::HideDebugger() {
  showing = false;
  if (container) Velmo::SlideTo(*container, Vector2(0.0f, HiddenY()), kSlideTime);
  // An edit in the overlay (the console's command line) ends with it, so the keys are the
  // game's again rather than a hidden field's.
  if (auto* events = world().FindSystem<engine::EventSystem>())
    if (engine::SceneObject* selected = events->currentSelectedGameObject())
      if (container && selected->transform().IsChildOf(*container)) events->SetSelectedGameObject(nullptr);
}

// Switches everything off before checking the index, so an index out of range leaves no window
// visible but keeps currentWindow, and the next ShowDebugger brings the last valid one back. There
// may be fewer buttons than windows.
void VelmoDebugger::SetActiveWindow(int windowIndex) {
  for (size_t i = 0; i < windows.size(); ++i) {
    if (windows[i]) windows[i]->SetActive(false);
    if (i < windowsButtons.size() && windowsButtons[i]) windowsButtons[i]->color = Color(0.5f, 0.5f, 0.5f, 1.0f);
  }
  if (windowIndex < 0 || windowIndex >= static_cast<int>(windows.size())) return;
  const auto index = static_cast<size_t>(windowIndex);
  if (windows[index]) windows[index]->SetActive(true);
  if (index < windowsButtons.size() && windowsButtons[index]) windowsButtons[index]->color = Color(1.0f, 0.7f, 0.35f, 1.0f);
  currentWindow = windowIndex;
  if (windowIndex == 0 && errorNotification) errorNotification->HideError();
}

void VelmoDebugger::RefreshDebuggableVariables() {
  if (debuggingVariables) debuggingVariables->LoadData();
}

void VelmoDebugger::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::F1) || engine::Input::GetKeyDown(engine::KeyCode::BackQuote)) {
    if (showing)
      HideDebugger();
    else
      ShowDebugger();
  }
  TrackSwipe();
}

// swipeState is 0 with no gesture, 1 while one is measured and 2 once it has toggled the panel.
// State 2 holds until a finger lands or the count stops being two, so one long swipe can't open
// and close the panel in turn.
void VelmoDebugger::TrackSwipe() {
  if (engine::Input::touchCount() != 2) {
    swipeState = 0;
    return;
  }
  const engine::Touch t1 = engine::Input::GetTouch(0);
  const engine::Touch t2 = engine::Input::GetTouch(1);
  const Vector2 p1 = t1.position;
  const Vector2 p2 = t2.position;
  // Measured in real time: a paused game (time scale 0) must not make every slow drag quick.
  const float now = Time::unscaledTime;
  // A finger landing starts a new gesture even when the last two lifted only this frame.
  if (t1.phase == engine::TouchPhase::Began || t2.phase == engine::TouchPhase::Began) swipeState = 0;
  if (swipeState == 0) {
    input1StartPos = p1;
    input2StartPos = p2;
    swipeState = 1;
    startSwipeTime = now;
  }
  if (swipeState != 1) return;
  const float height = static_cast<float>(std::max(1, engine::Screen::height));
  // Travel as a percentage of screen height, positive for downward: on a screen 1000 pixels high,
  // 160 pixels down gives 16 and passes the limit of 15. Both fingers must pass it.
  const float d1 = (input1StartPos.y - p1.y) * 100.0f / height;
  const float d2 = (input2StartPos.y - p2.y) * 100.0f / height;
  // The start time stays fixed for the whole gesture, so a drag that has taken 0.35 s or more
  // can't trigger until a new one begins.
  const bool quick = now - startSwipeTime < MAX_TIME_SWIPE;
  const auto limit = static_cast<float>(SWIPE_LENGTH_PERCENTAGE);
  if (d1 > limit && d2 > limit) {
    if (!showing && quick) {
      swipeState = 2;
      ShowDebugger();
    }
  } else if (d1 < -limit && d2 < -limit && showing && quick) {
    swipeState = 2;
    HideDebugger();
  }
}

ENGINE_STATIC_RESET(VelmoDebugger) { VelmoDebugger::instance = nullptr; }

REFLECT_TYPE(VelmoDebugger, engine::Behaviour) {
  using M = VelmoDebugger;
  t.field("container", &M::container);
  t.field("windows", &M::windows);
  t.field("windowsButtons", &M::windowsButtons);
  t.field("console", &M::console);
  t.field("action", &M::action);
  t.field("errorNotification", &M::errorNotification);
  t.field("debuggingVariables", &M::debuggingVariables);
  t.field("currentWindow", &M::currentWindow);
  t.method("ShowDebugger", &M::ShowDebugger);
  t.method("HideDebugger", &M::HideDebugger);
  t.method("SetActiveWindow", &M::SetActiveWindow);
  t.method("RefreshDebuggableVariables", &M::RefreshDebuggableVariables);
  t.staticField("instance", &M::instance);
}
