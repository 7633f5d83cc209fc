#pragma once
// The hand's hit volume (a box trigger). It carries the damage, knockback and tag of the tool
// or weapon in the hand; struck resource nodes are told the tool's level and decide whether the
// strike takes, and enemies read the volume themselves.
#include <vector>

#include "prelude.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

class InteractionManager;

class HandWeapon : public Behaviour {
 public:
  static constexpr int kToolShape = 0;
  static constexpr int kSwordShape = 1;

  Ref<InteractionManager> interactionManager;
  Ref<engine::BoxCollider> col;
  // Box size and centre per shape: 0 tools, 1 sword.
  std::vector<Vector3> size;
  std::vector<Vector3> center;
  float damage = 0.0f;
  float knockback = 0.0f;
  // A volume that belongs to a spell; it leaves every contact to the spell.
  bool spell = false;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void SetSize(int _index);
};
