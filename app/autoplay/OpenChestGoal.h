#pragma once
// Opens the chests the hero can walk to, for their spell or relic: the nearest chest it has
// never opened on this save, with no living enemy standing guard by it (those wait until the
// camp is cleared or the room's boss is beaten), either on the hero's floor with ground all the
// way or in an interior behind an open door he can reach. It walks into the chest, stays while the
// prize flies in, notes what it won, and when it came through a door goes back out through the
// interior's exit and steps off the doorstep to the door's side.
#include <set>
#include <string>

#include "app/autoplay/BotGoal.h"
#include "engine/object/Ref.h"

class Chest;
class Entrance;

namespace app {

class Bot;

class OpenChestGoal : public BotGoal {
 public:
  // A living enemy this close to a chest keeps the bot away from it.
  static constexpr float kGuardRadius = 12.0f;
  // A living boss keeps every chest of its room (an interior is 40 across).
  static constexpr float kBossRoomRadius = 30.0f;
  // From the lid opening to the prize in hand (0.7 s to the fly-in, its flight, 0.5 s more).
  static constexpr float kPrizeSeconds = 2.0f;
  // A way out of an interior that takes longer than this is given up.
  static constexpr float kExitLimit = 30.0f;

  explicit OpenChestGoal(Bot& bot) : bot_(bot) {}

  const char* Name() const override { return "open a chest"; }
  bool Wants(float now) override;
  void Start() override;
  Status Tick() override;
  void Stop() override;
  const char* Activity() const override;

 private:
  enum class Phase { ToDoor, ToChest, Prize, ToExit, ClearDoor };

  bool Worth(Chest& chest) const;
  bool Guarded(const Chest& chest) const;
  // The open door on the hero's floor through which the chest can be walked to (none: null),
  // and the length of that way.
  Entrance* DoorTo(const Chest& chest, float& way) const;
  // The spells owned and the relics in place, by name.
  std::set<std::string> Owned() const;
  void ReportPrize();
  void SetPhase(Phase phase);
  Status ToDoor();
  Status ToChest();
  Status ToExit();
  Status ClearDoor();

  Bot& bot_;
  engine::Ref<Chest> chest_;
  engine::Ref<Entrance> door_;
  bool onDoorstep_ = false;
  bool throughDoor_ = false;
  Phase phase_ = Phase::ToChest;
  float phaseStarted_ = 0.0f;
  std::set<std::string> ownedBefore_;
};

}  // namespace app
