/*
 * Checks a key-value store that lives in memory or in an SQLite file: first the behaviour both
 * backends share, then what only a file can get wrong, such as lost writes, a killed process,
 * damage, and paths that can't be used. Changes wait in the store until Flush commits them in one
 * transaction, and closing the store writes what is still pending. A test that wants to see what
 * reached the disk therefore closes the store before it opens the path again. The current log and
 * clock are global, so tests swap in their own and put them back before those objects die. Cases
 * that need a process to die or to lose its rights run in a forked child, which the parent judges
 * by its exit status and by the file left behind.
 */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with all its contents when the object goes. Stores using it
// should be declared after it, so that they close before the folder disappears.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X in place, so it needs a buffer it may write to.
    std::string pattern = (fs::temp_directory_path() / "isleforge-store-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The overload taking an error code reports failure without throwing, and an exception leaving
    // a destructor would end the test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // An empty name gives the folder itself with a trailing slash, which some tests use to list or
  // lock it.
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// A file that doesn't exist reads as empty. The damage test relies on this for the kinds that have
// no write-ahead log: both sides are then "".
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // The stream is a temporary, so the file is flushed and closed by the end of this statement.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Written out step by step: GCC 12 gives a false -Wrestrict for "literal" + std::string at -O3.
std::string Numbered(const char* prefix, long long n) {
  std::string key = prefix;
  key += std::to_string(n);
  return key;
}

uint32_t Bits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Routes the store's reports into a capture instead of stderr for the test's lifetime.
struct QuietLog {
  // Both members are ready before this body runs, so the log becomes current only once its capture
  // is attached; the destructor withdraws it before either is destroyed.
  QuietLog() { Log::SetCurrent(&log); }
  ~QuietLog() { Log::SetCurrent(nullptr); }
  Log log;
  LogCapture capture{log};
};

// ---- semantics, on both backends ----

enum class Backend { Memory, File };
// GoogleTest finds this by its name and uses it to print the parameter in failure messages.
void PrintTo(Backend backend, std::ostream* out) { *out << (backend == Backend::Memory ? "Memory" : "File"); }

// Runs every test below once per backend, so the two can't drift apart in behaviour.
class KeyValueStoreSemantics : public ::testing::TestWithParam<Backend> {
 protected:
  std::unique_ptr<KeyValueStore> Open() {
    return GetParam() == Backend::Memory ? KeyValueStore::InMemory() : KeyValueStore::OpenFile(dir_.File("save.db"));
  }
  // The file backend shows what survived a close; the memory one simply carries on.
  std::unique_ptr<KeyValueStore> Reopen(std::unique_ptr<KeyValueStore> store) {
    if (GetParam() == Backend::Memory) return store;
    // The old store must be closed before the file is opened again: closing writes what is
    // pending, and only then does the new store read the finished file.
    store.reset();
    return Open();
  }

  QuietLog quiet_;
  TempDir dir_;
};

// One row of what the getters should return for a key. A getter of another kind than the stored
// one returns the caller's default, so at most one of the three values is a stored one.
struct Expected {
  std::string key;
  ValueKind kind;
  int32_t intValue;
  float floatValue;
  std::string text;
};

// Reads with defaults no stored value uses, so a default can't pass for a stored value.
constexpr int32_t kIntDefault = -77;
// Exact in binary, so it can be compared with ==.
constexpr float kFloatDefault = -7.5f;
const char* const kTextDefault = "default";

// Covers the cases that are easy to get wrong: zero as a real value, the empty key, keys differing
// only in case, a key whose kind changes, deleting a present and an absent key, and both ends of
// the int range.
void Populate(KeyValueStore& store) {
  store.SetInt("int", 7);
  store.SetFloat("float", 2.5f);
  store.SetString("text", "wood");
  store.SetInt("zero", 0);
  store.SetString("", "empty key");
  store.SetInt("Case", 1);
  store.SetInt("case", 2);
  store.SetInt("was int", 5);
  store.SetString("was int", "now text");
  store.SetString("was text", "gone");
  store.SetFloat("was text", 0.25f);
  store.SetInt("deleted", 9);
  store.DeleteKey("deleted");
  store.DeleteKey("never there");
  store.SetInt("max", std::numeric_limits<int32_t>::max());
  store.SetInt("min", std::numeric_limits<int32_t>::min());
}

std::vector<Expected> ExpectedAfterPopulate() {
  const int32_t i = kIntDefault;
  const float f = kFloatDefault;
  const std::string s = kTextDefault;
  // Nothing is converted between kinds: "int" holds 7, yet GetFloat on it gives -7.5, and "was
  // int" no longer answers GetInt once text has replaced it.
  return {
      {"int", ValueKind::Int, 7, f, s},
      {"float", ValueKind::Float, i, 2.5f, s},
      {"text", ValueKind::String, i, f, "wood"},
      {"zero", ValueKind::Int, 0, f, s},
      {"", ValueKind::String, i, f, "empty key"},
      {"Case", ValueKind::Int, 1, f, s},
      {"case", ValueKind::Int, 2, f, s},
      {"was int", ValueKind::String, i, f, "now text"},
      {"was text", ValueKind::Float, i, 0.25f, s},
      {"deleted", ValueKind::None, i, f, s},
      {"never there", ValueKind::None, i, f, s},
      {"max", ValueKind::Int, std::numeric_limits<int32_t>::max(), f, s},
      {"min", ValueKind::Int, std::numeric_limits<int32_t>::min(), f, s},
  };
}

// Asks every getter about every key, not just the one that fits, so a value left over from an
// earlier kind would show up.
void ExpectTable(const KeyValueStore& store, const std::vector<Expected>& table) {
  for (const Expected& e : table) {
    SCOPED_TRACE("key \"" + e.key + "\"");
    EXPECT_EQ(store.KindOf(e.key), e.kind);
    EXPECT_EQ(store.HasKey(e.key), e.kind != ValueKind::None);
    EXPECT_EQ(store.GetInt(e.key, kIntDefault), e.intValue);
    EXPECT_EQ(store.GetFloat(e.key, kFloatDefault), e.floatValue);
    EXPECT_EQ(store.GetString(e.key, kTextDefault), e.text);
  }
}

TEST_P(KeyValueStoreSemantics, KindsDefaultsReplacementAndDeletion) {
  auto store = Open();
  // Without a default of the caller's own, an absent key reads as 0, 0.0 or empty text.
  EXPECT_EQ(store->GetInt("absent"), 0);
  EXPECT_EQ(store->GetFloat("absent"), 0.0f);
  EXPECT_EQ(store->GetString("absent"), "");

  Populate(*store);
  ExpectTable(*store, ExpectedAfterPopulate());
  // Keys come sorted by their bytes, so the empty key is first and "Case" precedes "case". The
  // deleted key is not among them.
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"", "Case", "case", "float", "int", "max", "min", "text",
                                                     "was int", "was text", "zero"}));

  store->Flush();
  store = Reopen(std::move(store));
  ExpectTable(*store, ExpectedAfterPopulate());
}

TEST_P(KeyValueStoreSemantics, DeleteAllThenWriteKeepsOnlyTheNewKeys) {
  auto store = Open();
  Populate(*store);
  // Puts the old keys into the file first, so that DeleteAll has stored rows to remove and not
  // just pending changes to drop.
  store->Flush();

  store->DeleteAll();
  EXPECT_TRUE(store->Keys().empty());
  EXPECT_FALSE(store->HasKey("int"));
  // The wipe and this write go into the same flush, where their order counts: clearing the rows
  // after the insert would lose "after".
  store->SetInt("after", 3);
  store->Flush();

  store = Reopen(std::move(store));
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"after"});
  EXPECT_EQ(store->GetInt("after"), 3);
}

TEST_P(KeyValueStoreSemantics, OneTransactionPerFlushThatHasChanges) {
  auto store = Open();
  store->Flush();
  EXPECT_EQ(store->transactions(), 0u) << "nothing changed";

  // A hundred writes fall on only ten keys, "k0" to "k9", and all of them must fit into one
  // transaction.
  for (int i = 0; i < 100; ++i) store->SetInt(Numbered("k", i % 10), i);
  store->Flush();
  EXPECT_EQ(store->transactions(), 1u);
  store->Flush();
  store->DeleteKey("not a key");
  store->Flush();
  EXPECT_EQ(store->transactions(), 1u) << "no-op changes must not write";

  store->DeleteKey("k3");
  store->Flush();
  store->DeleteAll();
  store->Flush();
  // One for the hundred writes, one for deleting "k3" and one for DeleteAll; the flushes without a
  // change added none.
  EXPECT_EQ(store->transactions(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Backends, KeyValueStoreSemantics, ::testing::Values(Backend::Memory, Backend::File),
                         [](const auto& info) { return info.param == Backend::Memory ? "Memory" : "File"; });

// ---- the file ----

TEST(KeyValueStoreFile, ValuesComeBackBitExactWithTheirKinds) {
  QuietLog quiet;
  TempDir dir;
  const std::string path = dir.File("save.db");
  // Made from its bits, because a NaN from the standard library would not carry chosen payload
  // bits, and losing those is what the test looks for.
  const float nanWithPayload = [] {
    const uint32_t bits = 0x7fc12345u;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }();
  // Each value would expose some lossy path: a sign on zero, the smallest and largest magnitudes,
  // infinity, and fractions with no exact decimal form.
  const std::vector<float> floats = {0.1f, -0.0f, std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity(),
                                     nanWithPayload, 16777217.0f, 1.0f / 3.0f};
  // Keys and texts that would break SQL built by pasting text.
  const std::string nasty = "x'); DROP TABLE entries; --";
  // The length is given because a constructor taking only the pointer would stop at the NUL and
  // make "a".
  const std::string withNul("a\0b", 3);
  {
    auto store = KeyValueStore::OpenFile(path);
    ASSERT_TRUE(store->persistent());
    for (size_t i = 0; i < floats.size(); ++i) store->SetFloat(Numbered("f", i), floats[i]);
    store->SetString(nasty, nasty);
    store->SetString("nul", withNul);
    store->SetString("utf8", "Schatztruhe \xC3\xBC \xE2\x9C\x93");
    store->SetInt(withNul, 42);
    store->SetInt("gone", 1);
    store->Flush();
    store->DeleteKey("gone");  // pending at destruction: a normal close loses nothing
    // Never flushed by hand, so it reaches the file only if closing the store writes it.
    store->SetInt("unflushed", 5);
  }
  auto store = KeyValueStore::OpenFile(path);
  for (size_t i = 0; i < floats.size(); ++i) {
    const std::string key = Numbered("f", i);
    EXPECT_EQ(store->KindOf(key), ValueKind::Float) << key;
    EXPECT_EQ(Bits(store->GetFloat(key)), Bits(floats[i])) << key;
  }
  EXPECT_EQ(store->GetString(nasty), nasty);
  EXPECT_EQ(store->GetString("nul"), withNul);
  EXPECT_EQ(store->GetString("utf8"), "Schatztruhe \xC3\xBC \xE2\x9C\x93");
  EXPECT_EQ(store->GetInt(withNul), 42);
  EXPECT_FALSE(store->HasKey("a")) << "a key must not be cut at its NUL";
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(store->GetInt("unflushed"), 5);
  store->Flush();
  EXPECT_EQ(store->transactions(), 0u) << "reading a file back is not a change";
}

TEST(KeyValueStoreFile, FlushThatCannotWriteKeepsItsChangesForTheNextOne) {
  QuietLog quiet;
  TempDir dir;
  const std::string path = dir.File("save.db");
  // Opened before the lock is taken, so that only the flushes run into it and not the opening.
  auto store = KeyValueStore::OpenFile(path);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);  // holds the write lock

  store->SetInt("kept", 1);
  store->Flush();
  store->SetInt("also kept", 2);
  // The second failure adds a change to the one still waiting, and must not log a second error.
  store->Flush();
  EXPECT_EQ(store->transactions(), 0u);
  EXPECT_EQ(quiet.capture.Count(LogType::Error), 1) << "reported once, not every frame";
  EXPECT_TRUE(store->unsaved()) << "a run ending now must not claim its progress was saved";
  EXPECT_NE(store->problem().find("locked"), std::string::npos) << store->problem();

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store->Flush();
  // Both waiting changes go out together, so the count is 1 and not 2.
  EXPECT_EQ(store->transactions(), 1u);
  EXPECT_FALSE(store->unsaved());
  store.reset();
  store = KeyValueStore::OpenFile(path);
  EXPECT_EQ(store->GetInt("kept"), 1);
  EXPECT_EQ(store->GetInt("also kept"), 2);
}

// Reads the last flushed frame the way another program would, without disturbing the writer.
int ReadFlushedFrame(const std::string& path) {
  // 0 stands for every way of not getting an answer, such as no file yet, no table yet or a lock
  // held too long, and the polling caller simply tries again.
  int frame = 0;
  sqlite3* db = nullptr;
  // Read-only also means that a missing file is not created, which would get in the way of the
  // writer that is about to make it.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 20);
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT ivalue FROM entries WHERE key = 'frame'", -1, &select, nullptr) == SQLITE_OK &&
        sqlite3_step(select) == SQLITE_ROW) {
      frame = sqlite3_column_int(select, 0);
    }
    // Must come before the close, which refuses while a statement is open. Finalizing a null
    // statement does nothing, so a failed prepare needs no case of its own.
    sqlite3_finalize(select);
  }
  // Also needed when opening failed, since SQLite usually hands out a handle even then.
  sqlite3_close(db);
  return frame;
}

// The body of the child process. Each round writes three keys and flushes them as one transaction,
// so after a kill "frame", "last" and the numbered keys must agree with one another.
[[noreturn]] void WriteFramesForever(const std::string& path) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test run that died
  Log quiet;
  Log::SetCurrent(&quiet);
  auto store = KeyValueStore::OpenFile(path);
  for (int32_t n = 1;; ++n) {
    store->SetInt("frame", n);
    store->SetFloat(Numbered("f", n), static_cast<float>(n) + 0.25f);
    store->SetString("last", std::to_string(n));
    store->Flush();
  }
}

TEST(KeyValueStoreFile, KilledProcessKeepsEveryFlushedFrame) {
  QuietLog quiet;
  TempDir dir;
  const std::string path = dir.File("save.db");
  // The parent forks before it opens its own store, because an SQLite connection must not be
  // carried over into a child.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) WriteFramesForever(path);

  // A real process runs on real time: poll, but only for a bounded while.
  int seen = 0;
  // Ends as soon as frame 50 has been seen. The sleeps of a run that never gets there add up to
  // about 10 seconds.
  for (int attempt = 0; attempt < 5000 && seen < 50; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    seen = ReadFlushedFrame(path);
  }
  // SIGKILL can't be caught, so no destructor runs in the child and no last flush tidies up after
  // it.
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is really gone, so its locks are released and the file no longer changes
  // when it is opened below.
  waitpid(child, &status, 0);
  // Makes sure the child died from this kill; one that had ended earlier by itself would prove
  // nothing about being cut off.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_GE(seen, 50) << "the child never got going";

  auto store = KeyValueStore::OpenFile(path);
  // May well be larger than seen, since the child went on writing between the last poll and the
  // kill.
  const int last = store->GetInt("frame");
  EXPECT_GE(last, seen) << "a frame that was flushed is gone";
  // Failures are counted and not checked one by one, as a broken store could otherwise print a
  // message for each of many frames.
  int wrong = 0;
  for (int n = 1; n <= last; ++n) {
    const std::string key = Numbered("f", n);
    if (store->KindOf(key) != ValueKind::Float || store->GetFloat(key) != static_cast<float>(n) + 0.25f) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << "keys of flushed frames missing or changed";
  // The frame in flight when the process died is lost as a whole, not in part.
  EXPECT_FALSE(store->HasKey(Numbered("f", last + 1)));
  EXPECT_EQ(store->GetString("last"), std::to_string(last));
  EXPECT_EQ(quiet.capture.Count(LogType::Error), 0);
}

// ---- damaged files ----

struct Damage {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  void (*make)(const std::string& path);
};
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

void MakeGarbage(const std::string& path) {
  std::string bytes;
  // A fixed pattern, the same on each run: the first bytes are 0 and 138, where an SQLite file
  // starts with the text "SQLite format 3".
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
  WriteBytes(path, bytes);
  WriteBytes(path + "-wal", "not a write-ahead log");
}

// Builds a proper save and cuts it in half. The values alone take 200,000 bytes, so the cut
// removes real content.
void MakeTruncated(const std::string& path) {
  {
    auto store = KeyValueStore::OpenFile(path);
    for (int i = 0; i < 2000; ++i) store->SetString(Numbered("key ", i), std::string(100, 'x'));
  }
  // Runs after the scope above has closed the store, so the file is complete when it is measured
  // and cut.
  fs::resize_file(path, fs::file_size(path) / 2);
}

// A sound database whose table has the store's table name but other columns, so finding the name
// alone must not be taken as proof of a save.
void MakeForeign(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE entries (id INTEGER PRIMARY KEY, note TEXT); INSERT INTO entries VALUES (1, 'x')",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// A sound database of another program, without our table: taking it over would add our table
// and switch its journal.
void MakeForeignTables(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes VALUES (1, 'keep')",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

class KeyValueStoreDamage : public ::testing::TestWithParam<Damage> {
 protected:
  // May be called again on the same path, as the test does to damage the new store in its turn.
  void MakeDamaged(const std::string& path) {
    // Side files left from an earlier store would otherwise be applied to the new database.
    // Removing a file that isn't there is no error.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
    GetParam().make(path);
  }
};

TEST_P(KeyValueStoreDamage, IsSetAsideNeverOverwrittenAndTheStoreStartsEmpty) {
  QuietLog quiet;
  TempDir dir;
  // A fixed time makes the name of the set-aside copy known in advance, and keeps both damages of
  // this test within the same second.
  FixedClock clock(DateTime(2026, 3, 4, 5, 6, 7));
  Clock::SetCurrent(&clock);
  const std::string path = dir.File("save.db");
  const std::string firstAside = path + ".corrupt-20260304-050607";

  MakeDamaged(path);
  // Read before the store opens the path, since opening is what moves the file away.
  const std::string original = ReadBytes(path);
  const std::string originalWal = ReadBytes(path + "-wal");
  {
    auto store = KeyValueStore::OpenFile(path);
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(store->Keys().empty());
    store->SetInt("fresh", 1);
  }
  // Taken after the store has closed, so neither setting the file aside nor starting the new one
  // may log more than this single error.
  EXPECT_EQ(quiet.capture.Count(LogType::Error), 1);
  EXPECT_TRUE(quiet.capture.Contains(LogType::Error, firstAside));
  EXPECT_TRUE(ReadBytes(firstAside) == original) << "the set-aside copy differs from the damaged file";
  EXPECT_EQ(ReadBytes(firstAside + "-wal"), originalWal) << "the write-ahead log must go with it";
  EXPECT_EQ(KeyValueStore::OpenFile(path)->GetInt("fresh"), 1) << "the new store works";

  // Damaged again within the same second: a second name, the first copy untouched.
  MakeDamaged(path);
  const std::string second = ReadBytes(path);
  // The store is dropped at once; opening it is enough to have the damaged file set aside.
  KeyValueStore::OpenFile(path);
  EXPECT_TRUE(ReadBytes(firstAside) == original) << "the first copy was overwritten";
  EXPECT_TRUE(ReadBytes(firstAside + "-1") == second) << "the second copy differs";
  // The clock is a local object, so the global pointer to it must be cleared before the test
  // returns.
  Clock::SetCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KeyValueStoreDamage,
                         ::testing::Values(Damage{"Garbage", MakeGarbage}, Damage{"Truncated", MakeTruncated},
                                           Damage{"Foreign", MakeForeign},
                                           Damage{"ForeignTables", MakeForeignTables}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyValueStoreFile, UnusablePathFallsBackToMemoryAndTouchesNothing) {
  QuietLog quiet;
  TempDir dir;
  WriteBytes(dir.File("plain-file"), "x");
  // No folder can be created at this place, not even by root, so the failure doesn't depend on who
  // runs the tests.
  const std::string path = dir.File("plain-file/save.db");  // a folder that is a file

  auto store = KeyValueStore::OpenFile(path);
  EXPECT_FALSE(store->persistent());
  EXPECT_TRUE(quiet.capture.Contains(LogType::Error, "will not be saved"));
  store->SetInt("still works", 1);
  EXPECT_EQ(store->GetInt("still works"), 1);
  store->Flush();
  // The plain file standing where the folder should be must come through the attempt unharmed.
  EXPECT_EQ(ReadBytes(dir.File("plain-file")), "x");
}

// A closed save holding "level" 3 and "name" "Isle".
void WriteSmallSave(const std::string& path) {
  // There is no Flush: leaving the function destroys the store, which writes both values and
  // closes the file.
  auto store = KeyValueStore::OpenFile(path);
  store->SetInt("level", 3);
  store->SetString("name", "Isle");
}

TEST(KeyValueStoreFile, ReadingASaveChangesNothingOnDisk) {
  QuietLog quiet;
  TempDir dir;
  const std::string path = dir.File("save.db");
  WriteSmallSave(path);
  std::string problem;
  {
    // Gives a detached copy in memory, or null with the reason put into problem.
    auto copy = KeyValueStore::ReadFile(path, problem);
    ASSERT_TRUE(copy) << problem;
    EXPECT_EQ(copy->Keys(), (std::vector<std::string>{"level", "name"}));
    EXPECT_EQ(copy->GetInt("level"), 3);
    EXPECT_FALSE(copy->persistent());
    // Changed and then closed while pending, which would be written to the file if the copy were
    // still tied to it.
    copy->SetInt("level", 9);
  }
  EXPECT_EQ(KeyValueStore::OpenFile(path)->GetInt("level"), 3) << "a read copy wrote to the save";

  EXPECT_FALSE(KeyValueStore::ReadFile(dir.File("missing/save.db"), problem));
  EXPECT_EQ(problem, "no such file");
  EXPECT_FALSE(fs::exists(dir.File("missing"))) << "reading created the folder";

  const std::string damaged = dir.File("damaged.db");
  MakeGarbage(damaged);
  const std::string bytes = ReadBytes(damaged);
  EXPECT_FALSE(KeyValueStore::ReadFile(damaged, problem));
  EXPECT_FALSE(problem.empty());
  EXPECT_TRUE(ReadBytes(damaged) == bytes) << "reading changed a damaged save";
  // Looks through the whole folder, because reading, unlike opening, must not set a damaged file
  // aside.
  for (const auto& file : fs::directory_iterator(dir.File("")))
    EXPECT_EQ(file.path().string().find(".corrupt"), std::string::npos) << "set aside: " << file.path();
  EXPECT_EQ(quiet.capture.Count(LogType::Error), 0);
}

// ---- paths that are no save, saves that may not be written ----

struct NotASave {
  const char* name;
  // Makes what stands at the path (or fails to stand); returns the path to open.
  std::string (*make)(const TempDir& dir);
  // A part of the message to expect, looked for in both the store's problem and the log.
  const char* reason;
};
void PrintTo(const NotASave& c, std::ostream* out) { *out << c.name; }

class KeyValueStoreNotASave : public ::testing::TestWithParam<NotASave> {};

TEST_P(KeyValueStoreNotASave, IsRefusedAtOnceWithItsReasonAndLeftAsItWas) {
  QuietLog quiet;
  TempDir dir;
  const std::string path = GetParam().make(dir);
  // Asks about the path itself without opening it, so a pipe doesn't block here. A path that can't
  // exist gives "not found", which can be compared in the same way.
  const auto kind = fs::symlink_status(path).type();
  auto store = KeyValueStore::OpenFile(path);  // a pipe must not make this wait for a writer
  EXPECT_FALSE(store->persistent());
  EXPECT_NE(store->problem().find(GetParam().reason), std::string::npos) << store->problem();
  EXPECT_TRUE(quiet.capture.Contains(LogType::Error, GetParam().reason));
  EXPECT_FALSE(store->unsaved()) << "nothing changed yet";
  store->SetInt("progress", 1);
  // The flush has no file to write to, so the change must stay marked as unsaved afterwards.
  store->Flush();
  EXPECT_EQ(store->GetInt("progress"), 1) << "the game still plays in memory";
  EXPECT_TRUE(store->unsaved()) << "the change never reached a file";
  EXPECT_EQ(fs::symlink_status(path).type(), kind);
  std::string problem;
  EXPECT_FALSE(KeyValueStore::ReadFile(path, problem));
  EXPECT_FALSE(problem.empty());
}

// The makers capture nothing, which is what lets these lambdas convert to the plain function
// pointer in NotASave.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KeyValueStoreNotASave,
    ::testing::Values(
        NotASave{"Folder",
                 [](const TempDir& dir) {
                   fs::create_directory(dir.File("save.db"));
                   return dir.File("save.db");
                 },
                 "folder, not a file"},
        NotASave{"Pipe",
                 [](const TempDir& dir) {
                   mkfifo(dir.File("save.db").c_str(), 0600);
                   return dir.File("save.db");
                 },
                 "not a regular file"},
        NotASave{"Device", [](const TempDir&) { return std::string("/dev/null"); }, "not a regular file"},
        NotASave{"FolderThatIsAFile",
                 [](const TempDir& dir) {
                   WriteBytes(dir.File("plain-file"), "x");
                   return dir.File("plain-file/save.db");
                 },
                 "is not a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs `check` in a child process that may not write the folder (as an unprivileged user when
// the tests run as root, who may write anything); its exit status is the verdict.
int RunWithoutWriteAccess(const TempDir& dir, int (*check)(const std::string& folder)) {
  // Rights are taken away before the fork, while this process may still change them. Reading and
  // entering the folder stay allowed for everyone, so the child can open the save under another
  // user.
  const std::string folder = dir.File("");
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // The files lose their write right as well, as the folder's rights only govern creating,
  // renaming and deleting inside it.
  for (const auto& file : fs::directory_iterator(folder))
    fs::permissions(file.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The group goes first: once the user is no longer root, the process may not change its group.
    // The status 99 marks a failed switch apart from the verdicts of the check.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    // Leaves without running destructors or exit handlers, so the child doesn't remove the
    // parent's folder or carry on with the remaining tests.
    _exit(check(folder));
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Given back so that TempDir can clean up; deleting a file needs the write right on its folder,
  // not on the file.
  fs::permissions(folder, fs::perms::owner_all);
  // A child ended by a signal gives 100 plus its number, so signal 11 reads as 111 and can't be
  // mistaken for a verdict.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(KeyValueStoreFile, ASaveThatMayNotBeWrittenIsShownAndNeverWritten) {
  QuietLog quiet;
  TempDir dir;
  const std::string path = dir.File("save.db");
  WriteSmallSave(path);
  const std::string bytes = ReadBytes(path);
  // The check captures nothing, so it can be passed as a function pointer, and it answers with a
  // number because a failed expectation in the child would not reach the parent's test result.
  const int verdict = RunWithoutWriteAccess(dir, [](const std::string& folder) {
    Log quiet;
    Log::SetCurrent(&quiet);
    const std::string save = folder + "/save.db";
    auto store = KeyValueStore::OpenFile(save);
    if (store->GetInt("level") != 3 || store->GetString("name") != "Isle") return 1;  // progress shown
    if (!store->readOnly() || store->persistent()) return 2;
    // The new value must be readable from memory and flagged as unsaved, while the file goes on
    // holding level 3.
    store->SetInt("level", 4);
    store->Flush();
    if (!store->unsaved() || store->GetInt("level") != 4) return 3;
    std::string problem;
    auto look = KeyValueStore::ReadFile(save, problem);
    if (!look || look->GetInt("level") != 3) return 4;  // --dump-save reads it too
    return 0;
  });
  EXPECT_EQ(verdict, 0) << "1: progress not shown, 2: not read-only, 3: a lost change not reported, 4: unreadable";
  EXPECT_TRUE(ReadBytes(path) == bytes) << "a read-only save was written";
  // SQLite may create these files merely to read a database in write-ahead mode, so their absence
  // is checked separately from the save's own bytes.
  EXPECT_FALSE(fs::exists(path + "-wal") || fs::exists(path + "-shm"));
}

}  // namespace
}  // namespace engine
