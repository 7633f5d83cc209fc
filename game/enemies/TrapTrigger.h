#pragma once
// A trigger around a group of traps: the hero walking in runs `onPlayerEnter` (the traps switch
// on) and walking out runs `onPlayerExit`, as the scene wires them.
#include "prelude.h"

namespace engine {
class Collider;
}

class TrapTrigger : public Behaviour {
 public:
  EventList onPlayerEnter;
  EventList onPlayerExit;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
