#pragma once
// The root of a UI tree. A screen-space canvas covers the screen: its rectangle is the screen
// in canvas units (pixels divided by the scale factor of its CanvasScaler) and its world units
// are screen pixels, origin lower-left. A world-space canvas is an ordinary rectangle placed in
// the 3D world by its transform. A canvas below another canvas draws with its parent unless it
// overrides the sorting.
#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas : public Behaviour {
 public:
  // Screen-space camera canvases are drawn like overlays: no camera takes part in the UI.
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;       // higher draws on top (and is hit first)
  bool overrideSorting = false;  // a nested canvas with its own sortingOrder

  RectTransform* rectTransform() const { return RectTransform::Of(&transform()); }
  bool isRootCanvas() const;
  Canvas& rootCanvas();
  // The canvas whose sortingOrder orders this one's elements.
  Canvas& sortingCanvas();
  bool isScreenSpace() { return rootCanvas().renderMode != RenderMode::WorldSpace; }
  // Screen pixels per canvas unit, from the root canvas's scaler (1 without one).
  float scaleFactor();
  // Whether every canvas from this one up to the root is enabled: a disabled canvas hides and
  // blocks nothing below it.
  bool isShown() const;

  // A screen-space root follows the screen size and its scaler; nothing for other canvases.
  void DriveRoot();

  // The nearest canvas at or above `so`.
  static Canvas* Of(const SceneObject& so);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
 private:
  // isRootCanvas, as of these hierarchy and membership counts: parents and components change
  // seldom, and the UI system asks twice a frame for every canvas.
  mutable bool rootCached_ = false;
  mutable bool root_ = false;
  mutable uint64_t rootParents_ = 0, rootMembers_ = 0;
};

}  // namespace engine
