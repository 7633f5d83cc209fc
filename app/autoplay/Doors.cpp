/*
 * Finds doors and steers the hero through them, in or out, one call per frame. Which way a door
 * leads is read from its interiorRenderingMode: Outside marks an exit, other modes a way in.
 * WalkIn goes by the doorstep and then into the door, while LeaveBy chains WalkOut and StepAside.
 * The class keeps no state between calls; the caller holds the flags onDoorstep and outside and
 * must clear them before a new passage.
 */
#include "app/autoplay/Doors.h"

#include <cmath>

#include "app/autoplay/Bot.h"
#include "app/autoplay/GroundPath.h"
#include "buildings/Entrance.h"
#include "core/RenderingManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "player/MovementController.h"

using engine::Vector3;

namespace app {

bool Doors::Showing(RenderingMode mode) {
  // Without a RenderingManager the answer is false for every mode, so callers treat the hero as
  // being neither outside nor inside.
  return RenderingManager::instance && RenderingManager::instance->renderingMode == mode;
}

Entrance* Doors::NearestExit(Bot& bot) {
  const Vector3 at = bot.HeroPosition();
  Entrance* exit = nullptr;
  for (Entrance* e : bot.world().FindAll<Entrance>()) {
    const Vector3 door = e->transform().position();
    if (e->interiorRenderingMode != RenderingMode::Outside || !GroundPath::SameFloor(door, at)) continue;
    if (!exit || Bot::Flat(door, at) < Bot::Flat(exit->transform().position(), at)) exit = e;
  }
  return exit;
}

// An empty `into` accepts a door to whichever interior; exits are left out in both cases.
Entrance* Doors::NearestDoor(Bot& bot, std::optional<RenderingMode> into) {
  const Vector3 at = bot.HeroPosition();
  Entrance* door = nullptr;
  for (Entrance* e : bot.world().FindAll<Entrance>()) {
    if (e->interiorRenderingMode == RenderingMode::Outside || (into && e->interiorRenderingMode != *into)) continue;
    const Vector3 p = e->transform().position();
    if (!GroundPath::SameFloor(p, at)) continue;
    if (!door || Bot::Flat(p, at) < Bot::Flat(door->transform().position(), at)) door = e;
  }
  return door;
}

bool Doors::LeaveBy(Bot& bot, const Entrance* door, bool& outside) {
  if (!WalkOut(bot)) return false;
  // Runs once per passage. The time spent getting out would otherwise count against StepAside,
  // which gives up when the bot is stuck.
  if (!outside) {
    outside = true;
    bot.RestartProgress();
  }
  if (!door) door = NearestDoor(bot);
  return !door || StepAside(bot, *door);
}

Entrance* Doors::DoorBeside(Bot& bot) {
  if (!Showing(RenderingMode::Outside)) return nullptr;
  Entrance* door = NearestDoor(bot);
  if (!door) return nullptr;
  const Vector3 at = bot.HeroPosition(), d = door->transform().position();
  return GroundPath::SameFloor(d, at) && Bot::Flat(d, at) < kBesideDoor ? door : nullptr;
}

void Doors::WalkIn(Bot& bot, const Entrance& door, bool& onDoorstep) {
  const Vector3 step = Doorstep(door);
  // Once set, the flag stays set, so a hero pushed back over the line while entering is not sent
  // to the doorstep again. The target changes at this moment, hence the restart of the progress
  // clock.
  if (!onDoorstep && (InFront(door, bot.HeroPosition()) || Bot::Flat(step, bot.HeroPosition()) < kOnDoorstep)) {
    onDoorstep = true;
    bot.RestartProgress();
  }
  const Vector3 target = onDoorstep ? door.transform().position() : step;
  bot.WalkTo(target);
}

namespace {

// Half the hero's width and a little more.
constexpr float kShoulder = 0.6f;

// Whether something solid (a wall, not the hero himself) stands on the straight way.
bool Blocked(Bot& bot, const Vector3& from, const Vector3& to) {
  Vector3 way(to.x - from.x, 0.0f, to.z - from.z);
  const float length = glm::length(way);
  // Start and end coincide: nothing can stand between, and there is no direction to normalise.
  if (length < 1e-3f) return false;
  way /= length;
  // Down the middle and along both shoulders, so that a corner catching the body counts.
  const Vector3 shoulder = Vector3(-way.z, 0.0f, way.x) * kShoulder;
  for (const Vector3& off : {Vector3(0.0f), shoulder, -shoulder}) {
    const Vector3 waist = from + off + Vector3(0.0f, 0.8f, 0.0f);
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(waist, way, length, engine::Physics::kDefaultQueryLayers, false)) {
      if (!hit.collider) continue;
      // The rays start inside or close to the hero's own body, which would otherwise block each
      // way he tries.
      if (bot.Hero() && hit.collider->sceneObject().GetComponentInParent<MovementController>() == bot.Hero()) continue;
      return true;
    }
  }
  return false;
}

}  // namespace

Vector3 Doors::WayOut(Bot& bot, const Entrance& exit) {
  const Vector3 door = exit.transform().position();
  const Vector3 at = bot.HeroPosition();
  // A room's way in runs straight from its exit to where the hero arrives and on into the
  // room; a hero off to the side behind a wall lines up with that lane first.
  Vector3 inward(0.0f);
  for (Entrance* e : bot.world().FindAll<Entrance>()) {
    if (e == &exit || !e->destination) continue;
    const Vector3 arrival = e->destination->position();
    if (GroundPath::SameFloor(arrival, door) && Bot::Flat(arrival, door) < kArrivalNear)
      inward = Vector3(arrival.x - door.x, 0.0f, arrival.z - door.z);
  }
  // The detour is taken only when a lane is known and the straight way is blocked. A room with no
  // arrival point near this exit falls back to walking at the door.
  if (glm::length(inward) < 1e-3f || !Blocked(bot, at, door)) return door;
  inward = glm::normalize(inward);
  const Vector3 rel(at.x - door.x, 0.0f, at.z - door.z);
  const float along = glm::dot(rel, inward);
  // `along` is how deep in the room the hero is and `side` how far off the lane. With inward (0,
  // 0, 1) and the hero at (3, 0, 5) from the door they are 5 and -3, so the side is compared by
  // its absolute value.
  const float side = glm::dot(rel, Vector3(-inward.z, 0.0f, inward.x));
  if (along <= kLaneStart || std::abs(side) <= kOnLane) return door;
  return door + inward * kLaneStart + inward * kLaneOut;
}

bool Doors::WalkOut(Bot& bot) {
  if (Showing(RenderingMode::Outside)) {
    bot.StopHero();
    return true;
  }
  // With no exit on this floor the joystick is left as it was, and the caller still gets false.
  if (Entrance* exit = NearestExit(bot)) bot.Steer(WayOut(bot, *exit));
  return false;
}

bool Doors::StepAside(Bot& bot, const Entrance& door) {
  const Vector3 side = door.transform().position() + Vector3(kAside, 0.0f, 0.0f);
  const float d = Bot::Flat(side, bot.HeroPosition());
  // True also when the hero got stuck on the way, so it means the step aside is over, not that he
  // reached the spot.
  if (d < kAsideReached || bot.Stuck()) {
    bot.StopHero();
    return true;
  }
  bot.Steer(side);
  bot.Approached(d);
  return false;
}

bool Doors::InFront(const Entrance& door, const Vector3& at) {
  const Vector3 centre = door.transform().position();
  const Vector3 step = Doorstep(door) - centre;
  // A doorstep that falls on the door's centre gives a product of 0, which counts as in front. A
  // door without a usable doorway point is therefore entered at once from either side.
  return glm::dot(Vector3(at.x - centre.x, 0.0f, at.z - centre.z), step) >= 0.0f;
}

Vector3 Doors::Doorstep(const Entrance& door) {
  const Vector3 at = door.transform().position();
  Vector3 front = door.GetEntrancePoint() ? door.GetEntrancePoint()->position() - at : Vector3(0.0f);
  front.y = 0.0f;
  // A door without a doorway point off its centre is walked into from wherever the hero is.
  if (glm::length(front) < 1e-3f) return at;
  // The doorway point gives just the direction; the distance is kDoorstepOut however near or far
  // that point lies.
  return at + glm::normalize(front) * kDoorstepOut;
}

}  // namespace app
