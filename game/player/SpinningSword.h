#pragma once
// The spinning sword: in a dungeon it leaves the hero's side and spins in place on him,
// hurting whatever enemy it touches; outside it is parked, hidden, under the hero.
#include "prelude.h"

namespace engine {
class RigidBody;
}

class MagicManager;

struct SpinningSword {
  static constexpr const char* name = "Spinning Sword";
  static constexpr const char* kKey = "Magic Spinning Sword";
  // Radians per second about the vertical axis.
  static constexpr float kSpinSpeed = 10.0f;

  bool active = false;
  bool unlocked = false;
  MagicManager* magicManager = nullptr;
  Ref<engine::RigidBody> sword;
  Transform* playerParent = nullptr;

  void Unlock();
  void ActivateSpinningSword();
  void DeactivateSpinningSword();
  // Every physics step: keeps the sword spinning on `position`.
  void Work(Vector3 position);
};
