#pragma once
// A bar spinning on a base that rises out of the floor. The bar is a dynamic body driven by
// its angular velocity every physics step (a kinematic body would not turn by it); it spins
// while the trap is active, and switching rises or sinks the base and grows or shrinks the bar.
#include "enemies/Trap.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

class Pendorch : public Trap {
 public:
  static constexpr float kSunkHeight = -0.9f;
  static constexpr float kShowTime = 0.5f;

  float speed = 3.0f;
  Ref<engine::RigidBody> rotatorRb;
  Ref<engine::Collider> col;
  Ref<SceneObject> rotatorObj;
  Ref<SceneObject> baseObj;

  void Start() override;
  void FixedUpdate() override;
  void Activate(bool on) override;
  void Move(bool on);

 private:
  void Rise();
  void Sink();
};
