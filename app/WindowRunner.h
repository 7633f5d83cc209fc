#pragma once
#include <chrono>
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace app {

class Autoplay;
class GameWindow;
struct Options;

// How the window's frame loop runs.
struct WindowPlay {
  // Game seconds from start-up (loading included) after which the loop ends; < 0: until the
  // window is closed or the game asks to quit.
  float seconds = -1.0f;
  // Screenshots: one frame of 1 / target frame rate each time round, as fast as the machine
  // goes, so the picture shows the same moment of the same run every time. Otherwise frames
  // follow the clock (see FramePacer).
  bool fixedStep = false;
  Autoplay* bot = nullptr;
  // Called before each step with the frame's number, counting from 0.
  std::function<void(long frame, engine::World& world)> beforeStep;
  // The clock a real-time loop follows and the wait that holds it to the target rate; unset,
  // the steady clock and a sleep of the thread (see FramePacer).
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<void(std::chrono::steady_clock::time_point)> sleepUntil;
};

struct WindowPlayed {
  long frames = 0;      // drawn
  double seconds = 0;   // of game time stepped
  bool contentFailed = false;
};

// Runs the loop over a World already attached to the open window.
WindowPlayed PlayInWindow(GameWindow& window, engine::World& world, const WindowPlay& play);

// Plays in a window at the speed of the clock. With a screenshot path it renders a fixed-step
// run until the world has loaded, writes the PNG and exits.
int RunWindow(const Options& options, const std::string& savePath);

}  // namespace app
