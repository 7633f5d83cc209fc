#pragma once
// One thing the autoplay bot can set out to do: gather for the stations, fight the camps, look in
// on a dungeon. The bot asks its goals in the order app/autoplay/Goals.cpp lists them whenever it
// is free; the first that wants to go is started and ticked once a frame until it reports that it
// is done or has failed, and then the bot asks again (in the same frame). A goal runs until it
// ends: a later chance does not interrupt it, only the hero's death does (with Stop), and a
// conversation coming up on screen, which takes the hero's control away until it is tapped
// through, stops every goal but the one that taps (the bot then asks again).
#include <string>

namespace app {

class BotGoal {
 public:
  enum class Status { Running, Done, Failed };

  virtual ~BotGoal() = default;

  // Short and stable: it names the goal in logs and tests.
  virtual const char* Name() const = 0;
  // Whether the goal has something to do now (game seconds). It may pick its target here for
  // Start to follow, but must leave the hero alone: a goal listed later is asked only when every
  // goal before it said no.
  virtual bool Wants(float now) = 0;
  // Called right after Wants said yes; the bot has just restarted its progress clock.
  virtual void Start() = 0;
  // Once a frame while the goal runs, after the world stepped.
  virtual Status Tick() = 0;
  // The goal ended (on its own or because the hero died): forget the target.
  virtual void Stop() {}
  // Whether the goal goes on while a conversation is on screen (only the one that taps through it).
  virtual bool CarriesOnInConversation() const { return false; }
  // What the bot is doing while this goal runs, for tests and logs.
  virtual const char* Activity() const { return Name(); }
  // The running goal hears each change of a material's amount in the inventory (+ gained).
  virtual void OnInventoryChange(const std::string& material, int delta) {
    (void)material;
    (void)delta;
  }
};

}  // namespace app
