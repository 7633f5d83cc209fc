#pragma once
// When the hero is whole and his sword strong enough: through an open dungeon door into a boss's
// room, and the fight — in close to strike while the boss is tired, asleep or idle, clear of it
// while it hops, leaps, spins or fires, and round the back of a boss that never walks. The bot
// reports the boss's phases as they change and the win, and walks back out. A lost fight ends
// with the respawn; once healed the bot goes back for another try.
#include <map>
#include <set>
#include <string>

#include "app/autoplay/BotGoal.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"

class Boss;
class Entrance;

namespace app {

class Bot;

class BossFightGoal : public BotGoal {
 public:
  static constexpr float kBossAfter = 480.0f;  // game seconds of building up first
  static constexpr int kSwordNeeded = 1;       // the sword level a fight needs
  static constexpr float kReadyHealth = 0.95f;
  static constexpr float kReach = 1.0f;       // beyond the boss's body
  static constexpr float kClearOf = 8.0f;     // how far off the bot keeps while the boss attacks
  static constexpr float kFightLimit = 240.0f;

  explicit BossFightGoal(Bot& bot) : bot_(bot) {}

  const char* Name() const override { return "fight a boss"; }
  bool Wants(float now) override;
  void Start() override;
  Status Tick() override;
  void Stop() override;
  const char* Activity() const override { return inside_ ? "fighting a boss" : "walking to a boss"; }

 private:
  Status ToDoor();
  Status Fight();
  // The boss's phase as the transcript names it.
  static std::string Phase(const Boss& boss);
  // Whether the boss is attacking so that standing close would hurt.
  static bool Dangerous(const Boss& boss);
  engine::Vector3 ClearSpot() const;
  void ReportPhase();

  Bot& bot_;
  engine::Ref<Boss> boss_;
  engine::Ref<Entrance> door_;
  engine::Vector3 roomCentre_{0.0f};
  std::set<const Boss*> beaten_;
  std::string phase_;
  float started_ = 0.0f;
  bool inside_ = false;
  bool onDoorstep_ = false;
  std::map<const Boss*, int> tries_;  // fights begun, per boss
};

}  // namespace app
