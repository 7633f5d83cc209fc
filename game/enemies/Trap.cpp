/*
 * Switching a trap schedules a timer that writes the requested value into the active flag.
 */
#include "enemies/Trap.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/run/TweenRunner.h"

void Trap::Activate(bool on) {
  // Every request completes in turn; the last to complete decides.
  Ref<Trap> self(this);
  // With a 2 second delay, on at 0 and off at 1 gives true at 2, false at 3.
  world()
      .tweens()
      .Timer(startDelay, [self, on] {
        if (self) self->active = on;
      })
      .SetAlive([self] { return static_cast<bool>(self); });
}

REFLECT_TYPE(Trap, Behaviour) {
  using M = Trap;
  t.field("active", &M::active);
  t.field("startDelay", &M::startDelay);
  t.method("ActivateTrap", &M::ActivateTrap);
  t.method("DesactivateTrap", &M::DesactivateTrap);
}
