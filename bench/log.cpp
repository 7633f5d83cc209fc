// What a log line costs, stack trace included: a frame that logs a lot should stay playable.
#include <benchmark/benchmark.h>

#include "engine/platform/Log.h"

namespace {

// A few real frames between the log call and the benchmark loop, as game code would have.
[[gnu::noinline]] void LogFromDepth(int depth) {
  if (depth == 0) {
    engine::Log::Info("enemy spawned");
  } else {
    LogFromDepth(depth - 1);
  }
  benchmark::ClobberMemory();  // keeps the recursion from becoming a loop
}

void BM_Log1000Lines(benchmark::State& state) {
  engine::Log log;
  int64_t received = 0;
  log.AddListener([&received](const engine::LogEntry& entry) { received += static_cast<int64_t>(entry.stack.size()); });
  engine::Log::SetCurrent(&log);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) LogFromDepth(static_cast<int>(state.range(0)));
  }
  engine::Log::SetCurrent(nullptr);
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["frames_per_line"] = static_cast<double>(received) / static_cast<double>(state.iterations() * 1000);
}
BENCHMARK(BM_Log1000Lines)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
