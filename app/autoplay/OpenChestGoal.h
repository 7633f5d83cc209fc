#pragma once
// Opens the chests the hero can walk to, for their spell or relic: the nearest chest it has
// never opened on this save, on the same floor with ground all the way, and with no living enemy
// standing guard by it (those wait until the camp is cleared). It walks into the chest, stays
// while the prize flies in and notes what it won.
#include <set>
#include <string>

#include "app/autoplay/BotGoal.h"
#include "engine/object/Ref.h"

class Chest;

namespace app {

class Bot;

class OpenChestGoal : public BotGoal {
 public:
  // A living enemy this close to a chest keeps the bot away from it.
  static constexpr float kGuardRadius = 12.0f;
  // From the lid opening to the prize in hand (0.7 s to the fly-in, its flight, 0.5 s more).
  static constexpr float kPrizeSeconds = 2.0f;

  explicit OpenChestGoal(Bot& bot) : bot_(bot) {}

  const char* Name() const override { return "open a chest"; }
  bool Wants(float now) override;
  void Start() override;
  Status Tick() override;
  void Stop() override { chest_.reset(); }
  const char* Activity() const override { return openedAt_ < 0.0f ? "walking to a chest" : "taking a chest's prize"; }

 private:
  bool Worth(Chest& chest) const;
  bool Guarded(const Chest& chest) const;
  // The spells owned and the relics in place, by name.
  std::set<std::string> Owned() const;
  void ReportPrize();

  Bot& bot_;
  engine::Ref<Chest> chest_;
  float openedAt_ = -1.0f;
  std::set<std::string> ownedBefore_;
};

}  // namespace app
