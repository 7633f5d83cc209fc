/*
 * Picks a challenge that may run, walks the hero to it and takes him through its steps and out.
 * Wants chooses between an arena he can reach and a dungeon door with a trial behind it, and
 * leaves the choice in challenge_ and door_. Tick then runs a ladder of early returns whose order
 * matters: the door walk while door_ is set, the way out once leaving_ is set, the walk to the
 * start, the queued points in way_, and last the step's plate or enemies. step_ remembers the step
 * last seen, so a difference from the challenge's own state marks a finished step.
 */
#include "app/autoplay/ChallengeGoal.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/autoplay/Bot.h"
#include "app/autoplay/Doors.h"
#include "app/autoplay/GroundPath.h"
#include "buildings/Door.h"
#include "buildings/Entrance.h"
#include "enemies/Enemy.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/run/Time.h"
#include "player/LifeManager.h"
#include "world/Challenge.h"
#include "world/ReachSpot.h"

using engine::Time;
using engine::Vector3;

namespace app {

namespace {

Vector3 Centre(const Challenge& c) { return c.transform().position(); }

}  // namespace

// Runs are counted by challengeName, so arenas that share a name share the count. Tick raises it
// on completion alone, so a run given up or cut short by a death costs nothing. With kRuns at 2,
// counts of 0 and 1 pass.
bool ChallengeGoal::MayRun(const Challenge& c) const {
  if (!c.challengeAreaCol || !c.challengeAreaCol->enabled() || c.isActive) return false;
  const auto runs = runs_.find(c.challengeName);
  return runs == runs_.end() || runs->second < kRuns;
}

Challenge* ChallengeGoal::Ready() const {
  const Vector3 at = bot_.HeroPosition();
  Challenge* best = nullptr;
  for (Challenge* c : bot_.world().FindAll<Challenge>()) {
    // Distance is compared first, so GroundPath is asked only about a candidate nearer than the
    // best so far. A tie keeps the one found first.
    if (!MayRun(*c) || (best && Bot::Flat(Centre(*c), at) >= Bot::Flat(Centre(*best), at))) continue;
    if (GroundPath::Reachable(bot_, Centre(*c))) best = c;
  }
  return best;
}

// `trial` is written only together with a door, and it belongs to the door returned. On null it
// keeps what the caller put in, so the caller must test the door and not the trial.
Entrance* ChallengeGoal::TrialDoor(Challenge*& trial) const {
  if (!Doors::Showing(RenderingMode::Outside)) return nullptr;
  const Vector3 at = bot_.HeroPosition();
  const std::vector<Challenge*> challenges = bot_.world().FindAll<Challenge>();
  Entrance* best = nullptr;
  for (Entrance* e : bot_.world().FindAll<Entrance>()) {
    if (e->interiorRenderingMode != RenderingMode::Dungeons || !e->destination || !e->IsUnlocked()) continue;
    const Vector3 door = e->transform().position();
    if (best && Bot::Flat(door, at) >= Bot::Flat(best->transform().position(), at)) continue;
    if (!GroundPath::Reachable(bot_, door)) continue;
    const Vector3 arrival = e->destination->position();
    for (Challenge* c : challenges) {
      const Vector3 start = Centre(*c);
      // The first challenge that fits is taken, not the nearest to the arrival point. It must
      // share the arrival's floor and start within 30 units of it.
      if (!MayRun(*c) || !GroundPath::SameFloor(start, arrival) || Bot::Flat(start, arrival) > kTrialNearArrival)
        continue;
      best = e;
      trial = c;
      break;
    }
  }
  return best;
}

bool ChallengeGoal::Wants(float now) {
  LifeManager* life = bot_.Health();
  // triedAt_ starts at -1000, so the 60 second pause does not hold back the first try at 425.
  // Start sets it, not this method, so a look that finds nothing brings no pause.
  if (now < kChallengeAfter || now - triedAt_ < 60.0f) return false;
  if (!life || !life->alive || life->hp < kReadyHealth * life->MaxHP()) return false;
  // The nearer of an arena on his floor and a trial's door.
  Challenge* c = Ready();
  Challenge* trial = nullptr;
  Entrance* door = TrialDoor(trial);
  const Vector3 at = bot_.HeroPosition();
  // The door wins only when strictly nearer than the arena, or when there is no arena. Otherwise
  // it is cleared, because a door left in door_ would send Tick on a dungeon walk for an arena
  // that needs none.
  if (door && (!c || Bot::Flat(door->transform().position(), at) < Bot::Flat(Centre(*c), at))) {
    c = trial;
  } else {
    door = nullptr;
  }
  if (!c) return false;
  challenge_ = c;
  door_ = door ? engine::Ref<Entrance>(*door) : engine::Ref<Entrance>();
  return true;
}

void ChallengeGoal::Start() {
  started_ = triedAt_ = Time::time;
  // -1 means that no step has been seen yet. Tick needs it to tell a challenge still to be started
  // from one that has ended, since isActive is false in both cases.
  step_ = -1;
  leaving_ = false;
  onDoorstep_ = false;
  enemy_.reset();
  way_.clear();
  bot_.RestartProgress();
  if (door_)
    bot_.Print("walking to the challenge " + challenge_->challengeName + " through " + door_->entranceName);
  else
    bot_.Print("walking to the challenge " + challenge_->challengeName);
}

// runs_ and triedAt_ stay, as they must outlast a single attempt.
void ChallengeGoal::Stop() {
  challenge_.reset();
  door_.reset();
  enemy_.reset();
  way_.clear();
}

BotGoal::Status ChallengeGoal::ToDoor() {
  // Asked before the door and the time limit, so a hero who gets in on the last frame still counts
  // as arrived. Clearing door_ hands the following ticks to the rest of Tick, with a fresh 150
  // seconds for the run itself.
  if (Doors::Showing(RenderingMode::Dungeons)) {
    // In the trial's room: the run's clock starts now.
    door_.reset();
    started_ = Time::time;
    bot_.StopHero();
    bot_.RestartProgress();
    return Status::Running;
  }
  Entrance* door = door_.get();
  if (!door || Time::time - started_ > kDoorLimit) {
    if (door) bot_.Print("gave up the walk to " + door->entranceName);
    bot_.StopHero();
    return Status::Failed;
  }
  Doors::WalkIn(bot_, *door, onDoorstep_);
  return Status::Running;
}

BotGoal::Status ChallengeGoal::Tick() {
  Challenge* c = challenge_.get();
  LifeManager* life = bot_.Health();
  if (!c || !life) return Status::Failed;
  if (!life->alive) {
    bot_.StopHero();
    // Death is not reported as a failure here: the goal stands still and leaves it to the bot to
    // call Stop.
    return Status::Running;
  }
  if (door_) return ToDoor();
  if (Time::time - started_ > kRunLimit) {
    bot_.Print("gave up the challenge " + c->challengeName);
    bot_.StopHero();
    return Status::Failed;
  }
  // Must come before the test of isActive and step_ below, so that the walk out goes on whatever
  // state the challenge takes after its last step.
  if (leaving_) return FollowWay();
  if (!c->isActive && step_ < 0) return ToStart();

  // A step finished since the last frame: say so, and lay the way through the door it opened.
  const int steps = static_cast<int>(c->steps.size());
  // A challenge that is no longer active reads as one past its last step. With 3 steps the value
  // goes 0, 1, 2 and then 3, and 3 is what marks completion.
  const int now = c->isActive ? c->currentStep : steps;
  if (now != step_) {
    // On the first frame of a run step_ is still -1, so there is no finished step to report and no
    // door to pass.
    if (step_ >= 0) {
      bot_.Print("challenge step " + std::to_string(step_ + 1) + " of " + std::to_string(steps) + " done");
      const ChallengeStep& done = c->steps[step_];
      if (done.door) {
        // On to the next step's plate, or (after the last) a few steps out beyond the door.
        const Vector3 next = now < steps && c->steps[now].reachSpot ? c->steps[now].reachSpot->transform().position()
                                                                    : done.door->GetCenterPoint();
        AddDoorWay(*done.door, next);
        // AddDoorWay has just queued at least three points, so the last two exist. Here `next` is
        // the door's centre, which adds no fourth point: the last leg is the 1.6 from centre to
        // far side, and the extra point lies 2.4 further, 4.0 beyond the centre.
        if (now >= steps) way_.push_back(way_.back() + (way_.back() - way_[way_.size() - 2]) * 1.5f);
      }
    }
    step_ = now;
    if (now >= steps) {
      bot_.Print("challenge " + c->challengeName + " completed");
      ++runs_[c->challengeName];
      leaving_ = true;
      return FollowWay();
    }
    bot_.Print("challenge " + c->challengeName + ": step " + std::to_string(now + 1) + " of " + std::to_string(steps));
    bot_.RestartProgress();
  }
  // The queued door points come before the new step's plate or enemies, otherwise the hero would
  // steer straight at them through the wall.
  if (!way_.empty()) return FollowWay();

  const ChallengeStep& step = c->steps[step_];
  if (step.reachSpot) {
    const Vector3 plate = step.reachSpot->transform().position();
    bot_.Steer(plate);
    bot_.Approached(Bot::Flat(plate, bot_.HeroPosition()));
    return Status::Running;
  }
  return Fight(*c);
}

BotGoal::Status ChallengeGoal::ToStart() {
  Challenge* c = challenge_.get();
  if (!c->challengeAreaCol->enabled()) {
    // Someone else's run, or shut while we walked: nothing to do here now.
    bot_.StopHero();
    return Status::Failed;
  }
  const Vector3 start = Centre(*c);
  bot_.WalkTo(start);
  // Twice the usual patience: 12 seconds without getting closer end the walk.
  if (bot_.SinceProgress() > 2.0f * Bot::kStuckSeconds) {
    bot_.StopHero();
    return Status::Failed;
  }
  return Status::Running;
}

// Keeps to one enemy until it dies or is gone, then takes the nearest living one of the current
// step. Holding the target stops the hero from wavering between two at similar distances.
BotGoal::Status ChallengeGoal::Fight(Challenge& c) {
  Enemy* e = enemy_.get();
  if (!e || !e->IsAlive()) {
    e = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const engine::Ref<Enemy>& candidate : c.steps[step_].currentEnemies) {
      if (!candidate || !candidate->IsAlive()) continue;
      const float d = Bot::Flat(candidate->transform().position(), bot_.HeroPosition());
      if (d < best) {
        best = d;
        e = candidate.get();
      }
    }
    enemy_ = e ? engine::Ref<Enemy>(*e) : engine::Ref<Enemy>();
    if (!e) {
      // The next of the wave arrives in a moment.
      bot_.StopHero();
      // Waiting for the next enemy counts as progress, so the pause does not age the clock.
      bot_.Progressed();
      return Status::Running;
    }
  }
  const Vector3 target = e->transform().position();
  const float d = Bot::Flat(target, bot_.HeroPosition());
  if (d <= kStrikeReach) {
    bot_.Strike(e->transform());
    bot_.Progressed();
  } else {
    bot_.Steer(target);
    bot_.Approached(d);
  }
  return Status::Running;
}

BotGoal::Status ChallengeGoal::FollowWay() {
  if (way_.empty()) {
    // While the run goes on an empty way merely means nothing is queued; only on the way out does
    // it end the goal.
    if (!leaving_) return Status::Running;
    bot_.StopHero();
    return Status::Done;
  }
  const Vector3 next = way_.front();
  const float d = Bot::Flat(next, bot_.HeroPosition());
  if (d < 0.5f) {
    way_.erase(way_.begin());
    // The next point is usually farther off than the one just reached. Without the restart the old
    // best distance would stand, and walking towards the new point would not count as progress.
    bot_.RestartProgress();
    return Status::Running;
  }
  bot_.Steer(next);
  bot_.Approached(d);
  if (bot_.SinceProgress() > Bot::kStuckSeconds) {
    // Pushed off the way (a trap, a door still swinging): take the next point.
    way_.erase(way_.begin());
    bot_.RestartProgress();
  }
  return Status::Running;
}

void ChallengeGoal::AddDoorWay(const Door& door, const Vector3& to) {
  // Square through the doorway: the door's frame faces across its wall.
  const engine::Transform* frame = door.transform().parent();
  Vector3 across = frame ? frame->forward() : door.transform().forward();
  across.y = 0.0f;
  across = glm::normalize(across);
  const Vector3 centre = door.GetCenterPoint();
  // A positive product means the hero stands on the side `across` points to, so it is flipped to
  // point away from him. The points then run from his side to the far one whichever way the frame
  // faces.
  if (glm::dot(bot_.HeroPosition() - centre, across) > 0.0f) across = -across;
  way_.push_back(centre - across * kThroughDoor);
  way_.push_back(centre);
  const Vector3 far = centre + across * kThroughDoor;
  way_.push_back(far);
  // Then on straight ahead until level with `to`, clear of what stands beside the door.
  const float ahead = glm::dot(to - far, across);
  // With `to` 5.0 past the centre, `far` is at 1.6 and `ahead` is 3.4, so the last point is level
  // with it at 5.0. A `to` short of `far` adds nothing, which avoids turning back into the
  // doorway.
  if (ahead > 0.0f) way_.push_back(far + across * ahead);
}

}  // namespace app
