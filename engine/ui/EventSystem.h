#pragma once
// Routes pointers to UI components. Each frame the pointer feed (the input module's touches and
// mouse) reports every pointer through ProcessPointer; the event system hit-tests the
// screen-space canvases and sends down, up, click, enter, exit and drag events to the handler
// interfaces of PointerEvents.h. It also keeps the current selection (focus) and answers
// whether a pointer is over the UI, so touch controls can ignore fingers that landed on a button.
//
// Routing rules:
// - down goes to the first object, from the topmost hit upwards, that handles it (or failing
//   that, handles clicks); that object gets the up wherever the pointer is released;
// - click follows up when the release happens over the same object and no drag took the press;
// - enter and exit follow the topmost hit and its ancestors; a finger leaves everything when it
//   lifts, the mouse keeps hovering;
// - a drag starts once the pointer has moved pixelDragThreshold from where it went down.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class World;
class SceneObject;

class EventSystem : public WorldSystem {
 public:
  // After the input module (which fills the touches and mouse it feeds from) and the UI system.
  static constexpr int kOrder = 100;

  explicit EventSystem(World& world) : world_(world) {}
  // The event system of the current World, created on first use; null outside any World.
  static EventSystem* current();

  int order() const override { return kOrder; }
  void BeginFrame() override;
  void OnWorldTeardown() override;

  float pixelDragThreshold = 10.0f;

  // Called at the start of every frame to report the pointers (the input module installs it).
  using PointerFeed = std::function<void(EventSystem&)>;
  // Without a feed the event system reads the engine's Input: every touch, and the mouse as
  // pointer -1 while no finger is down.
  void SetPointerFeed(PointerFeed feed) { feed_ = std::move(feed); }
  void FeedFromInput();

  // One pointer report. Fingers use their finger id (0 and up), the mouse -1.
  void ProcessPointer(int pointerId, Vector2 position, PointerPhase phase, PointerButton button = PointerButton::Left);

  // The raycast targets of screen-space canvases under a screen point, topmost first: higher
  // canvas sortingOrder first, then later in the hierarchy first. Graphics with raycastTarget off,
  // below a CanvasGroup that does not block raycasts, or clipped away by a mask are skipped.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
  // Whether the pointer was over a UI object when last reported; -1 is the mouse.
  bool IsPointerOverGameObject(int pointerId = -1) const;

  SceneObject* currentSelectedGameObject() const { return selected_.get(); }
  // Sends deselect to the old selection and select to the new one. A selection change asked
  // for while one is under way (a control that refuses focus in its OnSelect) happens right
  // after it.
  void SetSelectedGameObject(SceneObject* so);

  // Keyboard input for the selected object (an input field being edited).
  void ProcessTextInput(const std::string& utf8);
  void ProcessKey(UiKey key);

 private:
  void Press(PointerEventData& d, SceneObject* over);
  void Release(PointerEventData& d, SceneObject* over, bool allowClick);
  void Drag(PointerEventData& d);
  void EnterAndExit(PointerEventData& d, SceneObject* newEnter);
  void DeselectIfSelectionChanged(SceneObject* over);
  void Raycast(PointerEventData& d, Vector2 position);

  World& world_;
  PointerFeed feed_;
  Vector2 lastMouse_{0, 0};
  std::map<int, PointerEventData> pointers_;
  Ref<SceneObject> selected_;
  bool selecting_ = false;
  bool selectionQueued_ = false;
  Ref<SceneObject> queuedSelection_;
};

}  // namespace engine
