#include "app/WindowRunner.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/GameWindow.h"
#include "app/Options.h"
#include "app/WindowFrames.h"
#include "engine/content/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/ContentError.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Screen.h"
#include "engine/run/Time.h"
#include "engine/sdk/ServiceSystem.h"

namespace app {

namespace {
constexpr int kWindowWidth = 540, kWindowHeight = 960;
// A screenshot waits this long, so start-up has finished and the HUD has come in.
constexpr float kScreenshotSeconds = 3.0f;
// ... and taps the middle of the screen this far in, as a player leaving the menu would, so the
// picture shows the game screen with its HUD.
constexpr long kScreenshotTapFrame = 90;

// The bot's transcript goes to standard output and the game's log to standard error: each
// line goes out whole at once, so the two stay readable side by side when both are sent to
// one file (standard output is otherwise written in blocks, cutting lines in the middle).
void PrintLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// A player who started the game from the desktop sees why it stops, not a window that flashes
// and goes: the problems (also printed in full) stay on screen until he closes the window or
// presses a key; a run given --seconds waits at most that long, and a screenshot run pictures
// the screen once.
void ShowProblems(GameWindow& window, const std::vector<engine::ContentError>& problems, const Options& options) {
  const std::vector<std::string> lines = ProblemNotice(problems, "Close the window or press a key to quit.");
  const auto shown = std::chrono::steady_clock::now();
  for (;;) {
    window.RenderNotice(lines);
    window.Present();
    if (!options.screenshot.empty()) {
      std::string error;
      if (!window.SaveScreenshot(options.screenshot, &error)) std::fprintf(stderr, "isleforge: %s\n", error.c_str());
      return;
    }
    if (window.NoticeDismissed()) return;
    const std::chrono::duration<float> waited = std::chrono::steady_clock::now() - shown;
    if (options.seconds >= 0.0f && waited.count() >= options.seconds) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}
}  // namespace

WindowPlayed PlayInWindow(GameWindow& window, engine::World& world, const WindowPlay& play) {
  WindowFrames frames(window, world, play);
  while (frames.Next()) frames.Wait();
  return frames.played();
}

int RunWindow(const Options& options, const std::string& savePath) {
  GameWindow window;
  std::string error;
  // Portrait, as the game is laid out for a phone held upright (the canvases' 540 × 960).
  if (!window.Open(kWindowWidth, kWindowHeight, "Isleforge", &error, options.screenshot.empty())) {
    std::fprintf(stderr, "isleforge: no window (%s)\n", error.c_str());
    return 1;
  }
  const bool screenshot = !options.screenshot.empty();
  // A screenshot is a picture of one reproducible run; a player's game follows the clock.
  auto world = CreateWorld(options, savePath, screenshot ? Timing::FixedStep : Timing::RealTime);
  // A person closes adverts in the window; nothing closes them by itself. The bot cannot reach
  // the card, so while it plays the card closes itself after the set time, as headless.
  if (!options.autoplay) world->GetSystem<engine::ServiceSystem>().hub().timing().autoCloseAfter.reset();
  window.Attach(*world);
  if (std::vector<engine::ContentError> problems; !LoadStartScene(*world, options, &problems)) {
    ShowProblems(window, problems, options);
    return 2;
  }
  // With --autoplay the bot plays in the window too, printing what it does; a player's fingers or
  // keys still reach the hero between its moves.
  std::unique_ptr<Autoplay> bot;
  if (options.autoplay)
    bot = std::make_unique<Autoplay>(*world, PrintLine);
  WindowPlay play;
  play.seconds = screenshot && options.seconds < 0 ? kScreenshotSeconds : options.seconds;
  play.fixedStep = screenshot;
  play.bot = bot.get();
  if (screenshot)
    play.beforeStep = [](long frame, engine::World& w) {
      if (frame != kScreenshotTapFrame && frame != kScreenshotTapFrame + 2) return;
      auto& input = w.GetSystem<engine::InputSystem>();
      input.SetMousePosition(engine::Vector2(engine::Screen::width * 0.5f, engine::Screen::height * 0.5f));
      input.PushMouseButton(0, frame == kScreenshotTapFrame);
    };
  if (PlayInWindow(window, *world, play).contentFailed) {
    std::fprintf(stderr, "%s\n", kContentFailed);
    ShowProblems(window, world->sceneManager().failures(), options);
    return 2;
  }
  int code = 0;
  if (screenshot && !window.SaveScreenshot(options.screenshot, &error)) {
    std::fprintf(stderr, "isleforge: %s\n", error.c_str());
    code = 1;
  }
  const int saved = FinishRun(*world, savePath, options.fresh, engine::Time::unscaledTime, PrintLine);
  window.Close();
  return code != 0 ? code : saved;
}

}  // namespace app
