#pragma once
// The headless bot: it plays the island the way a player with a gamepad would, through the
// "Horizontal"/"Vertical" axes the joystick manager reads and a finger on the title screen's Play
// button. What it sets out to do are its goals (app/autoplay/Goals.cpp lists them, most urgent
// first): gather what the deposit stations need and bring it to them, look in on a dungeon once,
// and after a while go through the fence's gate to fight the camps. One line per event that
// matters (gathering batches, deposits, completed steps, tool upgrades, level-ups, unlocks, kills,
// hits, deaths, travels) goes to the printer, stamped with the game time.
#include <functional>
#include <memory>
#include <vector>

#include "app/autoplay/Bot.h"
#include "app/autoplay/BotGoal.h"
#include "app/autoplay/Goals.h"
#include "app/autoplay/TitleTap.h"
#include "app/autoplay/Transcript.h"

namespace engine {
class World;
}  // namespace engine

namespace app {

class Autoplay {
 public:
  using Printer = Bot::Printer;
  using GoalMaker = std::function<std::vector<std::unique_ptr<BotGoal>>(Bot&)>;

  // World scans (unlocks, level, station steps) run this often.
  static constexpr float kScanInterval = 0.25f;
  // Free and with nothing to do: the goals are asked again after this long.
  static constexpr float kIdleSeconds = 1.0f;

  // The goals come from app/autoplay/Goals.cpp; a test may hand its own.
  Autoplay(engine::World& world, Printer print, const GoalMaker& makeGoals = MakeGoals);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Once per frame, after World::Step.
  void Tick();

  // What the bot is doing, for tests and logs.
  const char* activity() const;

 private:
  // Runs the current goal, or looks for one when free.
  void Act();
  // Whether one of the goals taps through conversations.
  bool CanTapThrough() const;
  // Starts the first goal that wants to go, else stays free.
  void Choose();
  // Ends the current goal (if any) and leaves the bot free.
  void Drop();

  Bot bot_;
  TitleTap title_;
  Transcript transcript_;
  std::vector<std::unique_ptr<BotGoal>> goals_;
  BotGoal* goal_ = nullptr;
  float nextScan_ = 0.0f;
};

}  // namespace app
