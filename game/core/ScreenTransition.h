#pragma once
// The look of the transition screen: its image covers the view as far as the animator's states
// say. The screen manager only fires the animator's "Start" (cover) and "Open" (uncover); the
// controller's states "Covering" and "Uncovering" play the two movements and "Covered" holds the
// view shut. Any other state leaves the view open.
#include "prelude.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

class ScreenTransition : public Behaviour {
 public:
  static constexpr const char* kCoveringState = "Covering";
  static constexpr const char* kCoveredState = "Covered";
  static constexpr const char* kUncoveringState = "Uncovering";

  // Both default to the ones on the same object.
  Ref<engine::Animator> animator;
  Ref<engine::Image> image;

  void Awake() override;
  void LateUpdate() override;

  // How much of the view is covered right now, 0 (open) to 1 (shut).
  float Coverage();

 private:
  void Apply(float coverage);
};
