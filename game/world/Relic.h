#pragma once
// A relic: a trophy tied to one of the hero's attributes, won from a chest or a quest and shown
// on its pedestal in a sanctuary. Its name is its identity there.
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "player/Attributes.h"
#include "prelude.h"

class Relic : public Asset {
 public:
  // Distinct per relic: the sanctuaries find a relic's place by it.
  std::string relicName;
  // Flies to the hero when the relic is won.
  engine::Mesh* mesh = nullptr;
  // Authored picture; no game logic reads it.
  engine::Sprite* icon = nullptr;
  Attributes attribute = Attributes::None;
  // How much a quest that rewards the relic raises the attribute.
  float attributeValue = 0.0f;
};
