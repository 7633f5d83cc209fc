#pragma once
// What the bot's goals ask about doors: which place the picture shows, and the way out of the
// interior the hero stands in.
#include "core/RenderingMode.h"

class Entrance;

namespace app {

class Bot;

class Doors {
 public:
  // Whether the game shows this kind of place now.
  static bool Showing(RenderingMode mode);
  // The nearest way back outside on the hero's floor, or null.
  static Entrance* NearestExit(Bot& bot);
  // Walks the hero to the nearest way out; true (and the hero stopped) once he is outside.
  static bool WalkOut(Bot& bot);
};

}  // namespace app
