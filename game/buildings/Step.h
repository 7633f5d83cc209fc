#pragma once
// One stage of a material taker: the hero level it asks for and the materials it takes. While
// the taker runs, each need's amount is what is still missing of it.
#include <vector>

#include "core/GameMaterial.h"

struct Step {
  // Below this hero level the step takes nothing.
  int levelNeeded = 0;
  // One entry per material; at most 5 fit on a building's panel.
  std::vector<InventoryItem> needs;
};
