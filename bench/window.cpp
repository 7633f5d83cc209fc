// The window's frame on the shipped island: stepping, drawing the world (with and without the
// sun's shadow map) and painting the interface, finished on the GL side. Needs a display
// (run under xvfb-run for Mesa's software rasteriser); skips without one.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <string>
#include <thread>
#include <vector>

#include "BenchWindow.h"
#include "app/GameWindow.h"
#include "core/DynamicSceneLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_WindowFrame(benchmark::State& state) {
  const bool shadows = state.range(0) != 0;
  app::GameWindow window;
  if (!bench::OpenWindow(window, state)) return;
  engine::WorldOptions options;
  options.logToStderr = false;
  engine::World world(std::move(options));
  engine::LogCapture log(world.log());
  window.Attach(world);
  std::vector<engine::ContentError> problems;
  bool loaded = world.sceneManager().LoadScene("Boot", engine::LoadSceneMode::Single, problems);
  for (int f = 0; loaded && f < 20000; ++f) {
    if (log.Contains(engine::LogType::Warning, DynamicSceneLoader::kLoadingDoneMessage)) break;
    world.Step(kFrame);
    std::this_thread::yield();  // the scenes are read on a worker thread
  }
  if (!loaded || !log.Contains(engine::LogType::Warning, DynamicSceneLoader::kLoadingDoneMessage)) {
    state.SkipWithError("the island did not load");
    return;
  }
  if (!shadows)
    for (engine::Light* l : world.GetSystem<engine::RenderSystem>().lights()) l->shadows = engine::LightShadows::None;
  for (int i = 0; i < 60; ++i) {
    world.Step(kFrame);
    window.Render(world);
  }
  glFinish();
  const double before = bench::CpuSeconds(RUSAGE_SELF);
  for (auto _ : state) {
    world.Step(kFrame);
    window.Render(world);
    glFinish();
  }
  // The rasteriser's threads do most of the work: their time shows what a frame costs even
  // when the machine is shared and the wall time swings.
  state.counters["all threads ms"] =
      benchmark::Counter((bench::CpuSeconds(RUSAGE_SELF) - before) * 1000.0 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WindowFrame)->ArgName("shadows")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
