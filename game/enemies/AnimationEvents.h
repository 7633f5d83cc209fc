#pragma once
// The entry points an enemy's clips call at fixed frames: holding the enemy still during a
// swing, switching its weapon box, and four authored lists for anything else.
#include "prelude.h"

class Enemy;

class AnimationEvents : public Behaviour {
 public:
  EventList event1;
  EventList event2;
  EventList event3;
  EventList event4;
  Ref<Enemy> enemy;

  void AttackingStop(int on);
  void DamageBox(int on);
  void Event1() { event1.Invoke(); }
  void Event2() { event2.Invoke(); }
  void Event3() { event3.Invoke(); }
  void Event4() { event4.Invoke(); }
};
