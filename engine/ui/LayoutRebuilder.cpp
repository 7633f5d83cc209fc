#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Recurses before calling the object's own components, so a group adds up child sizes that are
// already current.
void Measure(RectTransform& rt, int axis) {
  if (!rt.sceneObject().activeInHierarchy()) return;
  for (Transform* c : rt.children())
    if (auto* r = ComponentAs<RectTransform>(c)) Measure(*r, axis);
  for (const auto& comp : rt.sceneObject().components()) {
    auto* e = ComponentAs<ILayoutElement>(comp.get());
    if (!e || !comp->isActiveAndEnabled()) continue;
    if (axis == 0)
      e->CalculateLayoutInputHorizontal();
    else
      e->CalculateLayoutInputVertical();
  }
}

// Calls the object's controllers before recursing, so nested groups divide a size their parent has
// already set.
void Place(RectTransform& rt, int axis) {
  if (!rt.sceneObject().activeInHierarchy()) return;
  // Self controllers first: a group lays its children out in the size its fitter chose.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& comp : rt.sceneObject().components()) {
      auto* ctl = ComponentAs<ILayoutController>(comp.get());
      if (!ctl || !comp->isActiveAndEnabled()) continue;
      const bool self = ComponentAs<ILayoutSelfController>(comp.get()) != nullptr;
      if (self != (pass == 0)) continue;
      if (axis == 0)
        ctl->SetLayoutHorizontal();
      else
        ctl->SetLayoutVertical();
    }
  }
  for (Transform* c : rt.children())
    if (auto* r = ComponentAs<RectTransform>(c)) Place(*r, axis);
}

}  // namespace

// Widths are final before heights are measured, so an element can derive its height from its new
// width.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  root.Refresh();
  for (int axis = 0; axis < 2; ++axis) {
    Measure(root, axis);
    Place(root, axis);
  }
}

}  // namespace engine
