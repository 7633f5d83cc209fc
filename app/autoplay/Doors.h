#pragma once
// What the bot's goals ask about doors: which place the picture shows, and the way out of the
// interior the hero stands in.
#include <optional>

#include "core/RenderingMode.h"
#include "engine/math/Math.h"

class Entrance;

namespace app {

class Bot;

class Doors {
 public:
  // Whether the game shows this kind of place now.
  static bool Showing(RenderingMode mode);
  // The nearest way back outside on the hero's floor, or null.
  static Entrance* NearestExit(Bot& bot);
  // Where to steer for `exit` now: the exit itself, or, while a wall stands between, the lane
  // in front of it.
  static engine::Vector3 WayOut(Bot& bot, const Entrance& exit);
  // One frame of the walk into `door`: out in front of it first when the hero comes from behind
  // (`onDoorstep` remembers that he has been there), then in through the opening.
  static void WalkIn(Bot& bot, const Entrance& door, bool& onDoorstep);
  // Walks out and then off the doorstep of `door` (the nearest door when null); true once done.
  // `outside` starts false and remembers the way out is behind, so that the step aside gets a
  // fresh progress clock.
  static bool LeaveBy(Bot& bot, const Entrance* door, bool& outside);
  // Outside: the door into a room whose doorstep the hero stands on, or null.
  static Entrance* DoorBeside(Bot& bot);
  // Outside: the nearest door into a room (into a room showing `into` when given) on the hero's
  // floor, or null. A door on a land not yet discovered lies far under the sea with its land.
  static Entrance* NearestDoor(Bot& bot, std::optional<RenderingMode> into = std::nullopt);
  // Walks the hero to the nearest way out; true (and the hero stopped) once he is outside.
  static bool WalkOut(Bot& bot);
  // Where a walk into the door starts: a few steps out in front of it (the side its doorway
  // point lies on), so that the hero comes in through the opening and not against its back.
  static engine::Vector3 Doorstep(const Entrance& door);
  // Whether a place lies on the door's open side (a door without a front has only that side).
  static bool InFront(const Entrance& door, const engine::Vector3& at);

  // Back outside the hero stands on the doorstep, right before the door: a few steps
  // off to the door's side, so that a walk on does not lead straight back in; true once there
  // (or when that is blocked).
  static bool StepAside(Bot& bot, const Entrance& door);

  // An arrival point this near an exit marks the lane into its room; walls across the lane
  // stand further in than kLaneStart, and a hero within kOnLane of its middle walks straight.
  static constexpr float kArrivalNear = 6.0f;
  static constexpr float kLaneStart = 7.3f;
  static constexpr float kLaneOut = 2.2f;
  static constexpr float kOnLane = 1.2f;

  static constexpr float kAside = 3.5f;
  static constexpr float kAsideReached = 0.8f;
  // How far out in front of a door its doorstep lies, and how near counts as standing on it.
  static constexpr float kDoorstepOut = 2.5f;
  static constexpr float kOnDoorstep = 1.0f;
  // Nearer than this to a door the hero counts as standing at it.
  static constexpr float kBesideDoor = 4.0f;
};

}  // namespace app
