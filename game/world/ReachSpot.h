#pragma once
// A pressure plate in a challenge: the hero stepping on it tells its step, and the plate sinks
// and stays down (its trigger off) until the challenge resets it.
#include "prelude.h"

namespace engine {
class Collider;
}

class ReachSpot : public Behaviour {
 public:
  using PlayerReached = Event<>;
  static constexpr float kSunkHeight = -0.21f;
  static constexpr float kSinkTime = 0.3f;

  Ref<SceneObject> plate;
  Ref<engine::Collider> col;
  PlayerReached playerReached;

  void OnTriggerEnter(engine::Collider& other) override;
  void Reset();
};
