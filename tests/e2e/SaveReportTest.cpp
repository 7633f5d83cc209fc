// What the game says at the end of a run, and its exit status, for saves that work and saves that
// cannot: it never claims progress was saved when it was not.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

GameRun RunGame(const std::string& arguments, int seconds = 5) {
  GameRun run;
  const std::string command =
      std::string(ISLEFORGE_APP) + " --headless --seconds " + std::to_string(seconds) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class SaveReportTest : public ::testing::Test {
 protected:
  SaveReportTest() {
    std::string pattern = (fs::temp_directory_path() / "isleforge-run-XXXXXX").string();
    folder = mkdtemp(pattern.data());
  }
  ~SaveReportTest() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  std::string File(const std::string& name) const { return (folder / name).string(); }
  fs::path folder;
};

TEST_F(SaveReportTest, ASaveThatWorksIsNamedAndTheRunSucceeds) {
  const GameRun run = RunGame("--save " + File("save.db"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("progress saved to " + File("save.db")), std::string::npos) << run.output;
}

TEST_F(SaveReportTest, ASaveThatCannotBeWrittenIsNeverClaimedAndTheRunFails) {
  fs::create_directory(File("folder.db"));
  mkfifo(File("pipe.db").c_str(), 0600);
  const std::string locked = File("locked.db");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(locked.c_str(), &other), SQLITE_OK);
  sqlite3_exec(other, "PRAGMA journal_mode=WAL; CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
               "NOT NULL, ivalue INTEGER, fvalue REAL, svalue TEXT) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  const struct {
    std::string save, reason;
  } cases[] = {
      {File("folder.db"), "is a folder, not a file"},
      {File("pipe.db"), "not a regular file"},  // and no wait for a writer that never comes
      {locked, "locked"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.save);
    // Another program holds the write lock for the whole run.
    if (c.save == locked) {
      ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Locked, the run must be long enough for the bot to earn something the save should keep.
    const GameRun run = RunGame("--save " + c.save, c.save == locked ? 400 : 5);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("NOT saved"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("progress saved"), std::string::npos) << run.output;
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

TEST_F(SaveReportTest, AStartSceneThatIsAFolderSaysSo) {
  fs::create_directories(File("assets/scenes/Boot.json"));
  const GameRun run = RunGame("--fresh --scene-dir " + File("assets"));
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("scenes/Boot.json: is a folder, not a file"), std::string::npos) << run.output;
}

}  // namespace
