/*
 * Registers both mask types with reflection and tests whether an object clips, going by each
 * mask's enabled flag, not the object's active state.
 */
#include "engine/ui/Mask.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace engine {

REFLECT_TYPE(RectMask2D, Behaviour) {}
REFLECT_TYPE(Mask, Behaviour) { t.field("showMaskGraphic", &Mask::showMaskGraphic); }

bool ClipsChildren(const SceneObject& so) {
  for (auto* m : so.GetComponents<RectMask2D>())
    if (m->enabled()) return true;
  for (auto* m : so.GetComponents<Mask>())
    if (m->enabled()) return true;
  return false;
}

}  // namespace engine
