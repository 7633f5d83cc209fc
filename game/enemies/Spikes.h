#pragma once
// A block of spikes that strokes up and down out of the floor while switched on. Its collider
// follows the switch at once; the stroke begins after the trap's start delay.
#include "enemies/Trap.h"

namespace engine {
class Collider;
}

class Spikes : public Trap {
 public:
  static constexpr float kSunkHeight = -1.15f;
  static constexpr float kStrokeTime = 0.3f;

  Ref<SceneObject> spikes;
  Ref<engine::Collider> col;
  bool up = false;

  void Start() override;
  void Activate(bool on) override;
  void Move(bool on);
};
