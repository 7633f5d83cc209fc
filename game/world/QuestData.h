#pragma once
// A quest: the one material (and how much of it) a quest giver asks for, and the relic he
// gives for it.
#include "core/GameMaterial.h"
#include "prelude.h"

class Relic;

class QuestData : public Asset {
 public:
  Relic* reward = nullptr;
  InventoryItem need;
};
