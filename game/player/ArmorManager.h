#pragma once
// The hero's armour. So far only what the armoury needs of it: the indexed upgrade that its
// building steps call and the event it listens to. The armour models, the health bonus and the
// stored level are still to come.
#include "prelude.h"

class ArmorManager : public Behaviour {
 public:
  using ArmorUpgraded = Event<int>;

  // Raised by the indexed upgrade with the new level (the armoury listens).
  static inline ArmorUpgraded armorUpgraded;

  // Up to `_index`, or one level when already there or beyond, with the upgrade event.
  void UpgradeArmorMT(int _index);
};
