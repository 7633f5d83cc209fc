#pragma once
// Gathers what the open deposit stations still need and brings it to them: it walks to the
// nearest resource node that yields a missing material and stands there while the probe and the
// tools do the work, then walks into the station, waits while it takes, and walks out again. When
// no station can use anything it gathers whatever is near, for the experience.
#include "app/autoplay/BotGoal.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"

class Entrance;
class FarmableMaterial;
class GameMaterial;
class MaterialTaker;

namespace app {

class Bot;

class GatherGoal : public BotGoal {
 public:
  static constexpr float kReach = 0.9f;  // from the hero to a node he can strike
  // At a station: nothing taken for this long means it has all it will get for now.
  static constexpr float kTakerIdleSeconds = 2.5f;
  // How far beyond a station the hero walks to leave its volume.
  static constexpr float kLeaveDistance = 4.0f;

  explicit GatherGoal(Bot& bot) : bot_(bot) {}

  const char* Name() const override { return "gather"; }
  bool Wants(float now) override;
  void Start() override;
  Status Tick() override;
  void Stop() override;
  const char* Activity() const override;
  void OnInventoryChange(const std::string& material, int delta) override;

 private:
  enum class Phase { ToNode, AtNode, ToTaker, AtTaker, Leaving };

  bool PlanForTaker(MaterialTaker& taker);
  FarmableMaterial* NearestNode(const GameMaterial* material) const;
  bool CanStrike(const FarmableMaterial& node) const;
  bool StepCovered(const MaterialTaker& taker) const;
  bool HoldsSomeNeed(const MaterialTaker& taker) const;
  void SetPhase(Phase phase);

  Status ToNode();
  Status AtNode();
  Status ToTaker();
  Status AtTaker();
  Status Leaving();

  Bot& bot_;
  Phase planned_ = Phase::ToNode;
  Phase phase_ = Phase::ToNode;
  engine::Ref<FarmableMaterial> node_;
  engine::Ref<MaterialTaker> taker_;
  // A door whose doorstep the walk starts from: off to its side first.
  engine::Ref<Entrance> asideFrom_;
  const GameMaterial* gathering_ = nullptr;
  int gatherGoal_ = 0;
  engine::Vector3 leaveTo_{0.0f};
  int takerStep_ = 0;
  int nodeHealth_ = 0;
};

}  // namespace app
