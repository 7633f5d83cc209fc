#pragma once
// A hazard in dungeons and challenge rooms. Switching it asks for a change that `active`
// follows after `startDelay` seconds; the kinds start their visible response at once.
// Scene events switch a trap through ActivateTrap and DesactivateTrap, challenges through
// Activate. A trap hurts through its colliders (tag "Trap" and an EnemyDamageBox): the hero
// takes such a hit with knockback and a moment of invulnerability.
#include "prelude.h"

class Trap : public Behaviour {
 public:
  bool active = false;
  float startDelay = 0.0f;

  virtual void Activate(bool on);
  void ActivateTrap() { Activate(true); }
  void DesactivateTrap() { Activate(false); }
};
