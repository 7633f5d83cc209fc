/*
 * Resizes a rectangle to the minimum or preferred size that LayoutUtility reports for it,
 * separately for width and height. Enabling registers the fitter with the UiSystem and disabling
 * takes it off again; the two layout setters both end in Fit.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

REFLECT_ENUM(ContentSizeFitter::FitMode, {"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2});

REFLECT_TYPE(ContentSizeFitter, Behaviour) {
  t.field("horizontalFit", &ContentSizeFitter::horizontalFit);
  t.field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::Fit(int axis) {
  auto* rt = RectTransform::Of(&transform());
  const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (!rt || mode == FitMode::Unconstrained) return;
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
  // Axis 0 is width and 1 is height, matching the cast to RectAxis. A size that already matches
  // exactly is not written again.
  if (rt->rect().size()[axis] != size) rt->SetSizeWithCurrentAnchors(static_cast<RectAxis>(axis), size);
}

void ContentSizeFitter::OnEnable() { world().GetSystem<UiSystem>().AddLayout(*this); }

void ContentSizeFitter::OnDisable() {
  if (auto* ui = world().FindSystem<UiSystem>()) ui->RemoveLayout(*this);
}

}  // namespace engine
