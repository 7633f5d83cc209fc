#pragma once
// Once the hero has built up for a while: through the gate in the fence to the camps, into the
// nearest enemy so the sword swings, and back to the safe side of the fence to regenerate when
// his health runs low.
#include "app/autoplay/BotGoal.h"
#include "engine/object/Ref.h"

class Enemy;

namespace app {

class Bot;

class FightCampsGoal : public BotGoal {
 public:
  // Game time spent building up before the bot goes fighting.
  static constexpr float kFightAfter = 300.0f;
  // Below this share of its health the bot backs off; it fights again above the second.
  static constexpr float kRetreatHealth = 0.4f;
  static constexpr float kRecoveredHealth = 0.95f;
  // Where the bot waits to regenerate, out of every enemy's sight.
  static constexpr float kSafeZ = 10.0f;
  // Close enough to an enemy to stand and let the sword swing.
  static constexpr float kStrikeReach = 1.0f;

  explicit FightCampsGoal(Bot& bot) : bot_(bot) {}

  const char* Name() const override { return "fight the camps"; }
  bool Wants(float now) override;
  void Start() override { SetPhase(planned_); }
  Status Tick() override;
  void Stop() override;
  const char* Activity() const override;

 private:
  enum class Phase { Fight, Retreat };

  Enemy* NearestEnemy() const;
  void SetPhase(Phase phase);
  Status Fight();
  Status Retreat();

  Bot& bot_;
  Phase planned_ = Phase::Fight;
  Phase phase_ = Phase::Fight;
  engine::Ref<Enemy> enemy_;
};

}  // namespace app
