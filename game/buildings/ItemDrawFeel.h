#pragma once
// Decides whether a strike on a resource node succeeds and how much material it yields, flies
// the yield to the hero, adds it to the inventory and shows it as a floating "+N". A strike that
// yields nothing shows the icon of the tool that is needed instead.
#include <vector>

#include "buildings/Vector2Int.h"
#include "prelude.h"

class GameMaterial;
class RwrdTxtScript;

namespace engine {
class Sprite;
}

class ItemDrawFeel : public Behaviour {
 public:
  // What the node yields.
  GameMaterial* material = nullptr;
  // Icon of the tool shown on a failed strike.
  engine::Sprite* toolNeeded = nullptr;
  // Height above the node at which the fly-in pieces start.
  float yOffset = 0.0f;
  // Yield per tool level: element level - 1 gives the range of that level; (0, 0) means the
  // level is too low for this node.
  std::vector<Vector2Int> range;
  // Small pool of floating reward texts.
  std::vector<Ref<RwrdTxtScript>> rewardText;
  // The amount drawn by the last successful strike.
  int length = 0;

  // The hand weapon asks before each strike, with the tool's level (counted from 1). Returns the
  // amount drawn; 0 or less is a failed strike. A level of 0 passes without drawing.
  int CheckFail(int _damage);
  // Whether the table knows this tool level at all; a level it does not know is no valid strike.
  bool HasLevel(int _damage) const;

  // Listeners of the node's hit events, bound in the scene data.
  void InstanceOne();
  void FarmOne();
  void TextFailed();

 private:
  RwrdTxtScript* FreeRewardText() const;
};
