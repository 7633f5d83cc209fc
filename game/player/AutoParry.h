#pragma once
// Auto parry: a chance query, true a little over one time in four.
#include "prelude.h"

class MagicManager;

struct AutoParry {
  static constexpr const char* name = "Auto Parry";
  static constexpr const char* kKey = "Magic Auto Parry";
  // A roll in [1, 100] above this parries.
  static constexpr int kParryAbove = 74;

  bool unlocked = false;
  MagicManager* magicManager = nullptr;

  void Unlock();
  // Draws from the world's seeded random: true for 26 of the 100 rolls.
  bool AutoParryActive() const;
};
