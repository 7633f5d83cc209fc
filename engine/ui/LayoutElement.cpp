/*
 * Works out the one size that an object reports to layout from all its active layout elements, and
 * whether layout should pass it by. The three size queries share LayoutProperty and differ in the
 * getter they hand it, while the fallback of 0 stands when no element has an opinion.
 */
#include "engine/ui/LayoutElement.h"

#include <climits>
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

REFLECT_TYPE(LayoutElement, Behaviour) {
  t.field("ignoreLayout", &LayoutElement::ignoreLayout);
  t.field("minWidth", &LayoutElement::minWidth);
  t.field("minHeight", &LayoutElement::minHeight);
  t.field("preferredWidth", &LayoutElement::preferredWidth);
  t.field("preferredHeight", &LayoutElement::preferredHeight);
  t.field("flexibleWidth", &LayoutElement::flexibleWidth);
  t.field("flexibleHeight", &LayoutElement::flexibleHeight);
  t.field("layoutPriority", &LayoutElement::layoutPriority);
}

namespace {
// The value of the highest-priority element with an opinion; the largest among equals.
float LayoutProperty(const RectTransform& rect, const std::function<float(const ILayoutElement&)>& get,
                     float fallback) {
  float best = fallback;
  int bestPriority = INT_MIN;
  for (const auto& c : rect.sceneObject().components()) {
    const ILayoutElement* e = ComponentAs<ILayoutElement>(c.get());
    if (!e || !c->isActiveAndEnabled()) continue;
    const int priority = e->GetLayoutPriority();
    if (priority < bestPriority) continue;
    const float v = get(*e);
    // Skipped before bestPriority is raised, so an element without an opinion does not shut out
    // lower ones. With minWidth -1 at priority 1 and another element's 40 at priority 0 the result
    // is 40; with minWidth 10 it is 10, although 40 is larger.
    if (v < 0) continue;
    if (priority > bestPriority) {
      best = v;
      bestPriority = priority;
    } else if (v > best) {
      best = v;
    }
  }
  return best;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return LayoutProperty(rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.GetMinWidth() : e.GetMinHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  const float preferred = LayoutProperty(
      rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.GetPreferredWidth() : e.GetPreferredHeight(); }, 0.0f);
  // A minimum of 80 with a preferred size of 50 gives 80, so callers can count on preferred never
  // being below minimum.
  return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return LayoutProperty(
      rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.GetFlexibleWidth() : e.GetFlexibleHeight(); }, 0.0f);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  for (const auto& c : rect.sceneObject().components()) {
    const ILayoutIgnorer* i = ComponentAs<ILayoutIgnorer>(c.get());
    // One active ignorer that says yes is enough; a disabled one has no say.
    if (i && c->isActiveAndEnabled() && i->IgnoresLayout()) return true;
  }
  return false;
}

}  // namespace engine
