/*
 * Walks the hero to someone he can talk with and skips through any conversation with a simulated
 * finger. Wants accepts either a conversation already on screen or a reachable NPC, and Start
 * notes which of the two it was. Tick then walks until talk begins, taps while it lasts, and ends
 * once the hero is active again. Each tap is spread over two ticks: TapSkip presses and the Lift
 * at the head of the next Tick releases.
 */
#include "app/autoplay/TalkGoal.h"

#include "app/autoplay/Bot.h"
#include "app/autoplay/GroundPath.h"
#include "app/autoplay/Nearest.h"
#include "core/GameState.h"
#include "core/LevelManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/run/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "player/MovementController.h"
#include "world/DialogueSystem.h"
#include "world/NPC.h"
#include "world/Relic.h"
#include "world/RelicManager.h"

using engine::Time;
using engine::Vector3;

namespace app {

bool TalkGoal::Talking() { return DialogueSystem::instance && DialogueSystem::instance->Talking(); }

// Returns a copy of the names, so Start's snapshot stays as it was while the relics change. It is
// empty when there is no level or relic manager.
std::set<std::string> TalkGoal::RelicsInPlace() {
  std::set<std::string> names;
  RelicManager* relics = LevelManager::instance ? LevelManager::instance->relicManager.get() : nullptr;
  if (!relics) return names;
  for (const auto& sanctuary : relics->sanctuaries)
    for (const auto& place : sanctuary.relics)
      if (place.unlocked && place.relic) names.insert(place.relic->relicName);
  return names;
}

bool TalkGoal::Wants(float) {
  // Cleared first because the early return below must leave npc_ null: Start reads that as a
  // conversation with nobody chosen.
  npc_.reset();
  if (Talking()) return true;
  // Nearest calls this only for an NPC closer than the best accepted so far, and the walk is
  // examined last, after the simpler tests.
  NPC* best = Nearest<NPC>(bot_, [this](NPC& npc) {
    return npc.CanTalk() && !bot_.Shunned(&npc) && GroundPath::Walkable(bot_, npc.transform().position());
  });
  if (best) npc_ = *best;
  return best != nullptr;
}

// If talk is already on screen, talked_ starts true, so Tick neither announces a partner nor tries
// to walk. The name is copied into with_ because it is still printed after npc_ may have gone.
void TalkGoal::Start() {
  talked_ = Talking();
  relicsBefore_ = RelicsInPlace();
  nextTap_ = Time::time + kTapInterval;
  with_ = npc_ ? npc_->sceneObject().name() : std::string();
  if (npc_) bot_.Print("walking to talk with " + with_);
}

// Stopping can fall between press and release, so the finger is lifted here too; otherwise it
// would stay down on the screen.
void TalkGoal::Stop() {
  Lift();
  npc_.reset();
}

BotGoal::Status TalkGoal::Tick() {
  // Comes before a new tap can be made, so a press is always released before the next one begins.
  Lift();
  if (Talking()) {
    if (!talked_) bot_.Print("talking with " + with_);
    talked_ = true;
    bot_.StopHero();
    // The hero stands still on purpose during talk, so progress is reported for him.
    bot_.Progressed();
    // With a start at 10.0 the first tap comes at 10.45 or later, and the next is counted from the
    // tick that really tapped.
    if (Time::time >= nextTap_) {
      TapSkip();
      nextTap_ = Time::time + kTapInterval;
    }
    return Status::Running;
  }
  if (talked_) {
    // The last line is gone; the hero is handed back a moment later (longer after a reward).
    MovementController* hero = bot_.Hero();
    // The goal keeps running until control returns. Without a hero there is nothing to wait for,
    // and it finishes at once.
    if (hero && !hero->active) return Status::Running;
    bot_.Print(with_.empty() ? "skipped through a conversation" : "finished talking with " + with_);
    for (const std::string& name : RelicsInPlace())
      if (!relicsBefore_.count(name)) bot_.Print("won the relic " + name);
    return Status::Done;
  }
  NPC* npc = npc_.get();
  // Asked again on each tick, since an NPC who could talk when chosen may have stopped being able
  // to during the walk.
  if (!npc || !npc->CanTalk()) return Status::Failed;
  if (bot_.Stuck()) {
    bot_.Shun(npc);
    bot_.StopHero();
    return Status::Failed;
  }
  const Vector3 target = npc->transform().position();
  bot_.WalkTo(target);
  return Status::Running;
}

// The skip button sits on the game screen; a finger goes down on it and comes up next frame.
void TalkGoal::TapSkip() {
  GameState* screen = bot_.world().FindFirst<GameState>();
  if (!screen || screen->btns.empty() || !screen->btns.front()) return;
  engine::Button* skip = screen->btns.front().get();
  // A hidden button gets no touch. Tick still moves nextTap_ on, so the next try comes one
  // interval later.
  if (!skip->sceneObject().activeInHierarchy()) return;
  auto* area = dynamic_cast<engine::RectTransform*>(&skip->transform());
  if (!area) return;
  // The point is stored so that the release lands where the press did, even if the button has
  // moved.
  fingerAt_ = area->GetWorldRect().center();
  bot_.world().GetSystem<engine::InputSystem>().PushTouch(kFinger, fingerAt_, engine::TouchAction::Down);
  fingerDown_ = true;
}

// Does nothing unless a finger is down, which lets Tick and Stop call it freely.
void TalkGoal::Lift() {
  if (!fingerDown_) return;
  bot_.world().GetSystem<engine::InputSystem>().PushTouch(kFinger, fingerAt_, engine::TouchAction::Up);
  fingerDown_ = false;
}

}  // namespace app
