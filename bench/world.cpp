// The whole world of nineteen lands, every one discovered (a save that has found them all): one
// headless frame, and one window frame with the meshes drawn and those left out of the camera's
// sight. Beside them the same frames with only the first island up, as a new game starts. The
// window figures need a display (run under xvfb-run); they skip without one. ISLEFORGE_BENCH_ASSETS
// names another asset folder to boot instead (an older tree's, to hold the figures against).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ShippedBoot.h"
#include "BenchWindow.h"
#include "app/GameWindow.h"
#include "core/LevelManager.h"
#include "engine/platform/KeyValueStore.h"

using bench::Boot;
using bench::kFrame;

namespace {

std::unique_ptr<engine::World> NewWorld() {
  engine::WorldOptions o;
  o.logToStderr = false;
  if (const char* assets = std::getenv("ISLEFORGE_BENCH_ASSETS")) o.assetRoot = assets;
  return std::make_unique<engine::World>(std::move(o));
}

// The save of a player who has found every land.
void DiscoverAll(engine::World& world) {
  for (int id = 0; id < LevelManager::kLandCount; ++id) world.store().SetInt("Land " + std::to_string(id), 1);
}

void BM_WorldFrame(benchmark::State& state) {
  const bool all = state.range(0) != 0;
  auto world = NewWorld();
  engine::LogCapture log(world->log());
  if (all) DiscoverAll(*world);
  if (!Boot(*world, log)) {
    state.SkipWithError("the world did not load");
    return;
  }
  for (int i = 0; i < 120; ++i) world->Step(kFrame);
  for (auto _ : state) world->Step(kFrame);
  state.counters["objects"] = static_cast<double>(world->objectCount());
}
BENCHMARK(BM_WorldFrame)->ArgName("all_lands")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_WorldWindowFrame(benchmark::State& state) {
  const bool all = state.range(0) != 0;
  app::GameWindow window;
  if (!bench::OpenWindow(window, state)) return;
  auto world = NewWorld();
  engine::LogCapture log(world->log());
  if (all) DiscoverAll(*world);
  window.Attach(*world);
  if (!Boot(*world, log)) {
    state.SkipWithError("the world did not load");
    return;
  }
  // Long enough for the advert a returning player is shown to close by itself.
  for (int i = 0; i < 900; ++i) {
    world->Step(kFrame);
    window.Render(*world);
  }
  glFinish();
  for (auto _ : state) {
    world->Step(kFrame);
    window.Render(*world);
    glFinish();
  }
  state.counters["draw calls"] = window.drawCalls();
  state.counters["out of sight"] = window.culled();
}
BENCHMARK(BM_WorldWindowFrame)->ArgName("all_lands")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
