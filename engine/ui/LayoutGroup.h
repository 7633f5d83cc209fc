#pragma once
// Layout groups place and size the active children of their rectangle. Vertical groups stack
// children from the top, horizontal groups from the left, `spacing` apart inside `padding`;
// childAlignment places the stack when it does not fill the rectangle. With childControlWidth
// or childControlHeight the group also sets the children's sizes from their minimum, preferred
// and flexible sizes; childForceExpand gives every child a share of the space left over;
// childScale counts the children's scale in their sizes (children that scale down to nothing
// take no room). Children stay where the group puts them until the next rebuild, which happens
// at the end of every frame or at once through LayoutRebuilder.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  RectTransform* rectTransform() const { return RectTransform::Of(&transform()); }

  void CalculateLayoutInputHorizontal() override;
  float GetMinWidth() const override { return totalMin_[0]; }
  float GetPreferredWidth() const override { return totalPreferred_[0]; }
  float GetFlexibleWidth() const override { return totalFlexible_[0]; }
  float GetMinHeight() const override { return totalMin_[1]; }
  float GetPreferredHeight() const override { return totalPreferred_[1]; }
  float GetFlexibleHeight() const override { return totalFlexible_[1]; }
  bool AddLayoutInputs(LayoutKey& key) const override;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The children taking part: active rectangles not ignoring layout, in sibling order.
  void CollectChildren();
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  float GetAlignmentOnAxis(int axis) const;
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Anchors the child to the group's upper-left corner and places it `pos` in from that edge.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor);

  std::vector<RectTransform*> rectChildren_;  // valid during a rebuild only
  Vector2 totalMin_{0.0f}, totalPreferred_{0.0f}, totalFlexible_{0.0f};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  bool reverseArrangement = false;
  bool AddLayoutInputs(LayoutKey& key) const override;

 protected:
  void CollectOrderedChildren();
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

}  // namespace engine
