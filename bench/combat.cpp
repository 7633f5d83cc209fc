// A frame of the shipped island with a hundred enemies chasing the hero, beside the same frame
// without them; the first should cost at most twice the second. Headless, and in a window.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "BenchWindow.h"
#include "app/GameWindow.h"
#include "core/DynamicSceneLoader.h"
#include "enemies/Enemy.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/run/Time.h"
#include "player/LifeManager.h"

#include "ShippedBoot.h"

using bench::Boot;
using bench::kFrame;
using bench::NewWorld;

namespace {

constexpr int kChasers = 100;

double Median(const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s[s.size() / 2];
}

// `chasers` copies of the shipped skeleton in a ring around the hero, all chasing him; he
// cannot be hurt, so every frame after is the same frame. Two seconds are stepped so the crowd
// has closed in round him. False (and the bench skipped) when the world lacks either.
bool StartChase(engine::World& world, benchmark::State& state, int chasers, std::vector<Enemy*>& enemies) {
  LifeManager* hero = LifeManager::instance;
  engine::SceneObject* skeleton = world.Find("Skeleton 1");
  if (!hero || !skeleton) {
    state.SkipWithError("no hero or skeleton on the island");
    return false;
  }
  hero->invulnerable = true;
  for (int i = 0; i < chasers; ++i) {
    engine::SceneObject& copy = world.Instantiate(*skeleton);
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(chasers);
    const float r = 4.0f + static_cast<float>(i % 5);
    copy.transform().setPosition(hero->transform().position() + engine::Vector3(r * std::sin(a), 0.0f, r * std::cos(a)));
    enemies.push_back(copy.GetComponent<Enemy>());
  }
  world.Step(kFrame);
  for (Enemy* e : enemies) {
    e->SetTarget(&hero->transform());
    e->Chase(true, false);
  }
  for (int i = 0; i < 120; ++i) world.Step(kFrame);
  return true;
}

void CountChase(benchmark::State& state, engine::World& world, const std::vector<Enemy*>& enemies) {
  int chasing = 0;
  for (Enemy* e : enemies) chasing += e->chase || e->IsAlive();
  state.counters["chasing"] = chasing;
  state.counters["objects"] = static_cast<double>(world.objectCount());
  auto& physics = world.GetSystem<engine::PhysicsWorld>();
  state.counters["bodies"] = static_cast<double>(physics.bodyCount());
  state.counters["broadphase pairs"] = static_cast<double>(physics.broadphasePairCount());
  state.counters["touching pairs"] = static_cast<double>(physics.touchingPairCount());
}

void Frame(benchmark::State& state, int chasers) {
  auto world = NewWorld();
  engine::LogCapture log(world->log());
  if (!Boot(*world, log)) {
    state.SkipWithError("the island did not load");
    return;
  }
  std::vector<Enemy*> enemies;
  if (!StartChase(*world, state, chasers, enemies)) return;
  for (auto _ : state) {
    LifeManager::instance->invulnerable = true;
    world->Step(kFrame);
  }
  CountChase(state, *world, enemies);
}

// The same frame as a player sees it: stepped and drawn into a window, finished on the GL side.
void WindowFrame(benchmark::State& state, int chasers) {
  app::GameWindow window;
  if (!bench::OpenWindow(window, state)) return;
  auto world = NewWorld();
  engine::LogCapture log(world->log());
  window.Attach(*world);
  if (!Boot(*world, log)) {
    state.SkipWithError("the island did not load");
    return;
  }
  std::vector<Enemy*> enemies;
  if (!StartChase(*world, state, chasers, enemies)) return;
  for (int i = 0; i < 60; ++i) {
    world->Step(kFrame);
    window.Render(*world);
  }
  glFinish();
  // The main thread alone: the game's own share of a window frame, without the rasteriser's workers.
  const double cpu0 = bench::CpuSeconds(RUSAGE_THREAD);
  for (auto _ : state) {
    LifeManager::instance->invulnerable = true;
    world->Step(kFrame);
    window.Render(*world);
    glFinish();
  }
  state.counters["main thread ms"] =
      benchmark::Counter((bench::CpuSeconds(RUSAGE_THREAD) - cpu0) * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["draw calls"] = window.drawCalls();
  CountChase(state, *world, enemies);
}

void BM_IslandFrameWithoutChasers(benchmark::State& state) { Frame(state, 0); }
void BM_IslandFrameWithHundredChasers(benchmark::State& state) { Frame(state, kChasers); }

BENCHMARK(BM_IslandFrameWithoutChasers)->Unit(benchmark::kMicrosecond)->ComputeStatistics("median", Median)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_IslandFrameWithHundredChasers)->Unit(benchmark::kMicrosecond)->ComputeStatistics("median", Median)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// Needs a display (xvfb-run for Mesa's software rasteriser); skips without one.
void BM_WindowFrameWithoutChasers(benchmark::State& state) { WindowFrame(state, 0); }
void BM_WindowFrameWithHundredChasers(benchmark::State& state) { WindowFrame(state, kChasers); }

BENCHMARK(BM_WindowFrameWithoutChasers)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_WindowFrameWithHundredChasers)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
