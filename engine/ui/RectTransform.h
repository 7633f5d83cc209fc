#pragma once
// The transform of a UI element: a rectangle placed inside its parent's rectangle by anchors,
// a pivot, an anchored position and a size delta.
//
// Geometry, in the element's local space (origin at its pivot):
//   size        = parentSize * (anchorMax - anchorMin) + sizeDelta
//   rect()      = {-pivot * size, size}
//   anchorRef   = parentRect.min + parentRect.size * (anchorMin + (anchorMax - anchorMin) * pivot)
//   localPosition.xy = anchorRef + anchoredPosition
// A rectangle whose parent is not a RectTransform measures itself against an empty parent, so
// its localPosition.xy is its anchoredPosition and its size its sizeDelta.
//
// The anchored position is the element's real state: when a parent's rectangle changes, the
// children keep their anchored positions and their localPosition follows. Code may still move
// an element through the Transform interface (position, localPosition, SetParent keeping the
// world pose); the move is taken over into the anchored position the next time the rectangle
// is used.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/math/Rect.h"
#include "engine/core/Transform.h"

namespace engine {

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform : public Transform {
 public:
  RectTransform() = default;

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  void setAnchorMin(Vector2 v);
  void setAnchorMax(Vector2 v);
  void setPivot(Vector2 v);
  void setSizeDelta(Vector2 v);
  void setAnchoredPosition(Vector2 v);
  void setAnchoredPosition3D(Vector3 v);

  // Edges relative to the anchors: offsetMin = lower-left corner minus the lower-left anchor.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;

  // The rectangle in local space (origin at the pivot).
  Rect rect() const;
  // Gives the rectangle `size` along `axis`, whatever its anchors stretch over.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // Corners in the order lower-left, upper-left, upper-right, lower-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners();
  // The axis-aligned box around the world corners, in world x and y. Under a screen-space
  // canvas world units are screen pixels (origin lower-left), so this is the screen rectangle.
  Rect GetWorldRect();
  // Whether a screen point (pixels) falls inside the rectangle, honouring rotation and scale.
  // Meaningful for elements of screen-space canvases.
  bool ContainsScreenPoint(const Vector2& screenPoint);
  // The screen point in this rectangle's local space; false when the rectangle is edge-on.
  bool ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint);

  RectTransform* parentRect() const;
  // `t` as a RectTransform, or null; read from its type, without a cast (UI code asks every frame).
  static RectTransform* Of(Transform* t);
  // Brings this element and its ancestors up to date: a screen-space canvas at the top follows
  // the screen, moves made through the Transform interface are taken over, localPosition
  // matches the anchored position.
  void Refresh();
  // When the element or anything below it moved since the last settle: Refresh() for it, then
  // Sync for every active part of its subtree that moved (elsewhere nothing can have changed).
  void SettleMoved();

  void Awake() override;

  // ---- data plumbing (scene reader and copier) ----
  // Data that restates localPosition (a copy of an element) only sets the depth: the anchored
  // position places the element in its new parent.
  Vector3 dataLocalPosition() const;
  void restateLocalPosition(Vector3 v);

 private:
  friend class Canvas;
  // Makes this root rectangle cover the screen: centred on it, `size` canvas units across,
  // scaled by `scale` pixels per unit. Writes only what differs.
  void DriveAsScreen(const Vector2& center, const Vector2& size, float scale);
  // Takes over a move made through the Transform interface since the last sync.
  void Adopt() const;
  // Writes localPosition from the anchored position and records what was written.
  void Sync();
  static void SettleMovedBelow(Transform& t);
  // After this rectangle's size or pivot changed: children follow, keeping their anchors.
  void PropagateToChildren();
  Vector2 AnchorReference() const;
  Vector2 ParentSize() const;
  uint64_t ParentId() const;
  template <class Fn>
  void Edit(Fn&& change);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  mutable Vector2 anchored_{0.0f, 0.0f};

  // What the last Sync wrote and measured against; a localPosition that differs was moved.
  mutable bool synced_ = false;
  mutable Vector2 syncedLocal_{0.0f, 0.0f};
  mutable Vector2 syncedRef_{0.0f, 0.0f};
  mutable uint64_t syncedParent_ = 0;
  // A localPosition restated by copied data; seeing it again is not a move.
  mutable std::optional<Vector2> restated_;
};

}  // namespace engine
