#pragma once
// The upgrade list of an upgrade station: one entry per step, in upgrade order, each with the
// materials it asks for and the reward icon the station's panel shows for it.
// assets/BuildingData/<Name>.json, "type": "BuildingData".
#include <string>
#include <vector>

#include "buildings/Step.h"
#include "prelude.h"

namespace engine {
class Sprite;
}

struct BuildingDataUpgradeStep {
  // Authoring label only.
  std::string stepName;
  Step need;
  engine::Sprite* rewardIconBack = nullptr;
  engine::Sprite* rewardIconFront = nullptr;
};

class BuildingData : public Asset {
 public:
  std::vector<BuildingDataUpgradeStep> steps;
};
