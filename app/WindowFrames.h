#pragma once
// The window's frame loop taken one frame at a time: the desktop calls Next in a loop of its
// own and waits between frames; the browser calls it from its main-loop callback, which the
// page's animation frames pace.
//
//   WindowFrames frames(window, world, play);
//   while (frames.Next()) frames.Wait();
#include "app/FramePacer.h"
#include "app/WindowRunner.h"

namespace app {

class WindowFrames {
 public:
  WindowFrames(GameWindow& window, engine::World& world, const WindowPlay& play);

  // Reads input, steps and draws one frame; false once the loop is over (the window closed,
  // the game asked to quit, the time was played or a scene failed), without a frame then.
  bool Next();
  // Holds a real-time loop to the target frame rate; a fixed-step one goes on at once.
  void Wait();
  const WindowPlayed& played() const { return played_; }

 private:
  GameWindow& window_;
  engine::World& world_;
  const WindowPlay& play_;
  FramePacer pacer_;
  WindowPlayed played_;
  bool quit_ = false;
};

}  // namespace app
