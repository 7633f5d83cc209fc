/*
 * Gives drawable UI components their place in the drawing order, their final colour, and their hit
 * and clip tests. Enabled graphics are registered with the UiSystem, whose list
 * EventSystem::RaycastAll filters through isShown and HitsScreenPoint and sorts by drawKey. The
 * answers are worked out by walking up the transforms on each call.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiSystem.h"

namespace engine {

REFLECT_TYPE(Graphic, Behaviour) {
  t.field("color", &Graphic::color);
  t.field("raycastTarget", &Graphic::raycastTarget);
}

bool operator<(const DrawKey& a, const DrawKey& b) {
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  if (a.canvasOrder != b.canvasOrder) return a.canvasOrder < b.canvasOrder;
  // An ancestor's path is a prefix of its descendants' and sorts first: parents draw first.
  return std::lexicographical_compare(a.path.begin(), a.path.end(), b.path.begin(), b.path.end());
}

Canvas* Graphic::canvas() const { return Canvas::Of(sceneObject()); }

void Graphic::CrossFadeColor(const Color& target, float, bool, bool useAlpha) {
  // Fades are instant: the painter shows the state the control is in.
  tint_ = useAlpha ? target : Color(target.r, target.g, target.b, tint_.a);
}

Color Graphic::EffectiveColor() const {
  const float a = color.a * tint_.a * CanvasGroup::EffectiveAlpha(sceneObject());
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, a};
}

bool Graphic::isShown() const {
  if (!isActiveAndEnabled()) return false;
  const Canvas* c = canvas();
  return c && c->isShown() && rectTransform();
}

bool Graphic::HitsScreenPoint(const Vector2& screenPoint) {
  RectTransform* rt = rectTransform();
  if (!rt || !rt->ContainsScreenPoint(screenPoint)) return false;
  // The walk starts at the graphic itself, so its own clipping counts too. The root canvas is
  // tested for clipping before the walk stops there.
  for (Transform* t = rt; t; t = t->parent()) {
    auto* r = RectTransform::Of(t);
    if (!r) break;
    if (ClipsChildren(r->sceneObject()) && !r->ContainsScreenPoint(screenPoint)) return false;
    if (Canvas* c = r->sceneObject().GetComponent<Canvas>(); c && c->isRootCanvas()) break;
  }
  return true;
}

// Starts at the parent, since a mask here limits its children. Nested masks narrow the rectangle
// to their overlap; clip is left untouched when the result is false.
bool Graphic::GetClipRect(Rect& clip) {
  bool clipped = false;
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    auto* r = RectTransform::Of(t);
    if (!r) break;
    if (ClipsChildren(r->sceneObject())) {
      const Rect wr = r->GetWorldRect();
      clip = clipped ? Rect::Intersect(clip, wr) : wr;
      clipped = true;
    }
  }
  return clipped;
}

DrawKey Graphic::drawKey() {
  DrawKey key;
  Canvas* c = canvas();
  if (!c) return key;
  Canvas& sorting = c->sortingCanvas();
  key.sortingOrder = sorting.sortingOrder;
  key.canvasOrder = sorting.instanceId();
  const Transform* rootT = &c->rootCanvas().transform();
  // Indices are gathered from the graphic upwards and then reversed. The root's own index is left
  // out, so a graphic on the root has an empty path and draws first within its canvas order.
  for (const Transform* t = &transform(); t && t != rootT; t = t->parent()) key.path.push_back(t->GetSiblingIndex());
  std::reverse(key.path.begin(), key.path.end());
  return key;
}

void Graphic::OnEnable() { world().GetSystem<UiSystem>().Add(*this); }

void Graphic::OnDisable() {
  // The system may be absent by now, in which case there is no list to leave.
  if (auto* ui = world().FindSystem<UiSystem>()) ui->Remove(*this);
}

}  // namespace engine
