// What a frame of timed work costs: hundreds of waiting routines, delayed calls and the
// 2000-tween pool the game sizes for. A frame budget is 16 ms; these should be microseconds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/run/DelayedCalls.h"
#include "engine/run/RoutineScheduler.h"
#include "engine/run/Time.h"
#include "engine/run/TweenRunner.h"

namespace {

using namespace engine;

Routine Blink(int* ticks) {
  for (;;) {
    co_await Wait(0.7f);
    ++*ticks;
    co_await NextFrame();
  }
}

// Frames of `routines` live routines, almost all of them waiting.
void BM_RoutineFrame(benchmark::State& state) {
  Time::Reset();
  RoutineScheduler scheduler;
  int ticks = 0;
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    scheduler.Start(static_cast<std::uint64_t>(i + 1), Blink(&ticks));
  }
  for (auto _ : state) {
    Time::BeginFrame(1.0f / 60.0f);
    scheduler.TickUpdate();
    scheduler.TickEndOfFrame();
  }
  benchmark::DoNotOptimize(ticks);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Time::Reset();
}
BENCHMARK(BM_RoutineFrame)->Arg(100)->Arg(500)->Arg(2000);

// Starting and stopping a routine: the coroutine frame is the one allocation.
void BM_RoutineStartStop(benchmark::State& state) {
  Time::Reset();
  RoutineScheduler scheduler;
  int ticks = 0;
  for (auto _ : state) {
    scheduler.StopAll(1);
    scheduler.Start(1, Blink(&ticks));
  }
  Time::Reset();
}
BENCHMARK(BM_RoutineStartStop);

void BM_DelayedCallsFrame(benchmark::State& state) {
  Time::Reset();
  DelayedCalls calls;
  int runs = 0;
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    calls.Schedule(static_cast<std::uint64_t>(i + 1), "Tick", 0.5f, 0.5f + 0.001f * static_cast<float>(i),
                   [&runs] { ++runs; });
  }
  for (auto _ : state) {
    Time::BeginFrame(1.0f / 60.0f);
    calls.Tick();
  }
  benchmark::DoNotOptimize(runs);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Time::Reset();
}
BENCHMARK(BM_DelayedCallsFrame)->Arg(100)->Arg(500);

// A full pool of endless ping-pong scale tweens.
void BM_TweenFrame(benchmark::State& state) {
  TweenRunner tweens;
  tweens.SetCapacity(static_cast<std::size_t>(state.range(0)));
  std::vector<Vector3> scales(static_cast<std::size_t>(state.range(0)), Vector3(1.0f));
  for (std::size_t i = 0; i < scales.size(); ++i) {
    Vector3* s = &scales[i];
    tweens.Vec3(i + 1, [s] { return *s; }, [s](Vector3 v) { *s = v; }, Vector3(0.5f), 0.6f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) tweens.Tick(1.0f / 60.0f, 1.0f / 60.0f);
  benchmark::DoNotOptimize(scales.data());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenFrame)->Arg(200)->Arg(2000);

}  // namespace
