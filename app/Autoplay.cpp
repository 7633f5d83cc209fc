/*
 * Drives the bot frame by frame: Tick brings the inventory and transcript up to date, then Act
 * runs the goal in hand or looks for another. The goals_ list owns the goals and goal_ merely
 * points at one of them, null meaning free. Act drops a goal before choosing the next, so Stop
 * comes before another Start.
 */
#include "app/Autoplay.h"

#include <algorithm>

#include "app/autoplay/TalkGoal.h"
#include "engine/run/Time.h"

using engine::Time;

namespace app {

Autoplay::Autoplay(engine::World& world, Printer print, const GoalMaker& makeGoals)
    : bot_(world, std::move(print)), title_(bot_), transcript_(bot_), goals_(makeGoals(bot_)) {
  bot_.inventory().SetListener([this](const std::string& material, int delta) {
    if (goal_) goal_->OnInventoryChange(material, delta);
  });
}

Autoplay::~Autoplay() = default;

const char* Autoplay::activity() const { return goal_ ? goal_->Activity() : "idle"; }

void Autoplay::Tick() {
  bot_.inventory().Follow();
  title_.Lift();
  if (Time::time >= nextScan_) {
    // Counted from now, not from the missed due time: a scan due at 1.00 but run at 1.10 is next
    // due at 1.35, with no burst to catch up.
    nextScan_ = Time::time + kScanInterval;
    title_.Tap();
    transcript_.Scan();
  }
  bot_.inventory().Flush(false);
  transcript_.WatchWorld();
  if (!bot_.Hero()) return;
  if (transcript_.WatchHealth()) Drop();
  Act();
}

void Autoplay::Act() {
  // Whatever the bot was doing, a conversation on screen (an enemy's speech met on the way) has
  // the hero standing until it is tapped through: the talk goal takes over at once.
  if (goal_ && !goal_->CarriesOnInConversation() && TalkGoal::Talking() && CanTapThrough()) {
    Drop();
    Choose();
  }
  if (!goal_) {
    bot_.StopHero();
    if (bot_.SinceProgress() > kIdleSeconds || bot_.lastProgress() == 0.0f) Choose();
    return;
  }
  if (goal_->Tick() == BotGoal::Status::Running) return;
  Drop();
  Choose();
}

bool Autoplay::CanTapThrough() const {
  return std::any_of(goals_.begin(), goals_.end(), [](const auto& g) { return g->CarriesOnInConversation(); });
}

void Autoplay::Choose() {
  // List order is priority: the first willing goal wins and later ones are not asked.
  for (auto& goal : goals_) {
    if (!goal->Wants(Time::time)) continue;
    goal_ = goal.get();
    bot_.RestartProgress();
    goal_->Start();
    return;
  }
  bot_.RestartProgress();
}

void Autoplay::Drop() {
  if (goal_) goal_->Stop();
  goal_ = nullptr;
  bot_.RestartProgress();
}

}  // namespace app
