#pragma once
// The damage record on every collider that hurts the hero: an enemy's weapon, a trap, a
// projectile, a timed gate. The collider's tag says how the hero takes it ("EnemyWeapon" or
// "Trap"); the parent's name goes into the hero's death report.
#include "prelude.h"

class EnemyDamageBox : public Behaviour {
 public:
  float damage = 0.0f;
  Ref<SceneObject> parent;
  // The hit never brings the hero below a tenth of his health.
  bool nonLethal = false;
};
