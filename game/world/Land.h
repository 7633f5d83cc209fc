#pragma once
// One island of the world. Only the start-up call is here so far; discovery, the rise effect and
// the bridges are still to come.
#include "prelude.h"

class Land : public Behaviour {
 public:
  // Restores the land from the store; the scene loader calls it on every active land once the
  // world is in.
  virtual void Init();
};
