#pragma once
// One plank of a bridge: grows to its size once the bridge is unlocked and dips a little while
// the hero stands on it.
#include "prelude.h"

class AluBridgeAnimation : public Behaviour {
 public:
  static constexpr float kSmoothTime = 0.05f;
  static constexpr float kDippedScale = 0.9f;

  Vector3 newScale{1.0f};
  Vector3 refVel{0.0f};
  bool unlocked = false;

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void SetUnlocked() { unlocked = true; }
};
