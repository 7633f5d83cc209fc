// The game killed (SIGKILL) at random moments of a headless autoplay, again and again on one
// save: after every kill the save opens as it is, nothing earned went backwards, and at the end
// no station sits on a paid step it never completes. ISLEFORGE_KILL_CYCLES sets how many kills
// (`make soak` asks for many); the run is real time, as a killed process is.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "buildings/MaterialTaker.h"
#include "core/DynamicSceneLoader.h"
#include "engine/platform/KeyValueStore.h"
#include "support/TestWorld.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int Cycles() {
  const char* n = std::getenv("ISLEFORGE_KILL_CYCLES");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 6;
}

// Starts a headless autoplay on the save, output thrown away; returns its process id.
pid_t StartGame(const std::string& save, int seed) {
  const std::string seedText = std::to_string(seed);
  std::vector<std::string> args = {ISLEFORGE_APP, "--headless", "--save", save, "--seed", seedText,
                                   "--seconds", "100000"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, ISLEFORGE_APP, &quiet, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&quiet);
  return pid;
}

// What a save holds that play only ever raises: tool levels, the hero's level, the campfire's
// count, station steps and finished stations and buildings.
bool OnlyGrows(const std::string& key) {
  static const char* kept[] = {"axe", "sword", "pickaxe", "armor", "Player Level", "campfire"};
  for (const char* k : kept)
    if (key == k) return true;
  if (key.rfind("materialtaker", 0) == 0) return key.find("needs") == std::string::npos;
  return key.rfind("Building ", 0) == 0 || key.ends_with("-panel");
}

void CheckNoStationIsStuck(const std::string& save);

TEST(KillTest, EveryKillLeavesASaveThatOpensWithNothingLost) {
  std::string pattern = (fs::temp_directory_path() / "isleforge-kill-XXXXXX").string();
  const fs::path folder = mkdtemp(pattern.data());
  const std::string save = (folder / "save.db").string();
  std::mt19937 random(19);
  std::uniform_int_distribution<int> lifetimeMs(300, 2500);
  std::map<std::string, int> best;
  const int cycles = Cycles();
  for (int cycle = 0; cycle < cycles; ++cycle) {
    SCOPED_TRACE("kill " + std::to_string(cycle + 1));
    const pid_t game = StartGame(save, cycle + 1);
    ASSERT_GT(game, 0) << "cannot start " << ISLEFORGE_APP;
    std::this_thread::sleep_for(std::chrono::milliseconds(lifetimeMs(random)));
    kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed, status " << status;

    // Killed before its first frame was written (a slow start, a sanitizer build) there is no
    // save yet: nothing to lose, so long as nothing had been saved before.
    if (!fs::exists(save) && best.empty()) continue;
    std::string problem;
    auto store = engine::KeyValueStore::ReadFile(save, problem);
    ASSERT_TRUE(store) << "the save does not open: " << problem;
    for (const auto& entry : fs::directory_iterator(fs::path(save).parent_path()))
      ASSERT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << "set aside: " << entry.path();
    for (const std::string& key : store->Keys()) {
      if (!OnlyGrows(key) || store->KindOf(key) != engine::ValueKind::Int) continue;
      const int now = store->GetInt(key);
      auto it = best.find(key);
      EXPECT_TRUE(it == best.end() || now >= it->second) << key << " went back from " << it->second << " to " << now;
      best[key] = std::max(now, it == best.end() ? now : it->second);
    }
    for (const auto& [key, value] : best) EXPECT_TRUE(store->HasKey(key)) << key << " is gone";
  }

  CheckNoStationIsStuck(save);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

// The last kill may have come between the last payment of a step and its completion: started
// again, the game completes such a step instead of leaving the station stuck on it.
void CheckNoStationIsStuck(const std::string& save) {
  test::TestWorldOptions options;
  options.store = engine::KeyValueStore::OpenFile(save);
  test::TestWorld tw(std::move(options));
  std::vector<engine::ContentError> problems;
  ASSERT_TRUE(tw->sceneManager().LoadScene("Boot", engine::LoadSceneMode::Single, problems))
      << engine::FormatErrors(problems);
  for (int f = 0; f < 20000 && !tw.log().Contains(engine::LogType::Warning, DynamicSceneLoader::kLoadingDoneMessage);
       ++f) {
    tw.Step();
    std::this_thread::yield();  // the scenes are read on a worker thread
  }
  tw.Advance(3.0f);
  for (MaterialTaker* taker : tw->FindAll<MaterialTaker>(true)) {
    if (taker->completed || taker->GetTotalMaterialsNeeded() == 0 || taker->IsInvoking("StepCompleted")) continue;
    // Its last step completed since the start: retired in the save (`completed` says so from
    // the next start on), its paid needs left as they were.
    if (tw.store().HasKey(MaterialTaker::kKeyPrefix + taker->id)) continue;
    bool paid = true;
    for (int i = 0; i < taker->GetTotalMaterialsNeeded(); ++i) paid = paid && taker->GetCurrentAmountNeeded(i) <= 0;
    EXPECT_FALSE(paid) << "station " << taker->id << " is stuck on its paid step " << taker->CurrentStep();
  }
}

}  // namespace
