// Costs of the save store: a frame of writes with its end-of-frame flush, the same writes into a
// plain hash map for comparison, and a flush on its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"

namespace {

constexpr int kWritesPerFrame = 10000;
constexpr int kWorkingSet = 1000;  // keys a frame overwrites, ten times each

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "isleforge-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Names like the game's own keys, long enough to live outside the small-string buffer.
std::vector<std::string> MakeKeys(int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back("materialtaker building " + std::to_string(i) + " needs");
  return keys;
}

void CountWrites(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kWritesPerFrame);
  state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}

// A frame of writes followed by the flush that ends every frame, on a real file.
void BM_StoreFrameWithFlush(benchmark::State& state) {
  TempFolder folder;
  engine::Log quiet;
  engine::Log::SetCurrent(&quiet);
  auto store = engine::KeyValueStore::OpenFile(folder.File("save.db"));
  const auto keys = MakeKeys(kWorkingSet);
  int32_t value = 0;
  for (auto _ : state) {
    for (int i = 0; i < kWritesPerFrame; ++i) store->SetInt(keys[i % kWorkingSet], ++value);
    store->Flush();
  }
  CountWrites(state);
  store.reset();
  engine::Log::SetCurrent(nullptr);
}
BENCHMARK(BM_StoreFrameWithFlush)->Unit(benchmark::kMillisecond);

// The writes alone: what a frame's game code pays (the flush is measured below).
void BM_StoreSetInt(benchmark::State& state) {
  auto store = engine::KeyValueStore::InMemory();
  const auto keys = MakeKeys(kWorkingSet);
  for (const auto& key : keys) store->SetInt(key, 0);
  store->Flush();
  int32_t value = 0;
  for (auto _ : state) {
    for (int i = 0; i < kWritesPerFrame; ++i) store->SetInt(keys[i % kWorkingSet], ++value);
    state.PauseTiming();
    store->Flush();  // in memory: clears the changed list as a real frame end would
    state.ResumeTiming();
  }
  CountWrites(state);
}
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MapAssign(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  const auto keys = MakeKeys(kWorkingSet);
  for (const auto& key : keys) map[key] = 0;
  int value = 0;
  for (auto _ : state) {
    for (int i = 0; i < kWritesPerFrame; ++i) map[keys[i % kWorkingSet]] = ++value;
    benchmark::DoNotOptimize(map);
  }
  CountWrites(state);
}
BENCHMARK(BM_MapAssign)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One flush of 1,000 changed keys of mixed kinds into a file that already holds them.
void BM_Flush1000DirtyKeys(benchmark::State& state) {
  TempFolder folder;
  engine::Log quiet;
  engine::Log::SetCurrent(&quiet);
  auto store = engine::KeyValueStore::OpenFile(folder.File("save.db"));
  const auto keys = MakeKeys(1000);
  int32_t value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 1000; ++i) {
      if (i % 3 == 0) store->SetInt(keys[i], ++value);
      if (i % 3 == 1) store->SetFloat(keys[i], static_cast<float>(++value) * 0.5f);
      if (i % 3 == 2) store->SetString(keys[i], "2026-01-01 00:00:" + std::to_string(++value % 60));
    }
    state.ResumeTiming();
    store->Flush();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  store.reset();
  engine::Log::SetCurrent(nullptr);
}
BENCHMARK(BM_Flush1000DirtyKeys)->Unit(benchmark::kMillisecond);

}  // namespace
