#pragma once
// The developer overlay. It waits above the top edge of the screen; a quick two-finger swipe
// down slides it in, a swipe up slides it out (on a desktop, F1 or the backquote key toggles
// it). Its windows sit behind tabs: window 0 is the log console, the others the inspectors.
// The overlay exists only in developer mode (the "developer" setting, --dev): otherwise it
// switches itself off on creation and nothing of it runs.
#include <vector>

#include "core/MaterialManager.h"
#include "prelude.h"

namespace engine {
class Canvas;
class CanvasScaler;
class Image;
class RectTransform;
class Scene;
enum class LoadSceneMode;
}  // namespace engine

namespace Velmo {
class Console;
class Actions;
class ErrorNotification;
class DebuggingVariables;
}  // namespace Velmo

class VelmoDebugger : public Behaviour {
 public:
  // The same switch as the material cheat key.
  static constexpr const char* kDeveloperSetting = MaterialManager::kDeveloperSetting;
  static constexpr int SWIPE_LENGTH_PERCENTAGE = 15;
  static constexpr float MAX_TIME_SWIPE = 0.35f;
  static constexpr float kSlideTime = 0.3f;

  static inline VelmoDebugger* instance = nullptr;

  Ref<engine::RectTransform> container;
  std::vector<Ref<SceneObject>> windows;
  std::vector<Ref<engine::Image>> windowsButtons;
  Ref<Velmo::Console> console;
  Ref<Velmo::Actions> action;
  Ref<Velmo::ErrorNotification> errorNotification;
  Ref<Velmo::DebuggingVariables> debuggingVariables;
  int currentWindow = 0;
  bool showing = false;

  static bool DeveloperMode();

  void ShowDebugger();
  void HideDebugger();
  void SetActiveWindow(int windowIndex);
  void RefreshDebuggableVariables();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Puts the panel back above the screen and reloads the variables window (at start and after
  // every scene load).
  void PlaceAtStart();
  void SceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
  void TrackSwipe();
  float HiddenY() const;

  Ref<engine::Canvas> canvas;
  Ref<engine::CanvasScaler> canvasScaler;
  int swipeState = 0;
  float startSwipeTime = 0.0f;
  Vector2 input1StartPos{0.0f};
  Vector2 input2StartPos{0.0f};
  int sceneLoadedHandle_ = 0;
};
