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

void BM_IslandFrame(benchmark::State& state) {
  auto world = NewWorld();
  engine::LogCapture log(world->log());
  if (!Boot(*world, log)) {
    state.SkipWithError("the island did not load");
    return;
  }
  for (int i = 0; i < 120; ++i) world->Step(kFrame);
  for (auto _ : state) world->Step(kFrame);
  state.counters["objects"] = static_cast<double>(world->objectCount());
}
BENCHMARK(BM_IslandFrame)->Unit(benchmark::kMicrosecond)->ComputeStatistics("median", [](const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s[s.size() / 2];
})->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
