#pragma once
// A hero left standing in a room with nothing more to do there (the boss beaten, the chest
// opened) walks out through the room's exit, as a player would, and the game goes on outdoors.
#include "app/autoplay/BotGoal.h"

namespace app {

class Bot;

class LeaveInteriorGoal : public BotGoal {
 public:
  // A walk out that has not got there by then stops, and is tried again at the next ask.
  static constexpr float kLeaveLimit = 60.0f;

  explicit LeaveInteriorGoal(Bot& bot) : bot_(bot) {}

  const char* Name() const override { return "leave the room"; }
  bool Wants(float now) override;
  void Start() override;
  Status Tick() override;
  void Stop() override {}
  const char* Activity() const override { return "leaving the room"; }

 private:
  Bot& bot_;
  float started_ = 0.0f;
  bool outside_ = false;
};

}  // namespace app
