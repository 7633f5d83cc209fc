/*
 * Takes one frame in a fixed order: stop checks, window events, the caller's hook, the world step,
 * then drawing. A paused window skips only the step and the bot. WindowPlay is held by reference,
 * so it must outlive this object.
 */
#include "app/WindowFrames.h"

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/GameWindow.h"
#include "engine/run/Time.h"

namespace app {

WindowFrames::WindowFrames(GameWindow& window, engine::World& world, const WindowPlay& play)
    : window_(window),
      world_(world),
      play_(play),
      pacer_(play.now ? play.now : FramePacer::Now(FramePacer::Clock::now), play.sleepUntil) {}

bool WindowFrames::Next() {
  if (quit_ || played_.contentFailed || engine::Application::quitRequested) return false;
  // The margin absorbs rounding: a sum of 2.9999995 counts as 3 seconds instead of costing another
  // frame.
  if (play_.seconds >= 0 && played_.seconds + 1e-6 >= play_.seconds) return false;
  window_.PumpEvents(world_, &quit_);
  if (play_.beforeStep) play_.beforeStep(played_.frames, world_);
  if (window_.paused()) {
    pacer_.Restart();  // the time spent in the background is not the game's
  } else {
    const float step = play_.fixedStep ? FixedFrameTime() : pacer_.NextStep();
    world_.Step(step);
    played_.seconds += step;
    if (play_.bot) play_.bot->Tick();
  }
  // Checked before drawing, so the failing frame's step is in the seconds but not in the frame
  // count.
  if (ContentFailed(world_)) {
    played_.contentFailed = true;
    return false;
  }
  window_.Render(world_);
  window_.Present();
  ++played_.frames;
  return true;
}

void WindowFrames::Wait() {
  if (!play_.fixedStep) pacer_.Wait();
}

}  // namespace app
