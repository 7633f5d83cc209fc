/*
 * Computes what the groups at and above an object allow. The three queries share one upward walk
 * and differ only in what they read from each group and whether they may end the walk early.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace engine {

REFLECT_TYPE(CanvasGroup, Behaviour) {
  t.field("alpha", &CanvasGroup::alpha);
  t.field("interactable", &CanvasGroup::interactable);
  t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
// Visits the enabled groups from `so` upwards until visit returns false or a group ignores its
// parents.
template <class Fn>
void WalkGroups(const SceneObject& so, Fn&& visit) {
  for (const Transform* t = &so.transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->sceneObject().GetComponents<CanvasGroup>()) {
      // A disabled group is passed over entirely, so its ignoreParentGroups does not count either.
      if (!g->enabled()) continue;
      if (!visit(*g)) return;
      // Only noted here: the other groups on the same object are still visited before the walk
      // stops.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject& so) {
  float a = 1.0f;
  WalkGroups(so, [&](const CanvasGroup& g) {
    // Two nested groups at 0.5 give 0.25; an alpha of 3 counts as 1.
    a *= math::Clamp01(g.alpha);
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& so) {
  bool ok = true;
  // The assigned value is also the answer to the walk, so the first group that refuses ends it
  // with ok false.
  WalkGroups(so, [&](const CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& so) {
  bool ok = true;
  WalkGroups(so, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}

}  // namespace engine
