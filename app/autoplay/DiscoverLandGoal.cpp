/*
 * Feeds a bridge's building site, waits for the bridge and crosses it and back. Wants picks the
 * nearest site the inventory can cover and stores it with its land; Tick then moves through the
 * phases ToSite, AtSite, Building, Over and Back. SetPhase is the one place that changes phase,
 * since the time limits and the progress clock must restart with it. The land has to stay alive
 * throughout, while the site matters only until the land is discovered.
 */
#include "app/autoplay/DiscoverLandGoal.h"

#include <limits>

#include "app/autoplay/Bot.h"
#include "app/autoplay/Doors.h"
#include "app/autoplay/FightCampsGoal.h"
#include "app/autoplay/GroundPath.h"
#include "app/autoplay/LandNavigator.h"
#include "buildings/MaterialTaker.h"
#include "engine/core/World.h"
#include "engine/run/Time.h"
#include "world/Bridge.h"
#include "world/Land.h"
#include "world/LandDynamic.h"

using engine::Time;
using engine::Vector3;

namespace app {

namespace {

// A few steps onto the land beyond a bridge: over its biome border, clear of its camp.
Vector3 BeyondBridge(const Bridge& bridge) {
  // Needs a bridge with at least one part, which Wants has checked. Heights are dropped: parts
  // from x 0 to x 8 give a point at x 14, 6 past the last one.
  const Vector3 first = bridge.Parts().front()->position(), last = bridge.Parts().back()->position();
  Vector3 along(last.x - first.x, 0.0f, last.z - first.z);
  const float length = glm::length(along);
  // A bridge of one part has no direction, and dividing by its zero length would spoil the point;
  // the last part's own position is used then.
  along = length > 1e-3f ? along / length : Vector3(0.0f);
  return Vector3(last.x, 0.0f, last.z) + along * DiscoverLandGoal::kOnLand;
}

}  // namespace

// The link is found through the site's completion listeners: the first one that calls "Discover"
// on an object carrying a Land names the land.
Land* DiscoverLandGoal::LandOpenedBy(const MaterialTaker& taker) {
  for (const auto& l : taker.NeedsCompleted.listeners)
    if (l.method == "Discover" && l.target)
      if (Land* land = l.target->GetComponent<Land>()) return land;
  return nullptr;
}

// Looks at the current step alone. A need already met is skipped, so with 4 and 0 units missing,
// holding 4 of the first is enough. A step with nothing missing gives false, as there is nothing
// to bring.
bool DiscoverLandGoal::Covered(const MaterialTaker& site) const {
  if (site.CurrentStep() >= static_cast<int>(site.steps.size())) return false;
  const Step& step = site.steps[static_cast<size_t>(site.CurrentStep())];
  bool anything = false;
  for (size_t i = 0; i < step.needs.size(); ++i) {
    const int missing = site.GetCurrentAmountNeeded(static_cast<int>(i));
    if (missing <= 0) continue;
    anything = true;
    if (bot_.Held(step.needs[i].relatedMaterial) < missing) return false;
  }
  return anything;
}

bool DiscoverLandGoal::Wants(float now) {
  if (now < nextLook_ || !Doors::Showing(RenderingMode::Outside)) return false;
  nextLook_ = now + kLookEvery;
  // Drops the pick of an earlier look, so the result below speaks for this round only.
  Stop();
  const Vector3 at = bot_.HeroPosition();
  float best = std::numeric_limits<float>::max();
  for (MaterialTaker* site : bot_.world().FindAll<MaterialTaker>()) {
    if (site->completed || !site->ready || bot_.Shunned(site)) continue;
    Land* land = LandOpenedBy(*site);
    if (!land || land->alreadyDiscovered || !land->bridge || land->bridge->Parts().empty() || !Covered(*site))
      continue;
    // A land with a camp wakes it: only once the bot is ready to fight camps.
    if (now < FightCampsGoal::kFightAfter && dynamic_cast<LandDynamic*>(land)) continue;
    // Only sites on land that has risen: one under the sea waits for its own land.
    const Vector3 p = site->transform().position();
    if (!GroundPath::SameFloor(p, at)) continue;
    const float d = Bot::Flat(p, at);
    if (d < best) {
      best = d;
      site_ = *site;
      land_ = *land;
    }
  }
  return site_ && land_;
}

void DiscoverLandGoal::Start() {
  // Kept as a position because the way back must still be known if the site itself is gone by
  // then.
  home_ = site_->transform().position();
  bot_.Print("walking to " + site_->sceneObject().name());
  SetPhase(Phase::ToSite);
}

void DiscoverLandGoal::Stop() {
  site_.reset();
  land_.reset();
}

const char* DiscoverLandGoal::Activity() const {
  switch (phase_) {
    case Phase::ToSite: return "walking to a bridge site";
    case Phase::AtSite: return "building a bridge";
    case Phase::Building: return "watching a land rise";
    case Phase::Over: return "crossing to a new land";
    case Phase::Back: return "crossing back";
  }
  return Name();
}

void DiscoverLandGoal::OnInventoryChange(const std::string& material, int delta) {
  (void)material;
  // Material leaving the inventory is the sign that the site is still taking. It restarts the 3
  // second idle clock that Tick watches in AtSite.
  if (delta < 0 && phase_ == Phase::AtSite) bot_.Progressed();
}

void DiscoverLandGoal::SetPhase(Phase phase) {
  phase_ = phase;
  phaseStarted_ = Time::time;
  bot_.RestartProgress();
}

// Route does not count progress, so the 60 seconds since the phase began are what ends a walk that
// gets nowhere.
BotGoal::Status DiscoverLandGoal::Walk(const Vector3& to, Phase next) {
  if (Bot::Flat(bot_.HeroPosition(), to) < kArrived) {
    SetPhase(next);
    return Status::Running;
  }
  if (Time::time - phaseStarted_ > kWalkLimit) {
    bot_.StopHero();
    return Status::Failed;
  }
  bot_.Route(to);
  return Status::Running;
}

BotGoal::Status DiscoverLandGoal::Tick() {
  MaterialTaker* site = site_.get();
  Land* land = land_.get();
  if (!land || !Doors::Showing(RenderingMode::Outside)) {
    bot_.StopHero();
    return Status::Failed;
  }
  switch (phase_) {
    case Phase::ToSite:
      // Asked before the site is tested: a completed site would otherwise read as a failure
      // although its land is already open.
      if (land->alreadyDiscovered) {
        SetPhase(Phase::Building);
        return Status::Running;
      }
      if (!site || site->completed) return Status::Failed;
      if (site->startCountingAmount) {
        bot_.StopHero();
        SetPhase(Phase::AtSite);
        return Status::Running;
      }
      bot_.WalkTo(site->transform().position());
      if (bot_.Stuck()) {
        bot_.Shun(site);
        return Status::Failed;
      }
      return Status::Running;
    case Phase::AtSite:
      bot_.StopHero();
      // Discovery comes before the idle test, so a site that stopped taking because it is full is
      // not shunned.
      if (land->alreadyDiscovered) {
        SetPhase(Phase::Building);
        return Status::Running;
      }
      if (bot_.SinceProgress() > kSiteIdleSeconds) {
        if (site) bot_.Shun(site);
        return Status::Failed;
      }
      return Status::Running;
    case Phase::Building:
      bot_.StopHero();
      // The bridge is tested before the limit, so one that opens just as the 8 seconds run out is
      // still crossed.
      if (land->bridge && LandNavigator::Open(*land->bridge)) {
        bot_.Print("crossing to " + land->landName);
        over_ = BeyondBridge(*land->bridge);
        SetPhase(Phase::Over);
      } else if (Time::time - phaseStarted_ > kBuildLimit) {
        return Status::Failed;
      }
      return Status::Running;
    case Phase::Over:
      return Walk(over_, Phase::Back);
    case Phase::Back:
      // Arrival has to be caught here. Walk would answer it by entering Back again, restarting the
      // clocks and reporting Running without end.
      if (Bot::Flat(bot_.HeroPosition(), home_) < kArrived) {
        bot_.StopHero();
        return Status::Done;
      }
      return Walk(home_, Phase::Back);
  }
  return Status::Failed;
}

}  // namespace app
