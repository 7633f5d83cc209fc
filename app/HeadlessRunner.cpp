#include "HeadlessRunner.h"

#include <cstdio>

#include "Options.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kDefaultHeadlessSeconds = 120.0f;
}  // namespace

int RunHeadless(const Options& options, const std::string& savePath) {
  engine::WorldOptions w;
  w.store = engine::KeyValueStore::OpenFile(savePath);
  w.assetRoot = options.sceneDir;
  w.seed = options.seed;
  engine::World world(std::move(w));

  std::vector<engine::ContentError> problems;
  if (!world.sceneManager().LoadScene(options.startScene, engine::LoadSceneMode::Single, problems)) {
    std::fprintf(stderr, "isleforge: the game cannot start:\n%s", engine::FormatErrors(problems).c_str());
    return 2;
  }
  const float seconds = options.seconds >= 0 ? options.seconds : kDefaultHeadlessSeconds;
  const long frames = static_cast<long>(seconds / kFrame + 0.5f);
  std::printf("isleforge: headless, seed %llu, %.0f s of game time\n",
              static_cast<unsigned long long>(options.seed), seconds);
  for (long f = 0; f < frames; ++f) {
    world.Step(kFrame);
    const auto& failures = world.sceneManager().failures();
    if (!failures.empty()) {
      std::fprintf(stderr, "isleforge: a scene did not load:\n%s", engine::FormatErrors(failures).c_str());
      return 2;
    }
  }
  world.store().Flush();
  std::printf("isleforge: %.0f s played, %zu objects in the world, progress saved to %s\n", seconds,
              world.objectCount(), savePath.c_str());
  return 0;
}
