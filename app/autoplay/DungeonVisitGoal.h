#pragma once
// Once a run, after the peaceful start: into the nearest open dungeon entrance and back out
// through the interior's exit. A visit that takes too long is given up.
#include "app/autoplay/BotGoal.h"
#include "engine/object/Ref.h"

class Entrance;

namespace app {

class Bot;

class DungeonVisitGoal : public BotGoal {
 public:
  static constexpr float kVisitAt = 125.0f;    // game seconds before the bot looks in on a dungeon
  static constexpr float kVisitLimit = 40.0f;  // a walk to the door that takes longer is given up

  explicit DungeonVisitGoal(Bot& bot) : bot_(bot) {}

  const char* Name() const override { return "visit a dungeon"; }
  bool Wants(float now) override;
  void Start() override;
  Status Tick() override;
  const char* Activity() const override { return inside_ ? "leaving the dungeon" : "walking to a dungeon"; }

 private:
  Status ToDoor();
  Status Inside();

  Bot& bot_;
  engine::Ref<Entrance> door_;
  bool onDoorstep_ = false;
  bool outside_ = false;
  float started_ = 0.0f;
  bool inside_ = false;
  bool visited_ = false;
};

}  // namespace app
