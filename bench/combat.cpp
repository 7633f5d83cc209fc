// A frame of the shipped island with a hundred enemies chasing the hero, beside the same frame
// without them; the first should cost at most twice the second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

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
// cannot be hurt, so the frame stays the same frame.
void Frame(benchmark::State& state, int chasers) {
  auto world = NewWorld();
  engine::LogCapture log(world->log());
  if (!Boot(*world, log)) {
    state.SkipWithError("the island did not load");
    return;
  }
  LifeManager* hero = LifeManager::instance;
  engine::SceneObject* skeleton = world->Find("Skeleton 1");
  if (!hero || !skeleton) {
    state.SkipWithError("no hero or skeleton on the island");
    return;
  }
  hero->invulnerable = true;
  std::vector<Enemy*> enemies;
  for (int i = 0; i < chasers; ++i) {
    engine::SceneObject& copy = world->Instantiate(*skeleton);
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(chasers);
    const float r = 4.0f + static_cast<float>(i % 5);
    copy.transform().setPosition(hero->transform().position() + engine::Vector3(r * std::sin(a), 0.0f, r * std::cos(a)));
    enemies.push_back(copy.GetComponent<Enemy>());
  }
  world->Step(kFrame);
  for (Enemy* e : enemies) {
    e->SetTarget(&hero->transform());
    e->Chase(true, false);
  }
  for (int i = 0; i < 120; ++i) world->Step(kFrame);
  for (auto _ : state) {
    hero->invulnerable = true;
    world->Step(kFrame);
  }
  int chasing = 0;
  for (Enemy* e : enemies) chasing += e->chase || e->IsAlive();
  state.counters["chasing"] = chasing;
  state.counters["objects"] = static_cast<double>(world->objectCount());
  auto& physics = world->GetSystem<engine::PhysicsWorld>();
  state.counters["bodies"] = static_cast<double>(physics.bodyCount());
  state.counters["broadphase pairs"] = static_cast<double>(physics.broadphasePairCount());
  state.counters["touching pairs"] = static_cast<double>(physics.touchingPairCount());
}

void BM_IslandFrameWithoutChasers(benchmark::State& state) { Frame(state, 0); }
void BM_IslandFrameWithHundredChasers(benchmark::State& state) { Frame(state, kChasers); }

BENCHMARK(BM_IslandFrameWithoutChasers)->Unit(benchmark::kMicrosecond)->ComputeStatistics("median", Median)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_IslandFrameWithHundredChasers)->Unit(benchmark::kMicrosecond)->ComputeStatistics("median", Median)
    ->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
