#pragma once
// With a relic newly won, the bot goes to see it: through the nearest open sanctuary door it can
// walk to, up to the relic's pedestal (where its label shows), and back out through the
// interior's exit; other new relics of the same sanctuary it sees in the same visit. Each relic
// is looked at once a run.
#include <set>
#include <string>

#include "app/autoplay/BotGoal.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"

class Entrance;

namespace app {

class Bot;

class SanctuaryVisitGoal : public BotGoal {
 public:
  // Doors are looked for this often while a relic waits to be seen.
  static constexpr float kLookEvery = 5.0f;
  // Close enough to the pedestal to stand in its label's area, and for how long.
  static constexpr float kPedestalReach = 1.6f;
  static constexpr float kLookSeconds = 2.0f;
  // A relic's display floats this far above the floor it stands on.
  static constexpr float kDisplayHeight = 2.5f;
  // A visit longer than this is given up.
  static constexpr float kVisitLimit = 90.0f;

  explicit SanctuaryVisitGoal(Bot& bot) : bot_(bot) {}

  const char* Name() const override { return "see a relic"; }
  bool Wants(float now) override;
  void Start() override;
  Status Tick() override;
  void Stop() override { door_.reset(); }
  const char* Activity() const override;

 private:
  enum class Phase { ToDoor, ToPedestal, Looking, ToExit };

  // The first relic in place not yet seen this run, and its pedestal.
  bool Unseen(std::string& relic, engine::Vector3& pedestal) const;
  Status ToDoor();
  Status ToPedestal();
  Status ToExit();
  void SetPhase(Phase phase);

  Bot& bot_;
  engine::Ref<Entrance> door_;
  bool onDoorstep_ = false;
  bool outside_ = false;
  Phase phase_ = Phase::ToDoor;
  std::string relic_;
  engine::Vector3 pedestal_{0.0f};
  std::set<std::string> seen_;
  float started_ = 0.0f;
  float phaseStarted_ = 0.0f;
  float nextLook_ = 0.0f;
};

}  // namespace app
