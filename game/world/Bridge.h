#pragma once
// The planks leading to a land, a rope and the barrier that closes the way while the bridge is
// collapsed.
#include <vector>

#include "prelude.h"

class Bridge : public Behaviour {
 public:
  // Before the planks grow after a discovery, while the land's rise plays.
  static constexpr float kUnlockDelay = 2.0f;

  std::vector<Ref<Transform>> parts;
  Ref<Transform> rope;
  Ref<SceneObject> limits;

  const std::vector<Ref<Transform>>& Parts() const { return parts; }
  // Full size and open, or collapsed and closed, at once.
  void SetPartsActive(bool active);
  // After a short wait every plank grows to full size.
  void UnlockParts();
};
