// The frame as the world grows: the shipped island with its resource nodes and forges copied
// 10 and 100 times onto islands beside it (scripts/scale-island writes those asset folders at
// build time). One headless frame after start-up, per frame and per object; the 1x : 100x
// ratio shows whether anything grows faster than the world.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/DynamicSceneLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_ScaledIslandFrame(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  engine::WorldOptions o;
  o.logToStderr = false;
  if (copies > 1) o.assetRoot = std::string(ISLEFORGE_SCALED_ASSETS) + std::to_string(copies);
  auto world = std::make_unique<engine::World>(std::move(o));
  engine::LogCapture log(world->log());
  std::vector<engine::ContentError> problems;
  bool loaded = world->sceneManager().LoadScene("Boot", engine::LoadSceneMode::Single, problems);
  double slowest = 0.0;  // the frame that builds and activates the dynamic scene, in ms
  for (int f = 0; loaded && f < 100000; ++f) {
    if (log.Contains(engine::LogType::Warning, DynamicSceneLoader::kLoadingDoneMessage)) break;
    const auto start = std::chrono::steady_clock::now();
    world->Step(kFrame);
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    std::this_thread::yield();  // the scenes are read on a worker thread
  }
  if (!loaded || !log.Contains(engine::LogType::Warning, DynamicSceneLoader::kLoadingDoneMessage)) {
    state.SkipWithError("the scaled island did not load");
    return;
  }
  for (int i = 0; i < 120; ++i) world->Step(kFrame);
  for (auto _ : state) world->Step(kFrame);
  const double objects = static_cast<double>(world->objectCount());
  state.counters["objects"] = objects;
  state.counters["slowest load frame ms"] = slowest;
  // Seconds per object per frame (shown with its unit prefix: 40n is 40 ns).
  state.counters["per object"] = benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScaledIslandFrame)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(500)  // the same number of frames at every size and in every repetition
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
