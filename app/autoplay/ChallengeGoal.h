#pragma once
// Once the hero is strong and whole after the peaceful start: into the nearest challenge arena
// whose start area is open (one he can reach, or a trial in a dungeon through its door), through
// its steps (the waves fought as at the camps, the plate reached through the door the last step
// opened) and out through the last door, which readies a replayable arena again. A death resets
// the arena; the bot tries again later. Each arena is run at most kRuns times.
#include <map>
#include <string>
#include <vector>

#include "app/autoplay/BotGoal.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"

class Challenge;
class Door;
class Enemy;
class Entrance;

namespace app {

class Bot;

class ChallengeGoal : public BotGoal {
 public:
  static constexpr float kChallengeAfter = 425.0f;  // game seconds of building up first
  static constexpr float kReadyHealth = 0.95f;
  static constexpr float kStrikeReach = 1.0f;
  static constexpr float kRunLimit = 150.0f;  // a run that takes longer is given up
  static constexpr float kDoorLimit = 150.0f;  // so is a walk to a trial's dungeon door
  static constexpr int kRuns = 2;
  // A trial lies in a dungeon whose arrival point is this near its start.
  static constexpr float kTrialNearArrival = 30.0f;
  // Steps taken through a door: this far before and after its centre.
  static constexpr float kThroughDoor = 1.6f;

  explicit ChallengeGoal(Bot& bot) : bot_(bot) {}

  const char* Name() const override { return "run a challenge"; }
  bool Wants(float now) override;
  void Start() override;
  Status Tick() override;
  void Stop() override;
  const char* Activity() const override { return "running a challenge"; }

 private:
  Status ToDoor();
  Status ToStart();
  Status Fight(Challenge& c);
  Status FollowWay();
  bool MayRun(const Challenge& c) const;
  Challenge* Ready() const;
  // Outdoors: an open dungeon door the hero can reach into a room holding a trial that may run.
  Entrance* TrialDoor(Challenge*& trial) const;
  // The way through a step's door from the hero's side: before it, its centre, beyond it, and on
  // until level with `to`.
  void AddDoorWay(const Door& door, const engine::Vector3& to);

  Bot& bot_;
  engine::Ref<Challenge> challenge_;
  // While walking to a trial's dungeon: its door.
  engine::Ref<Entrance> door_;
  bool onDoorstep_ = false;
  engine::Ref<Enemy> enemy_;
  std::vector<engine::Vector3> way_;
  int step_ = -1;
  std::map<std::string, int> runs_;  // by challenge name
  float started_ = 0.0f;
  float triedAt_ = -1000.0f;
  bool leaving_ = false;
};

}  // namespace app
