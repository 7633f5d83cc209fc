/*
 * Turns drags and wheel steps into changes of the content's anchored position, and lets a
 * per-frame step finish the motion. Each path first calls UpdateBounds, which measures content and
 * view in the view's local space; CalculateOffset then works from those stored extents, so they
 * must be fresh. Drag handlers place the content directly, while LateUpdate springs or glides it
 * when no drag is on and samples its speed when one is. Listeners hear of a move through
 * NotifyIfMoved, at the end of LateUpdate or of a normalised set.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/content/ObjectCodecs.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/run/SmoothDamp.h"
#include "engine/run/Time.h"

namespace engine {

REFLECT_ENUM(ScrollRect::MovementType, {"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2});

REFLECT_TYPE(ScrollRect, Behaviour) {
  t.field("content", &ScrollRect::content);
  t.field("viewport", &ScrollRect::viewport);
  t.field("horizontal", &ScrollRect::horizontal);
  t.field("vertical", &ScrollRect::vertical);
  t.field("movementType", &ScrollRect::movementType);
  t.field("elasticity", &ScrollRect::elasticity);
  t.field("inertia", &ScrollRect::inertia);
  t.field("decelerationRate", &ScrollRect::decelerationRate);
  t.field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  t.field("onValueChanged", &ScrollRect::onValueChanged);
  t.method("StopMovement", &ScrollRect::StopMovement);
}

namespace {
// Resistance of an elastic pull: the further past the edge, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
  // Guards the division below. The result keeps the sign of the pull and stays below viewSize in
  // magnitude, however far the pull goes.
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}
}  // namespace

RectTransform* ScrollRect::viewRect() {
  if (viewport) return viewport.get();
  return RectTransform::Of(&transform());
}

// Without a view or content the old extents stay as they were.
void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  if (!view || !content) return;
  const Rect vr = view->rect();
  viewMin_ = vr.min();
  viewMax_ = vr.max();
  const auto corners = content->GetWorldCorners();
  Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vector3& c : corners) {
    const Vector2 p(view->InverseTransformPoint(c));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Content smaller than the view counts as filling it, placed by its pivot.
  Vector2 size = hi - lo, center = (lo + hi) * 0.5f;
  const Vector2 viewSize = viewMax_ - viewMin_;
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = viewSize[axis] - size[axis];
    if (excess > 0) {
      // The added size is shared out by the pivot. A view from 0 to 100 with content from 0 to 40
      // and pivot 0 has excess 60: the centre goes from 20 to 50, so the content counts as 0 to
      // 100 and all the excess lies on the right.
      center[axis] -= excess * (content->pivot()[axis] - 0.5f);
      size[axis] = viewSize[axis];
    }
  }
  contentMin_ = center - size * 0.5f;
  contentMax_ = center + size * 0.5f;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  const bool axisOn[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!axisOn[axis]) continue;
    // With a view from 0 to 100 and content that would span 10 to 210, minOffset is -10, which
    // moves it back to the edge. Gaps within 0.001 count as none, so rounding starts no
    // correction.
    const float lo = contentMin_[axis] + delta[axis], hi = contentMax_[axis] + delta[axis];
    const float maxOffset = viewMax_[axis] - hi;
    const float minOffset = viewMin_[axis] - lo;
    // Horizontally the left edge wins, vertically the top edge.
    if (axis == 0) {
      if (minOffset < -0.001f)
        offset[axis] = minOffset;
      else if (maxOffset > 0.001f)
        offset[axis] = maxOffset;
    } else {
      if (maxOffset > 0.001f)
        offset[axis] = maxOffset;
      else if (minOffset < -0.001f)
        offset[axis] = minOffset;
    }
  }
  return offset;
}

// Needs content to be set. A disabled axis keeps its current value, whatever the caller worked out
// for it.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  const Vector2 current = content->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position == current) return;
  content->setAnchoredPosition(position);
  UpdateBounds();
}

float ScrollRect::GetNormalized(int axis) {
  if (!content) return 0;
  UpdateBounds();
  const float contentSize = contentMax_[axis] - contentMin_[axis];
  const float viewSize = viewMax_[axis] - viewMin_[axis];
  // Nothing to scroll, and the division below would be by zero or less, so the answer is one end
  // or the other.
  if (contentSize <= viewSize) return viewMin_[axis] > contentMin_[axis] ? 1.0f : 0.0f;
  // Content from -50 to 250 in a view from 0 to 100 gives 50 / 200 = 0.25. Content pulled past an
  // edge gives values outside 0 to 1.
  return (viewMin_[axis] - contentMin_[axis]) / (contentSize - viewSize);
}

void ScrollRect::SetNormalized(float value, int axis) {
  if (!content) return;
  UpdateBounds();
  const float hidden = (contentMax_[axis] - contentMin_[axis]) - (viewMax_[axis] - viewMin_[axis]);
  const float contentMinWanted = viewMin_[axis] - value * hidden;
  Vector2 position = content->anchoredPosition();
  // Shifts the anchored position by the distance the content's lower edge has to travel. The value
  // is not clamped, and the horizontal and vertical flags are not consulted.
  const float wanted = position[axis] + contentMinWanted - contentMin_[axis];
  if (std::abs(position[axis] - wanted) > 0.01f) {
    position[axis] = wanted;
    content->setAnchoredPosition(position);
    velocity_[axis] = 0;
    UpdateBounds();
  }
  NotifyIfMoved();
}

// Each axis notifies by itself, so listeners can be called twice, the first time with the old y.
void ScrollRect::setNormalizedPosition(Vector2 v) {
  SetNormalized(v.x, 0);
  SetNormalized(v.y, 1);
}

void ScrollRect::NotifyIfMoved() {
  if (!content) return;
  const Vector2 p = content->anchoredPosition();
  if (tracking_ && p == lastNotified_) return;
  const bool first = !tracking_;
  tracking_ = true;
  // Stored before the listeners run, so one that sets the position again without moving the
  // content causes no further call.
  lastNotified_ = p;
  // The first look only learns where the content starts.
  if (first) return;
  onValueChangedEvent.Invoke(normalizedPosition());
  onValueChanged.Invoke();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  // LateUpdate blends drag speed into velocity_, so speed left from an earlier glide would leak
  // into the new drag.
  if (e.button == PointerButton::Left) velocity_ = Vector2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* view = viewRect();
  if (e.button != PointerButton::Left || !content || !view) return;
  UpdateBounds();
  if (!view->ScreenPointToLocalPoint(e.position, pointerStartLocal_)) return;
  contentStartPosition_ = content->anchoredPosition();
  // Set only once both start points are known, since OnDrag measures from them.
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* view = viewRect();
  if (!dragging_ || e.button != PointerButton::Left || !content || !view) return;
  Vector2 local;
  if (!view->ScreenPointToLocalPoint(e.position, local)) return;
  UpdateBounds();
  // Measured from the start of the drag rather than the last event, so errors do not add up.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  // The offset has put the content at the edge; this lets part of the pull back in. Pulled 100
  // past the edge of a 200 wide view, it shows about 43 past it.
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewMax_.x - viewMin_.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewMax_.y - viewMin_.y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!content) return;
  UpdateBounds();
  Vector2 delta = e.scrollDelta;
  // Wheel up reads positive, but moves the content down.
  delta.y *= -1;
  // With one axis enabled, the larger of the two wheel components drives it, so a sideways wheel
  // still scrolls a vertical list.
  if (vertical && !horizontal) {
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Only Clamped is held here; an Elastic overshoot is left for LateUpdate to spring back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  if (!content || !viewRect()) return;
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime;
  const Vector2 offset = CalculateOffset(Vector2(0.0f));
  if (!dragging_ && (offset != Vector2(0.0f) || velocity_ != Vector2(0.0f)) && dt > 0) {
    Vector2 position = content->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity,
                                    std::numeric_limits<float>::infinity(), dt);
        velocity_[axis] = std::abs(speed) < 1 ? 0.0f : speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowing independent of frame rate: at 0.135, a speed of
        // 1000 is about 367 after half a second. The cut-off below 1 ends a glide that would
        // otherwise only shrink.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    const Vector2 newVelocity = (content->anchoredPosition() - prevPosition_) / dt;
    // Smooths the speed a release will glide with: a 0.02 s frame takes a fifth of the new value,
    // and frames of 0.1 s or more take all of it.
    velocity_ = glm::mix(velocity_, newVelocity, std::min(dt * 10.0f, 1.0f));
  }
  // Must follow the speed measurement above, which needs last frame's position.
  prevPosition_ = content->anchoredPosition();
  NotifyIfMoved();
}

void ScrollRect::OnDisable() {
  // A drag cut off here would otherwise keep LateUpdate from springing or gliding once enabled
  // again.
  dragging_ = false;
  velocity_ = Vector2(0.0f);
}

}  // namespace engine
