#pragma once
// Sizes its own rectangle to the minimum or preferred size its layout elements report (a text
// that grows with its content, a list as tall as its rows).
#include "engine/core/Behaviour.h"
#include "engine/ui/Layout.h"

namespace engine {

class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  bool AddLayoutInputs(LayoutKey& key) const override {
    key.Add(horizontalFit);
    key.Add(verticalFit);
    return true;
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fit(int axis);
};

}  // namespace engine
