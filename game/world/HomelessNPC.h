#pragma once
// The man who sits by his tree. When the hero fells it he gets up, walks an authored curved
// route to a new place, and only there offers his quest. The felled tree and where his walk
// ended are stored under fixed keys, so the world holds one of him at most.
#include <vector>

#include "world/QuestNPC.h"

class HomelessNPC : public QuestNPC {
 public:
  static constexpr const char* kTreeCutKey = "NPC Homeless Tree Cut";
  static constexpr const char* kFinalPosKey = "NPC Homeless Walk Final Pos ";
  static constexpr const char* kFinalRotKey = "NPC Homeless Walk Final Rot ";
  static constexpr float kStandUpTime = 2.6f;
  static constexpr float kWalkTime = 0.7f;
  static constexpr float kTreeScale = 1.3f;

  void Start() override;
  void CheckIfEnemiesAround() override;
  void Spawn() override;

  // Bound in the scene data to the felled event of his tree.
  void PlayerCutTree();
  // Delayed call: the walk along the route.
  void WalkPath();

  // The route's points, in the space of the path object (which is moved to where he sits).
  std::vector<Vector3> pathPoints;

 private:
  Ref<Transform> path;
  Ref<SceneObject> tree;

  friend struct HomelessNPCReflection;
};
