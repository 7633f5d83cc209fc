// The shipped island: one headless frame, and boot to the end of loading.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

#include "core/DynamicSceneLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/run/Time.h"
#include "engine/ui/UiSystem.h"

#include "ShippedBoot.h"

using bench::Boot;
using bench::kFrame;
using bench::NewWorld;

namespace {

void BM_BootToLoadDone(benchmark::State& state) {
  for (auto _ : state) {
    auto world = NewWorld();
    engine::LogCapture log(world->log());
    if (!Boot(*world, log)) state.SkipWithError("the island did not load");
    // Game time the loader waits on purpose (0.4 s before loading) is part of the figure.
    state.counters["game s"] = engine::Time::time;
  }
}
BENCHMARK(BM_BootToLoadDone)->Unit(benchmark::kMillisecond)->Iterations(5);

// The booted island two seconds into play, its log captured while it lives.
struct SettledIsland {
  std::unique_ptr<engine::World> world = NewWorld();
  engine::LogCapture log{world->log()};
  bool loaded = false;
  explicit SettledIsland(benchmark::State& state) {
    loaded = Boot(*world, log);
    if (!loaded) {
      state.SkipWithError("the island did not load");
      return;
    }
    for (int i = 0; i < 120; ++i) world->Step(kFrame);
  }
};

void BM_IslandFrame(benchmark::State& state) {
  SettledIsland island(state);
  if (!island.loaded) return;
  auto& world = island.world;
  for (auto _ : state) world->Step(kFrame);
  state.counters["objects"] = static_cast<double>(world->objectCount());
}
BENCHMARK(BM_IslandFrame)->Unit(benchmark::kMicrosecond)->ComputeStatistics("median", [](const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s[s.size() / 2];
})->Repetitions(5)->ReportAggregatesOnly(true);

// The end-of-frame layout pass over the shipped HUD and menus when nothing in them changed:
// what every frame of play pays for a still UI.
void BM_StillUiLayoutPass(benchmark::State& state) {
  SettledIsland island(state);
  if (!island.loaded) return;
  auto& ui = island.world->GetSystem<engine::UiSystem>();
  ui.RebuildLayouts();
  const uint64_t rebuilt = ui.layoutRebuildCount();
  for (auto _ : state) ui.RebuildLayouts();
  if (ui.layoutRebuildCount() != rebuilt) state.SkipWithError("a still UI was rebuilt");
}
BENCHMARK(BM_StillUiLayoutPass)->Unit(benchmark::kMicrosecond);

}  // namespace
