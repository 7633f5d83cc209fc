// The headless run as the executable makes it: the bot on the shipped island at a fixed time step.
// A seed gives the same transcript byte for byte, another seed another game, and the island has
// loaded long before ten seconds are up. Without --save the bot plays on a temporary file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/RunSave.h"

using app::DefaultSavePath;
using app::HeadlessOutput;
using app::Options;
using app::RunHeadless;
using app::RunSave;

namespace {

namespace fs = std::filesystem;

struct Played {
  int code = -1;
  std::string transcript;
};

// Leaves the save path unset and passes false for the window, the combination the save-choice test
// below expects to end on a temporary save. Repeated runs therefore don't build on each other's
// progress.
Played Headless(uint64_t seed, float seconds, const std::string& sceneDir = "") {
  Options options;
  options.sceneDir = sceneDir;
  options.headless = true;
  options.seed = seed;
  options.seconds = seconds;
  const RunSave save(options, false);
  Played run;
  HeadlessOutput out;
  // Both sinks append to one string, so report lines and log messages are compared together in the
  // order they came. The lambda holds a reference to run, which has to outlive the call to
  // RunHeadless.
  out.line = [&](const std::string& l) { run.transcript += l + "\n"; };
  out.log = out.line;
  run.code = RunHeadless(options, save, out);
  return run;
}

bool Has(const Played& run, const std::string& text) { return run.transcript.find(text) != std::string::npos; }

TEST(HeadlessRun, ASeedPlaysTheSameGameEveryTimeAndAnotherSeedAnotherOne) {
  const Played first = Headless(1, 180.0f);
  ASSERT_EQ(first.code, 0) << first.transcript;
  // Two runs in which nothing happened would also be equal, so the comparison only means something
  // once the bot has achieved an upgrade.
  ASSERT_TRUE(Has(first, "upgraded to 1")) << "the run should have got somewhere:\n" << first.transcript;
  const Played again = Headless(1, 180.0f);
  EXPECT_EQ(again.transcript, first.transcript);
  const Played other = Headless(2, 180.0f);
  // Each transcript is cut at its first newline, because a first line naming seed 1 or 2 would
  // differ even if the games were identical.
  EXPECT_NE(other.transcript.substr(other.transcript.find('\n')), first.transcript.substr(first.transcript.find('\n')))
      << "beyond its first line, which names the seed";
}

TEST(HeadlessRun, TenSecondsAreEnoughToLoadTheIslandAndStartPlaying) {
  const Played run = Headless(1, 10.0f);
  ASSERT_EQ(run.code, 0) << run.transcript;
  EXPECT_TRUE(Has(run, "[Warning] LOADING DONE\n")) << run.transcript;
  EXPECT_TRUE(Has(run, "10 s played on a temporary save")) << run.transcript;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // Stepping on by one character counts overlapping matches too: "aa" is found twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(HeadlessRun, ASceneThatDoesNotLoadStopsTheRunAndItsProblemIsPrintedOnce) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("isleforge-broken-" + std::to_string(::getpid()));
  fs::create_directories(root / "scenes");
  // The unnamed stream closes at the end of the statement, so the file is complete before the run
  // reads it.
  std::ofstream(root / "scenes" / "Boot.json") << R"({"objects": [{"id": "boot", "components": [{"type": "SceneLoader"}]}]})";
  std::ofstream(root / "scenes" / "Static Scene - Origin.json") << R"({"objects": [{"id": "x", "components": [{"type": "NoSuchThing"}]}]})";
  const Played run = Headless(1, 5.0f, root.string());
  EXPECT_EQ(run.code, 2);
  // Output and log share the transcript, so a problem reported through both would count as 2.
  EXPECT_EQ(Count(run.transcript, "unknown component type"), 1) << run.transcript;
  EXPECT_TRUE(Has(run, "a scene did not load")) << run.transcript;
  fs::remove_all(root);
}

// The start scene loads despite a key it does not know, and says which: a typo in its keys
// used to go unmentioned, while the scenes loaded after it warned of theirs.
TEST(HeadlessRun, AnUnknownKeyInTheStartSceneIsWarnedOf) {
  const fs::path root = fs::temp_directory_path() / ("isleforge-typo-" + std::to_string(::getpid()));
  fs::create_directories(root / "scenes");
  std::ofstream(root / "scenes" / "Boot.json") << R"({"objects": [{"id": "boot", "componentz": []}]})";
  const Played run = Headless(1, 1.0f, root.string());
  EXPECT_EQ(run.code, 0) << run.transcript;
  EXPECT_EQ(Count(run.transcript, "scenes/Boot.json: object 'boot', field 'componentz': warning: unknown object key 'componentz'"), 1)
      << run.transcript;
  fs::remove_all(root);
}

// Only a player's own game, or a run told where to save, writes the player's save.
TEST(HeadlessRun, TheBotPlaysOnATemporarySaveUnlessToldWhereToSave) {
  const fs::path home = fs::temp_directory_path() / ("isleforge-save-choice-" + std::to_string(::getpid()));
  const char* before = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer getenv returned; afterwards the pointer is
  // only tested for null.
  const std::string kept = before ? before : "";
  ::setenv("XDG_DATA_HOME", home.string().c_str(), 1);
  const std::string mine = DefaultSavePath();
  struct Case {
    const char* what;
    bool window;
    std::string save;
    bool fresh;
    bool temporary;
    std::string path;  // empty: some temporary file
  };
  // The third row shows that fresh beats a given path. The first and fourth differ only in the
  // window flag, yet expect opposite results.
  const Case cases[] = {
      {"headless, no --save", false, "", false, true, ""},
      {"headless with --save", false, "/tmp/given.db", false, false, "/tmp/given.db"},
      {"headless, --fresh", false, "/tmp/given.db", true, true, ""},
      {"window, no --save", true, "", false, false, mine},
      {"window with --save", true, "/tmp/given.db", false, false, "/tmp/given.db"},
      {"window, --fresh", true, "", true, true, ""},
  };
  for (const Case& c : cases) {
    Options options;
    options.savePath = c.save;
    options.fresh = c.fresh;
    const RunSave save(options, c.window);
    EXPECT_EQ(save.temporary(), c.temporary) << c.what;
    if (!c.path.empty()) {
      EXPECT_EQ(save.path(), c.path) << c.what;
    }
    if (c.temporary) {
      EXPECT_NE(save.path(), mine) << c.what;
    }
  }

  // Runs while XDG_DATA_HOME still points at the scratch folder. The checks are EXPECTs, so a
  // failing one doesn't return before the variable is restored.
  const Played run = Headless(1, 2.0f);
  EXPECT_TRUE(Has(run, "the bot plays on a temporary save")) << run.transcript;
  EXPECT_FALSE(fs::exists(mine)) << "the player's save is left alone";
  if (before)
    ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  fs::remove_all(home);
}

}  // namespace
