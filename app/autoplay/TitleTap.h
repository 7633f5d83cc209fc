#pragma once
// The title screen passed as a player passes it: a finger goes down on its Play button and is
// lifted after the next frame.
#include "engine/math/Math.h"

namespace app {

class Bot;

class TitleTap {
 public:
  explicit TitleTap(Bot& bot) : bot_(bot) {}

  // Puts the finger down when the title is up and nobody has pressed Play yet.
  void Tap();
  // Lifts a finger put down on an earlier frame.
  void Lift();

 private:
  Bot& bot_;
  bool fingerDown_ = false;
  engine::Vector2 fingerAt_{0.0f};
};

}  // namespace app
