#pragma once
// Opens the way to the next land: when the bot holds everything a bridge's building site still
// asks for (a land with a camp only once the bot fights camps), it walks into the site and stands
// there while it takes; once the land has risen and its bridge is built it walks a few steps onto
// the land (into its biome when it has another) and back to the site, so the other goals carry on
// where they left off.
#include <string>

#include "app/autoplay/BotGoal.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"

class Land;
class MaterialTaker;

namespace app {

class Bot;

class DiscoverLandGoal : public BotGoal {
 public:
  // A site that has taken nothing for this long has all it will get for now.
  static constexpr float kSiteIdleSeconds = 3.0f;
  // From discovery until the bridge must be walkable (the rise and the plank-by-plank build).
  static constexpr float kBuildLimit = 8.0f;
  // A walk that takes longer than this is given up.
  static constexpr float kWalkLimit = 60.0f;
  // Close enough to where the bot walks.
  static constexpr float kArrived = 2.0f;
  // How often the bot looks for a site it could feed.
  static constexpr float kLookEvery = 2.0f;
  // How far past a new bridge's last plank the bot walks onto the land.
  static constexpr float kOnLand = 6.0f;

  explicit DiscoverLandGoal(Bot& bot) : bot_(bot) {}

  // The land a material taker discovers when fed in full, or null when it is no bridge site.
  static Land* LandOpenedBy(const MaterialTaker& taker);

  const char* Name() const override { return "discover a land"; }
  bool Wants(float now) override;
  void Start() override;
  Status Tick() override;
  void Stop() override;
  const char* Activity() const override;
  void OnInventoryChange(const std::string& material, int delta) override;

 private:
  enum class Phase { ToSite, AtSite, Building, Over, Back };

  bool Covered(const MaterialTaker& site) const;
  void SetPhase(Phase phase);
  Status Walk(const engine::Vector3& to, Phase next);

  Bot& bot_;
  Phase phase_ = Phase::ToSite;
  engine::Ref<MaterialTaker> site_;
  engine::Ref<Land> land_;
  engine::Vector3 home_{0.0f};
  engine::Vector3 over_{0.0f};
  float phaseStarted_ = 0.0f;
  float nextLook_ = 0.0f;
};

}  // namespace app
