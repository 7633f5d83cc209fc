#pragma once
// Talks to the people of the island as a player does: walks into the talk area of the nearest
// one who has something to say (revealed, talk area open, reachable on foot), and while any
// conversation is on screen taps the skip button with a finger, a little after each line has
// started, until the hero is his own again, and notes a relic a quest gave. A conversation that
// comes up while another goal runs (an enemy's speech met on the way, a quest's closing talk at
// its taker) stops that goal and is skipped through the same way.
#include <set>
#include <string>

#include "app/autoplay/BotGoal.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"

class NPC;

namespace app {

class Bot;

class TalkGoal : public BotGoal {
 public:
  // Between two taps: the first completes the typing line, the next moves on.
  static constexpr float kTapInterval = 0.45f;
  // The finger that taps the skip button (the title screen uses finger 0).
  static constexpr int kFinger = 1;

  explicit TalkGoal(Bot& bot) : bot_(bot) {}

  const char* Name() const override { return "talk"; }
  bool Wants(float now) override;
  void Start() override;
  Status Tick() override;
  void Stop() override;
  const char* Activity() const override { return talked_ ? "talking" : "walking to talk"; }
  bool CarriesOnInConversation() const override { return true; }

  // A conversation is on screen.
  static bool Talking();

 private:
  // The relics in their places, by name: a quest's closing talk ends with one more.
  static std::set<std::string> RelicsInPlace();
  void TapSkip();
  void Lift();

  Bot& bot_;
  engine::Ref<NPC> npc_;
  std::string with_;
  std::set<std::string> relicsBefore_;
  bool talked_ = false;
  float nextTap_ = 0.0f;
  bool fingerDown_ = false;
  engine::Vector2 fingerAt_{0.0f};
};

}  // namespace app
