#pragma once
// What the event system tells UI components about pointers (fingers and the mouse) and focus.
// A component receives an event by implementing the handler interface alongside its base:
//
//   class DragKnob : public engine::Behaviour, public engine::IPointerDownHandler,
//                    public engine::IDragHandler { ... };
//
// Handlers are called only on active objects and enabled components.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class EventSystem;
class Graphic;

// Began/Moved/Stationary/Ended/Canceled follow a finger or a held mouse button; Hover is the
// mouse moving with no button held.
enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled, Hover };
enum class PointerButton { Left, Right, Middle };
// Editing keys for the focused input field.
enum class UiKey { Backspace, Delete, Left, Right, Home, End, Submit, Cancel, SelectAll };

struct BaseEventData {
  EventSystem* eventSystem = nullptr;
  bool used = false;
  void Use() { used = true; }
};

struct RaycastResult {
  Ref<SceneObject> gameObject;
  Ref<Graphic> graphic;
  int sortingOrder = 0;
  Vector2 screenPosition{0.0f, 0.0f};
  bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData : BaseEventData {
  int pointerId = -1;  // finger id, or -1 for the mouse
  PointerButton button = PointerButton::Left;
  Vector2 position{0.0f, 0.0f};       // screen pixels, origin lower-left
  Vector2 pressPosition{0.0f, 0.0f};  // where the pointer went down
  Vector2 delta{0.0f, 0.0f};          // movement since the last report
  Vector2 scrollDelta{0.0f, 0.0f};

  // Every raycast target under the pointer now, topmost first.
  std::vector<RaycastResult> raycastResults;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The objects the pointer is inside: the topmost hit and its ancestors, entered and not yet left.
  std::vector<Ref<SceneObject>> hovered;

  Ref<SceneObject> pointerEnter;     // topmost object under the pointer
  Ref<SceneObject> pointerPress;     // the object that took the press (and gets the release)
  Ref<SceneObject> rawPointerPress;  // the object hit when pressing
  Ref<SceneObject> pointerDrag;      // the object that takes drags of this press
  bool pressed = false;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;

  // Whether `so` is among the raycast targets under the pointer.
  bool IsUnderPointer(const SceneObject& so) const {
    for (const RaycastResult& r : raycastResults)
      if (r.gameObject.get() == &so) return true;
    return false;
  }
  bool isPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Pressed and released over the same object without dragging it away.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
// A press landed where this object could be dragged (a scroll view stops its glide).
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& e) = 0;
};
// Typed text and editing keys, sent to the selected object.
class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnKey(UiKey key) = 0;
  // Whether text is being typed in now: then the keyboard is the field's, not the game's.
  virtual bool Editing() const = 0;
};

}  // namespace engine
