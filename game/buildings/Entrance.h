#pragma once
// A way into a dungeon or a sanctuary; so far only what the hero asks of it when he walks into
// its volume: whether it lets him through, and the point in front of it he walks to. The travel
// itself is still to come.
#include "prelude.h"

class Entrance : public Behaviour {
 public:
  // Point in front of the entrance the hero walks to when it lets him through.
  Ref<Transform> entrancePointAnimation;

  // Whether the entrance lets the hero through (logged).
  bool GetEntranceUnlocked();
  Transform* GetEntrancePoint() const { return entrancePointAnimation.get(); }

 protected:
  bool unlockedEntrance = false;

  friend struct EntranceReflection;
};
