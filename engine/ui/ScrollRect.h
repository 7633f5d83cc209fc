#pragma once
// A scroll view: dragging moves `content` inside `viewport` (the scroll view's own rectangle when
// unset) along the enabled axes. Clamped keeps the content covering the view; Elastic lets it be
// pulled past the edge with growing resistance and springs it back; Unrestricted lets it go
// anywhere. With inertia the content glides on after a flick, slowing by decelerationRate per
// second. Normalised positions run from 0 (left, bottom) to 1 (right, top).
#include "engine/core/Behaviour.h"
#include "engine/content/EventList.h"
#include "engine/run/Event.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  EventList onValueChanged;
  Event<Vector2> onValueChangedEvent;  // with the normalised position

  Vector2 velocity() const { return velocity_; }
  void setVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2(0.0f); }
  bool isDragging() const { return dragging_; }

  Vector2 normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void setNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() { return GetNormalized(0); }
  float verticalNormalizedPosition() { return GetNormalized(1); }
  void setHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
  void setVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  RectTransform* viewRect();
  void UpdateBounds();
  // How far the content must move, after moving it by `delta`, to be back within bounds.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  float GetNormalized(int axis);
  void SetNormalized(float value, int axis);
  void NotifyIfMoved();

  Vector2 velocity_{0.0f};
  bool dragging_ = false;
  Vector2 pointerStartLocal_{0.0f};
  Vector2 contentStartPosition_{0.0f};
  Vector2 prevPosition_{0.0f};
  Vector2 lastNotified_{0.0f};
  bool tracking_ = false;
  // Content and view extents in the view's local space.
  Vector2 contentMin_{0.0f}, contentMax_{0.0f}, viewMin_{0.0f}, viewMax_{0.0f};
};

}  // namespace engine
