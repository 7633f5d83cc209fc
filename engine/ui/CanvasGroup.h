#pragma once
// Alpha and interaction for a whole subtree: groups multiply their alphas down the hierarchy,
// any group that is not interactable disables the selectables below it, and any group that does
// not block raycasts lets the pointer through everything below it. A group with
// ignoreParentGroups stops the walk upwards.
#include "engine/core/Behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;  // read clamped to [0, 1]
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Product of the alphas of the enabled groups at and above `so`.
  static float EffectiveAlpha(const SceneObject& so);
  // False when an enabled group at or above `so` is not interactable.
  static bool AllowsInteraction(const SceneObject& so);
  // False when an enabled group at or above `so` does not block raycasts.
  static bool AllowsRaycasts(const SceneObject& so);
};

}  // namespace engine
