#pragma once
// Resource looting: once owned, every enemy the hero kills drops some of its material.
#include "prelude.h"

class MagicManager;

struct ResourceLooting {
  static constexpr const char* name = "Resource Looting";
  static constexpr const char* kKey = "Magic Resource Looting";

  bool unlocked = false;
  MagicManager* magicManager = nullptr;

  void Unlock();
  bool ResourceLootingActive() const { return unlocked; }
};
