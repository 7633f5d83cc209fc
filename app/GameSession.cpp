#include "app/GameSession.h"

#include <cstdio>

#include <fmt/format.h>

#include "app/FramePacer.h"
#include "app/Options.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/reflect/ContentError.h"
#include "engine/run/Time.h"
#include "engine/sdk/Outbox.h"
#include "engine/sdk/ServiceSystem.h"

namespace app {

namespace {

// "Now" for fixed-step runs: the date the program started plus the game time played since, so
// everything timed by the clock moves with the game rather than with how fast the machine runs.
class GameTimeClock : public engine::Clock {
 public:
  GameTimeClock() : start_(engine::Clock().Now()) {}
  engine::DateTime Now() const override { return start_.AddSecondsExact(engine::Time::unscaledTimeAsDouble); }

 private:
  engine::DateTime start_;
};

}  // namespace

std::unique_ptr<engine::World> CreateWorld(const Options& options, const std::string& savePath, Timing timing) {
  engine::WorldOptions w;
  w.store = engine::KeyValueStore::OpenFile(savePath);
  w.assetRoot = options.sceneDir;
  w.seed = options.seed;
  if (timing == Timing::FixedStep) {
    static GameTimeClock clock;  // outlives every World of the program
    w.clock = &clock;
  }
  auto world = std::make_unique<engine::World>(std::move(w));
  // The scenes and assets the start-up reads are parsed meanwhile on other cores.
  world->assets().PrefetchAll();
  world->sceneManager().SetFixedStep(timing == Timing::FixedStep);
  if (world->store().readOnly())
    std::printf("isleforge: the save %s is read-only: your progress is shown, but nothing new will be saved\n",
                savePath.c_str());
  auto& services = world->GetSystem<engine::ServiceSystem>();
  services.hub().random().Seed(options.seed);
  services.hub().OpenOutbox(engine::Outbox::PathBeside(savePath));
  return world;
}

bool LoadStartScene(engine::World& world, const Options& options, std::vector<engine::ContentError>* problemsOut) {
  std::vector<engine::ContentError> problems;
  if (world.sceneManager().LoadScene(options.startScene, engine::LoadSceneMode::Single, problems)) {
    // It loaded, but what it could not read (a key spelt wrong) is said, as for the scenes
    // loaded after it: otherwise "componentz" would drop an object's components unnoticed.
    if (!problems.empty()) engine::Log::Warning(engine::FormatErrors(problems));
    return true;
  }
  std::fprintf(stderr, "isleforge: the game cannot start:\n%s", engine::FormatErrors(problems).c_str());
  if (problemsOut) *problemsOut = std::move(problems);
  return false;
}

bool ContentFailed(engine::World& world) { return !world.sceneManager().failures().empty(); }

std::vector<std::string> ProblemNotice(const std::vector<engine::ContentError>& problems, const std::string& last) {
  constexpr size_t kShown = 8;
  std::vector<std::string> lines{"The game cannot start: some of its content is broken."};
  for (size_t i = 0; i < problems.size() && i < kShown; ++i) lines.push_back(problems[i].ToString());
  if (problems.size() > kShown) lines.push_back(fmt::format("... and {} more, printed with the others.", problems.size() - kShown));
  lines.push_back(last);
  return lines;
}

float FixedFrameTime() { return 1.0f / static_cast<float>(FramePacer::TargetFrameRate()); }

int FinishRun(engine::World& world, const std::string& savePath, bool temporary, float seconds,
              const std::function<void(const std::string&)>& print) {
  engine::KeyValueStore& store = world.store();
  store.Flush();
  // A save that could not be opened keeps nothing, whether or not this run changed anything.
  const bool unusable = !store.persistent() && !store.readOnly();
  if (store.unsaved() || unusable) {
    print(fmt::format("isleforge: {:.0f} s played, but the progress was NOT saved to {} ({})", seconds, savePath,
                      store.problem().empty() ? "the save cannot be used" : store.problem()));
    return 1;
  }
  if (temporary)  // the temporary save goes when the program ends
    print(fmt::format("isleforge: {:.0f} s played on a temporary save", seconds));
  else if (store.readOnly())
    print(fmt::format("isleforge: {:.0f} s played; the save {} is read-only and was left as it was", seconds, savePath));
  else
    print(fmt::format("isleforge: {:.0f} s played, progress saved to {}", seconds, savePath));
  return 0;
}

}  // namespace app
