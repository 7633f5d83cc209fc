#pragma once
// Overrides the sizes an object reports to layout groups, or takes it out of layout altogether.
// Values below zero leave the size to the object's other layout elements (texts, images,
// nested groups).
#include "engine/core/Behaviour.h"
#include "engine/ui/Layout.h"

namespace engine {

class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool ignoreLayout = false;
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;
  int layoutPriority = 1;

  float GetMinWidth() const override { return minWidth; }
  float GetPreferredWidth() const override { return preferredWidth; }
  float GetFlexibleWidth() const override { return flexibleWidth; }
  float GetMinHeight() const override { return minHeight; }
  float GetPreferredHeight() const override { return preferredHeight; }
  float GetFlexibleHeight() const override { return flexibleHeight; }
  int GetLayoutPriority() const override { return layoutPriority; }
  bool IgnoresLayout() const override { return ignoreLayout; }
  bool AddLayoutInputs(LayoutKey& key) const override {
    for (float v : {minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight}) key.Add(v);
    key.Add(ignoreLayout);
    key.Add(layoutPriority);
    return true;
  }
};

}  // namespace engine
