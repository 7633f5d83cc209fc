#pragma once
// One kind of material the hero gathers (wood, stone...). Its asset name is its identity: the
// inventory and the save store are keyed by it.
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "prelude.h"

class GameMaterial : public Asset {
 public:
  // Authored label; no game logic reads it.
  std::string id;
  // Mesh of the flying material particles and of an idle building's produce.
  engine::Mesh* particleMesh = nullptr;
  // Icon in the HUD list, building panels and reward texts.
  engine::Sprite* sprite = nullptr;
  // Authored pile object; no game logic reads it.
  engine::Prefab* pilePF = nullptr;
  // Mesh of a material pile (rewarded map loot).
  engine::Mesh* pileMesh = nullptr;
};

// A material and an amount: an inventory entry, or one need of a building step.
struct InventoryItem {
  GameMaterial* relatedMaterial = nullptr;
  int amount = 0;
};
