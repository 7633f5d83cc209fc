#include "app/HeadlessRunner.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

#include <fmt/format.h>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/RunSave.h"
#include "core/DynamicSceneLoader.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"

namespace app {

namespace {

constexpr float kDefaultHeadlessSeconds = 120.0f;

// The program's start as near as it can tell itself: its first static initialiser (what comes
// before, the loading of the shared libraries, is seen only from outside, by scripts/boot-time).
const std::chrono::steady_clock::time_point programStart __attribute__((init_priority(101))) =
    std::chrono::steady_clock::now();

double MainThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// --boot-report: one line at the end of the frame in which loading is done, the moment a player
// can play. The figures are wall time and therefore vary, which is why the line is asked for.
class BootReport {
 public:
  BootReport(engine::Log& log, bool on) : log_(log) {
    if (!on) return;
    id_ = log_.AddListener([this](const engine::LogEntry& e) {
      if (e.type == engine::LogType::Warning && e.message == DynamicSceneLoader::kLoadingDoneMessage) done_ = true;
    });
  }
  ~BootReport() {
    if (id_) log_.RemoveListener(id_);
  }
  // After each frame; true once, in the frame that finished loading.
  bool DueAfterFrame() {
    if (!done_ || reported_) return false;
    reported_ = true;
    return true;
  }
  static std::string Line(int frame) {
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - programStart).count();
    return fmt::format("isleforge: loading done {:.1f} ms after the start (main thread {:.1f} ms of CPU), frame {}",
                       wall, MainThreadCpuMs(), frame);
  }

 private:
  engine::Log& log_;
  int id_ = 0;
  std::atomic<bool> done_{false};  // set by whichever thread logs it: the main thread
  bool reported_ = false;
};

// Log entries for the transcript, from whichever thread writes them, for as long as the run lasts.
class LogForwarder {
 public:
  LogForwarder(engine::Log& log, std::function<void(const std::string&)> sink) : log_(log) {
    if (!sink) return;
    log_.SetStderrSink(false);
    id_ = log_.AddListener([sink = std::move(sink)](const engine::LogEntry& e) {
      sink(std::string("[") + engine::LogTypeName(e.type) + "] " + e.message);
    });
  }
  ~LogForwarder() {
    if (id_) log_.RemoveListener(id_);
  }

 private:
  engine::Log& log_;
  int id_ = 0;
};

}  // namespace

int RunHeadless(const Options& options, const RunSave& save, const HeadlessOutput& output) {
  // stdout is read together with the log on stderr, so each line goes out as it is written.
  const auto print = output.line ? output.line : [](const std::string& l) {
    std::printf("%s\n", l.c_str());
    std::fflush(stdout);
  };
  auto world = CreateWorld(options, save.path(), Timing::FixedStep);
  LogForwarder forwarder(world->log(), output.log);
  BootReport boot(world->log(), options.bootReport);
  const float seconds = options.seconds >= 0 ? options.seconds : kDefaultHeadlessSeconds;
  print(fmt::format("isleforge: headless, seed {}, {:.0f} s of game time from start-up, loading included",
                    options.seed, seconds));
  if (save.temporary() && !options.fresh)
    print("isleforge: the bot plays on a temporary save (--save PATH keeps its progress)");
  if (!LoadStartScene(*world, options)) return 2;
  // Without a window nobody holds the joystick, so a headless run always lets the bot play.
  Autoplay bot(*world, print);
  // Time counts from the start: the boot's wait and the scene loads are part of it.
  double played = 0.0;
  for (int frames = 1; played + 1e-6 < seconds; ++frames) {
    const float frame = FixedFrameTime();
    world->Step(frame);
    played += frame;
    if (boot.DueAfterFrame()) print(BootReport::Line(frames));
    bot.Tick();
    if (ContentFailed(*world)) {
      print(kContentFailed);
      return 2;
    }
  }
  return FinishRun(*world, save.path(), save.temporary(), seconds, print);
}

}  // namespace app
