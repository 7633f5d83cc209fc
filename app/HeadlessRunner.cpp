#include "app/HeadlessRunner.h"

#include <cstdio>
#include <memory>

#include <fmt/format.h>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/RunSave.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"

namespace app {

namespace {

constexpr float kDefaultHeadlessSeconds = 120.0f;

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
  while (played + 1e-6 < seconds) {
    const float frame = FixedFrameTime();
    world->Step(frame);
    played += frame;
    bot.Tick();
    if (ContentFailed(*world)) {
      print(kContentFailed);
      return 2;
    }
  }
  return FinishRun(*world, save.path(), save.temporary(), seconds, print);
}

}  // namespace app
