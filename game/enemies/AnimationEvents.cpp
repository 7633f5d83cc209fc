/*
 * Passes calls from animation clips on to the linked enemy or to one of four event lists, deciding
 * nothing itself.
 */
#include "enemies/AnimationEvents.h"

#include "enemies/Enemy.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"

void AnimationEvents::AttackingStop(int on) {
  if (enemy) enemy->AttackingStop(on);
}

void AnimationEvents::DamageBox(int on) {
  // The flag goes through unchanged; with no enemy linked the call is dropped.
  if (enemy) enemy->DamageBox(on);
}

// The quoted strings are the names these members are registered under, so renaming one affects any
// data that refers to it.
REFLECT_TYPE(AnimationEvents, Behaviour) {
  using M = AnimationEvents;
  t.field("event1", &M::event1);
  t.field("event2", &M::event2);
  t.field("event3", &M::event3);
  t.field("event4", &M::event4);
  t.field("enemy", &M::enemy);
  t.method("AttackingStop", &M::AttackingStop);
  t.method("DamageBox", &M::DamageBox);
  t.method("Event1", &M::Event1);
  t.method("Event2", &M::Event2);
  t.method("Event3", &M::Event3);
  t.method("Event4", &M::Event4);
}
