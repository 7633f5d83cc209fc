// How the autoplay bot runs its goals, with goals of the test's own on a hero's scene: the first
// in the list that wants to go runs to its end, the next is picked in the same frame, and a bot
// with nothing to do asks again a second later.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/autoplay/BotGoal.h"
#include "engine/run/Time.h"
#include "game/player/HeroFixtures.h"
#include "support/TestWorld.h"

using app::Autoplay;
using app::BotGoal;

namespace {

// A goal that writes down every call, tagged with the frame it came in.
class ScriptedGoal : public BotGoal {
 public:
  ScriptedGoal(std::string name, std::vector<std::string>& log, const long& frame, std::function<bool()> wants,
               int ticks)
      : name_(std::move(name)), log_(log), frame_(frame), wants_(std::move(wants)), ticks_(ticks) {}

  const char* Name() const override { return name_.c_str(); }
  bool Wants(float) override {
    const bool yes = wants_();
    Note(yes ? "wants" : "declines");
    return yes;
  }
  void Start() override {
    Note("start");
    left_ = ticks_;
  }
  Status Tick() override {
    Note("tick");
    return --left_ > 0 ? Status::Running : Status::Done;
  }
  void Stop() override { Note("stop"); }

 private:
  void Note(const std::string& what) { log_.push_back(std::to_string(frame_) + " " + name_ + " " + what); }

  std::string name_;
  std::vector<std::string>& log_;
  const long& frame_;
  std::function<bool()> wants_;
  int ticks_;
  int left_ = 0;
};

struct BotRun {
  test::TestWorld tw;
  std::vector<std::string> log;
  long frame = 0;

  BotRun() { tw.LoadScene(hero_test::HeroScene()); }

  void Frames(Autoplay& bot, int n) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      tw.Step();
      bot.Tick();
    }
  }
};

TEST(AutoplayGoals, TheFirstGoalThatWantsRunsToItsEndAndTheNextStartsInTheSameFrame) {
  BotRun run;
  int firstAsked = 0;
  Autoplay bot(run.tw.world(), nullptr, [&](app::Bot&) {
    std::vector<std::unique_ptr<BotGoal>> goals;
    goals.push_back(std::make_unique<ScriptedGoal>("first", run.log, run.frame, [&] { return ++firstAsked == 1; }, 2));
    goals.push_back(std::make_unique<ScriptedGoal>("second", run.log, run.frame, [] { return true; }, 1));
    return goals;
  });
  EXPECT_STREQ(bot.activity(), "idle");
  run.Frames(bot, 2);
  EXPECT_STREQ(bot.activity(), "first");
  run.Frames(bot, 2);
  const std::vector<std::string> expected = {
      "1 first wants",  "1 first start",  // the second is not asked while the first wants to go
      "2 first tick",   "3 first tick",   "3 first stop",    "3 first declines", "3 second wants", "3 second start",
      "4 second tick",  "4 second stop",  "4 first declines", "4 second wants", "4 second start"};
  EXPECT_EQ(run.log, expected);
}

TEST(AutoplayGoals, WithNothingToDoTheBotAsksAgainASecondLater) {
  BotRun run;
  std::vector<float> asked;
  Autoplay bot(run.tw.world(), nullptr, [&](app::Bot&) {
    std::vector<std::unique_ptr<BotGoal>> goals;
    goals.push_back(std::make_unique<ScriptedGoal>("none", run.log, run.frame, [&] {
      asked.push_back(engine::Time::time);
      return false;
    }, 1));
    return goals;
  });
  run.Frames(bot, 200);
  ASSERT_EQ(asked.size(), 4u) << "at the start and after each idle second of 200 frames";
  for (size_t i = 1; i < asked.size(); ++i) {
    EXPECT_GT(asked[i] - asked[i - 1], Autoplay::kIdleSeconds);
    EXPECT_LT(asked[i] - asked[i - 1], Autoplay::kIdleSeconds + 0.05f);
  }
  EXPECT_STREQ(bot.activity(), "idle");
}

}  // namespace
