/*
 * Stacks an object's children in a column or a row and shares out the room among them. For each
 * axis a Calculate pass gathers the children and stores their summed sizes, and a Set pass then
 * places the children. Along the stacking direction the Set pass reads those stored totals, so the
 * Calculate pass of that axis has to run first. Both directions use the same code, told apart by
 * the isVertical flag.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

REFLECT_TYPE(RectOffset, void) {
  t.field("left", &RectOffset::left);
  t.field("right", &RectOffset::right);
  t.field("top", &RectOffset::top);
  t.field("bottom", &RectOffset::bottom);
}

REFLECT_TYPE(LayoutGroup, Behaviour) {
  t.field("padding", &LayoutGroup::padding);
  t.field("childAlignment", &LayoutGroup::childAlignment);
}

REFLECT_TYPE(HorizontalOrVerticalLayoutGroup, LayoutGroup) {
  t.field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
  t.field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
  t.field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
  t.field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
  t.field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
  t.field("childScaleWidth", &HorizontalOrVerticalLayoutGroup::childScaleWidth);
  t.field("childScaleHeight", &HorizontalOrVerticalLayoutGroup::childScaleHeight);
  t.field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

REFLECT_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}
REFLECT_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}

// ---------------------------------------------------------------- LayoutGroup

void LayoutGroup::OnEnable() { world().GetSystem<UiSystem>().AddLayout(*this); }

void LayoutGroup::OnDisable() {
  // The system is looked up as a pointer that may be null, and with no UiSystem there is nothing
  // to be removed from.
  if (auto* ui = world().FindSystem<UiSystem>()) ui->RemoveLayout(*this);
}

void LayoutGroup::CollectChildren() {
  // Filled from scratch each time. Inactive and ignored children are left out, so they take up
  // neither room nor spacing.
  rectChildren_.clear();
  for (Transform* c : transform().children()) {
    auto* r = RectTransform::Of(c);
    if (!r || !r->sceneObject().activeInHierarchy() || LayoutUtility::IgnoresLayout(*r)) continue;
    rectChildren_.push_back(r);
  }
}

void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(); }

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  // Both size totals include the padding; SetChildrenAlongAxis counts on that when it compares
  // them with the full size of the rectangle.
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  // The values run row by row from the upper left, so 5 gives 1 horizontally (right) and 0.5
  // vertically (middle).
  const int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  const float available = rectTransform()->rect().size()[axis];
  // With 200 available, content of 100 and padding of 10 on each side, 80 is left over, and
  // centring starts the content at 10 + 40 = 50. When the content is too big the surplus is
  // negative, and centring spreads the overflow over both sides.
  const float surplus = available - required;
  return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

namespace {
// Places a child by its distance from the parent's top left corner, to which both anchors are
// pinned. The pivot is what gets positioned: at pos 10 with size 100, pivot 0.5 and scale 2, x
// becomes 110, which puts the scaled left edge back at 10. The vertical axis points up, hence the
// minus signs. Values are written only where they differ, so a child already in place is left
// untouched.
void Place(RectTransform& child, int axis, float pos, float size, float scaleFactor) {
  if (child.anchorMin() != Vector2(0, 1)) child.setAnchorMin(Vector2(0, 1));
  if (child.anchorMax() != Vector2(0, 1)) child.setAnchorMax(Vector2(0, 1));
  Vector2 sd = child.sizeDelta();
  if (sd[axis] != size) {
    sd[axis] = size;
    child.setSizeDelta(sd);
  }
  Vector2 ap = child.anchoredPosition();
  const float p = child.pivot()[axis];
  const float want = axis == 0 ? pos + size * p * scaleFactor : -pos - size * (1.0f - p) * scaleFactor;
  if (ap[axis] != want) {
    ap[axis] = want;
    child.setAnchoredPosition(ap);
  }
}
}  // namespace

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor) {
  Place(child, axis, pos, child.sizeDelta()[axis], scaleFactor);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor) {
  Place(child, axis, pos, size, scaleFactor);
}

// ---------------------------------------------------------------- HorizontalOrVerticalLayoutGroup

void HorizontalOrVerticalLayoutGroup::CollectOrderedChildren() {
  // CollectChildren restores the hierarchy's order first, so reversing in every pass gives the
  // same result instead of flipping back and forth.
  CollectChildren();
  if (reverseArrangement) std::reverse(rectChildren_.begin(), rectChildren_.end());
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  // A child whose size is not controlled counts with the size it has, and its own layout elements
  // are not asked. Forced expansion can still give it a share of spare room, which widens its cell
  // but not the child.
  if (!controlSize) {
    min = child.sizeDelta()[axis];
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // Across the stacking direction the group is as big as its biggest child.
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  for (RectTransform* child : rectChildren_) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (useScale) {
      const float s = child->localScale()[axis];
      min *= s;
      preferred *= s;
      flexible *= s;
    }
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added a spacing after the last child too. Three children of 50 with spacing 10 and
  // padding 5 + 5 come to 10 + 3 * 60 - 10 = 170.
  if (!alongOtherAxis && !rectChildren_.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = rectTransform()->rect().size()[axis];
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignment = GetAlignmentOnAxis(axis);
  const float axisPadding = axis == 0 ? padding.horizontal() : padding.vertical();
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  // Across the stacking direction each child is fitted and aligned by itself, without the stored
  // totals.
  if (alongOtherAxis) {
    const float innerSize = size - axisPadding;
    for (RectTransform* child : rectChildren_) {
      float min, preferred, flexible;
      GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
      const float scale = useScale ? child->localScale()[axis] : 1.0f;
      const float required = std::clamp(innerSize, min, flexible > 0 ? size : preferred);
      const float start = GetStartOffset(axis, required * scale);
      if (controlSize) {
        SetChildAlongAxis(*child, axis, start, required, scale);
      } else {
        // The child keeps its size and is aligned inside its cell: 60 wide in a cell of 100,
        // centred, it moves in by 20.
        const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell, scale);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding.left : padding.top;
  float itemFlexibleMultiplier = 0;
  const float surplus = size - totalPreferred_[axis];
  if (surplus > 0) {
    // With nothing flexible, the children are aligned as one block. GetStartOffset adds the
    // padding itself, so it is taken off the total here. Otherwise the surplus is shared by
    // weight: 60 spare among weights 1 and 2 gives 20 and 40.
    if (totalFlexible_[axis] == 0)
      pos = GetStartOffset(axis, totalPreferred_[axis] - axisPadding);
    else
      itemFlexibleMultiplier = surplus / totalFlexible_[axis];
  }
  float minMaxLerp = 0;
  // Below the preferred total, children shrink towards their minimum in step: size 100 between
  // totals of 60 and 140 gives 0.5, so a child with minimum 20 and preferred 60 gets 40. The test
  // avoids dividing by zero when the totals are equal.
  if (totalMin_[axis] != totalPreferred_[axis])
    minMaxLerp = math::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
  for (RectTransform* child : rectChildren_) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    const float scale = useScale ? child->localScale()[axis] : 1.0f;
    const float childSize = math::LerpUnclamped(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(*child, axis, pos, childSize, scale);
    } else {
      const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
      SetChildAlongAxis(*child, axis, pos + offsetInCell, scale);
    }
    pos += childSize * scale + spacing;
  }
}

// ---------------------------------------------------------------- the two directions

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Widths lie across a column, so axis 0 takes the biggest child here while axis 1 adds the
  // children up.
  CollectOrderedChildren();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
  CollectOrderedChildren();
  CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
  CollectOrderedChildren();
  SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
  CollectOrderedChildren();
  // Reads the axis 1 totals that CalculateLayoutInputVertical stored, which therefore has to have
  // run before.
  SetChildrenAlongAxis(1, true);
}

// The mirror case: in a row, axis 0 is the stacking direction and axis 1 lies across it.
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  CollectOrderedChildren();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
  CollectOrderedChildren();
  CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
  CollectOrderedChildren();
  SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
  CollectOrderedChildren();
  SetChildrenAlongAxis(1, false);
}

bool LayoutGroup::AddLayoutInputs(LayoutKey& key) const {
  key.Add(padding);
  key.Add(childAlignment);
  return true;
}

bool HorizontalOrVerticalLayoutGroup::AddLayoutInputs(LayoutKey& key) const {
  // The base settings go in first, then those of this class. A new setting that affects placement
  // has to be added as well, or changing it alone would leave the key the same and the layout
  // would not be rebuilt.
  LayoutGroup::AddLayoutInputs(key);
  key.Add(spacing);
  for (bool flag : {childForceExpandWidth, childForceExpandHeight, childControlWidth, childControlHeight, childScaleWidth,
                    childScaleHeight, reverseArrangement})
    key.Add(flag);
  return true;
}

}  // namespace engine
