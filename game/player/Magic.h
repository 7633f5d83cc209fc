#pragma once
// A spell prize: the spell a chest gives (its name picks which of the hero's five spells it
// unlocks) and the mesh that flies to the hero when it is won.
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "prelude.h"

class Magic : public Asset {
 public:
  // One of the five spell names, exactly; any other name unlocks nothing.
  std::string magicName;
  // Authored collectable object and icon; no game logic reads them.
  engine::Prefab* collectable = nullptr;
  engine::Sprite* icon = nullptr;
  // Shown flying to the hero when the prize is won.
  engine::Mesh* mesh = nullptr;
};
