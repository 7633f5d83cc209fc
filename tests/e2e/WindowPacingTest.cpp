// The window runs the game at the speed of the clock and at the frame rate the game asks for:
// a stretch of clock time gives as much game time and target-rate-many frames, and a machine
// too slow for the rate gets fewer, longer frames of the same game time. The clock is the
// test's own, moved by each frame's work and by the loop's waits. Skips when no display or no
// OpenGL 3.3 is available.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/FramePacer.h"
#include "app/GameWindow.h"
#include "app/WindowRunner.h"
#include "engine/run/Time.h"
#include "support/TestWorld.h"

using app::PlayInWindow;
using app::WindowPlay;
using app::WindowPlayed;

namespace {

// The GL driver's own blocks outlive its unloading where the leak checker cannot name them.
struct DriverLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
  DriverLeaksIgnored() { __lsan_disable(); }
  ~DriverLeaksIgnored() { __lsan_enable(); }
#endif
};

TEST(WindowPacing, ClockTimeGivesAsMuchGameTimeAtTheTargetFrameRate) {
  [[maybe_unused]] DriverLeaksIgnored driverLeaksIgnored;
  using namespace std::chrono_literals;
  app::GameWindow window;
  std::string error;
  if (!window.Open(160, 120, "pacing test", &error, false)) GTEST_SKIP() << error;
  window.SetAudioEnabled(false);
  struct Case {
    const char* what;
    std::chrono::milliseconds work;  // what each frame takes before the loop waits
    long frames;
  };
  const Case cases[] = {
      {"a fast machine waits out each frame", 8ms, 60},
      {"a slow machine steps the time each frame took", 50ms, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestWorld tw;
    window.Attach(tw.world());
    // As the game does at start-up; the swap would otherwise add its own waits to the loop.
    engine::Application::targetFrameRate = 30;
    engine::Application::vSyncCount = 0;
    const auto start = app::FramePacer::Clock::time_point{} + 1h;
    auto now = start;
    constexpr float kSeconds = 2.0f;
    WindowPlay play;
    play.seconds = kSeconds;
    play.now = [&] { return now; };
    play.sleepUntil = [&](app::FramePacer::Clock::time_point until) {
      now = std::max(now, until);
    };
    play.beforeStep = [&](long, engine::World&) { now += c.work; };
    const WindowPlayed played = PlayInWindow(window, tw.world(), play);
    const double clock = std::chrono::duration<double>(now - start).count();

    EXPECT_NEAR(engine::Time::time, clock, 1.5 / 30.0) << "game time follows the clock";
    EXPECT_NEAR(clock, kSeconds, 1.5 / 30.0) << "the loop is held to the target rate, not run flat out";
    EXPECT_NEAR(static_cast<double>(played.frames), static_cast<double>(c.frames), 1.0);
  }
  engine::Application::Reset();
  window.Close();
}

TEST(WindowPacing, ThePresentedFrameAsksForTheGamesVerticalSync) {
  [[maybe_unused]] DriverLeaksIgnored driverLeaksIgnored;
  app::GameWindow window;
  std::string error;
  if (!window.Open(160, 120, "vsync test", &error, false)) GTEST_SKIP() << error;
  window.SetAudioEnabled(false);
  test::TestWorld tw;
  window.Attach(tw.world());
  for (const int vsync : {1, 0}) {
    engine::Application::vSyncCount = vsync;
    tw.Step();
    window.Render(tw.world());
    window.Present();
    if (vsync == 1 && SDL_GL_GetSwapInterval() != 1) continue;  // a driver without vertical sync
    EXPECT_EQ(SDL_GL_GetSwapInterval(), vsync);
  }
  window.Close();
}

TEST(WindowPacing, EachFrameStepsTheTimeSinceTheLastButAHitchAtMostTheLongestStep) {
  using app::FramePacer;
  FramePacer::Clock::time_point now{};
  FramePacer pacer([&] { return now; });
  engine::Application::targetFrameRate = 50;
  struct Case {
    const char* what;
    double realSeconds;
    bool restart;
    float step;
  };
  const Case cases[] = {
      {"the first frame steps one target frame", 0.0, false, 1.0f / 50.0f},
      {"a frame steps the time it took", 0.025, false, 0.025f},
      {"a hitch steps at most the longest step", 5.0, false, engine::Time::maximumDeltaTime},
      {"after a pause, one target frame again", 60.0, true, 1.0f / 50.0f},
  };
  for (const Case& c : cases) {
    now += std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(c.realSeconds));
    if (c.restart) pacer.Restart();
    EXPECT_NEAR(pacer.NextStep(), c.step, 1e-6f) << c.what;
  }
  engine::Application::Reset();
}

}  // namespace
