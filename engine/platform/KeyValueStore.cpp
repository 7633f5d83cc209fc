#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/System.h"

namespace engine {
namespace {

// How long opening waits for another process holding the file. A flush never waits: it runs at
// the end of a frame, and when the file is busy its changes simply go with the next flush.
constexpr int kOpenBusyTimeoutMs = 1000;
// Enough to find a free name even when the file is damaged several times in one second.
constexpr int kMaxAsideAttempts = 100;

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::string Stamp(const DateTime& t) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d-%02d%02d%02d", t.Year(), t.Month(), t.Day(), t.Hour(),
                t.Minute(), t.Second());
  return buffer;
}

bool AnyExists(const std::string& base) {
  return Exists(base) || Exists(base + "-wal") || Exists(base + "-shm");
}

// Moves the damaged file and its sidecars to the first free "<path>.corrupt-<stamp>[-n]".
// The write-ahead log has to go with it: left behind, it would be replayed into the new file.
bool SetAside(const std::string& path, std::string& aside, int& error) {
  error = 0;
  const std::string base = path + ".corrupt-" + Stamp(Clock::Current().Now());
  for (int attempt = 0; attempt < kMaxAsideAttempts; ++attempt) {
    aside = attempt == 0 ? base : base + "-" + std::to_string(attempt);
    if (AnyExists(aside)) continue;
    // Never over an earlier damaged save.
    if (!system::MoveNoReplace(path, aside)) {
      error = errno;
      if (Exists(aside)) continue;  // lost a race for the name
      return false;
    }
    for (const char* sidecar : {"-wal", "-shm"}) {
      if (Exists(path + sidecar) && !system::MoveNoReplace(path + sidecar, aside + sidecar)) {
        error = errno;
        return false;
      }
    }
    return true;
  }
  error = EEXIST;
  return false;
}

// Whether this process may change the file, and make its journal files beside it.
bool Writable(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return access(path.c_str(), W_OK) == 0 && access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

enum Column { kKey = 1, kKind, kInt, kFloat, kText };

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ivalue INTEGER, fvalue REAL, svalue TEXT) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, kind, ivalue, fvalue, svalue FROM entries";

int32_t FloatBits(float value) {
  int32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float BitsFloat(int32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenFile(const std::string& path) {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore(path));
  store->Open();
  return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(""));
}

std::unique_ptr<KeyValueStore> KeyValueStore::ReadFile(const std::string& path, std::string& problem) {
  problem.clear();
  if (!Exists(path)) {
    problem = "no such file";
    return nullptr;
  }
  std::unique_ptr<KeyValueStore> store(new KeyValueStore(path));
  if (store->CheckPath(problem) != OpenResult::Ok || !store->LoadForLooking(problem)) return nullptr;
  return store;
}

// Reads the rows without writing anything beside the file. A write-ahead-log save in a folder
// that cannot be written has no shared-memory file for a reader to use; it is read from a
// private copy of the file and its log instead.
bool KeyValueStore::LoadForLooking(std::string& problem) {
  if (Inspect(problem) == OpenResult::Ok && LoadReadOnly(path_, problem)) return true;
  namespace fs = std::filesystem;
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / "isleforge-look-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return false;
  const std::string copy = pattern + "/save.db";
  bool copied = fs::copy_file(path_, copy, error);
  if (copied && Exists(path_ + "-wal")) copied = fs::copy_file(path_ + "-wal", copy + "-wal", error);
  std::string copyProblem;
  bool read = false;
  if (copied) {
    KeyValueStore look(copy);
    if (look.Inspect(copyProblem) == OpenResult::Ok && look.LoadReadOnly(copy, copyProblem)) {
      table_ = std::move(look.table_);
      read = true;
    }
  }
  fs::remove_all(pattern, error);
  if (!read && !copyProblem.empty()) problem = copyProblem;
  return read;
}

bool KeyValueStore::LoadReadOnly(const std::string& file, std::string& problem) {
  const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  // A database without our table yet is a save with nothing in it.
  const bool read = rc == SQLITE_OK && (!HasEntriesTable(db_) || LoadRows());
  if (!read) Failure(db_, rc, problem);
  Close();
  return read;
}

KeyValueStore::~KeyValueStore() {
  Flush();
  Close();
}

// ---- reads and writes: the in-memory table ----

KeyValueStore::Entry& KeyValueStore::Touch(const std::string& key) {
  // try_emplace looks the key up first: overwriting an existing key allocates nothing.
  auto [it, inserted] = table_.try_emplace(key);
  Entry& entry = it->second;
  if (!entry.dirty) {
    entry.dirty = true;
    dirty_.push_back(&*it);
  }
  return entry;
}

const KeyValueStore::Entry* KeyValueStore::Find(const std::string& key) const {
  auto it = table_.find(key);
  return it == table_.end() || it->second.kind == ValueKind::None ? nullptr : &it->second;
}

void KeyValueStore::SetInt(const std::string& key, int32_t value) {
  Entry& entry = Touch(key);
  entry.kind = ValueKind::Int;
  entry.intValue = value;
  if (!entry.text.empty()) entry.text.clear();
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
  Entry& entry = Touch(key);
  entry.kind = ValueKind::Float;
  entry.floatValue = value;
  if (!entry.text.empty()) entry.text.clear();
}

void KeyValueStore::SetString(const std::string& key, std::string value) {
  Entry& entry = Touch(key);
  entry.kind = ValueKind::String;
  entry.text = std::move(value);
}

int32_t KeyValueStore::GetInt(const std::string& key, int32_t def) const {
  const Entry* entry = Find(key);
  return entry && entry->kind == ValueKind::Int ? entry->intValue : def;
}

float KeyValueStore::GetFloat(const std::string& key, float def) const {
  const Entry* entry = Find(key);
  return entry && entry->kind == ValueKind::Float ? entry->floatValue : def;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& def) const {
  const Entry* entry = Find(key);
  return entry && entry->kind == ValueKind::String ? entry->text : def;
}

bool KeyValueStore::HasKey(const std::string& key) const { return Find(key) != nullptr; }

ValueKind KeyValueStore::KindOf(const std::string& key) const {
  const Entry* entry = Find(key);
  return entry ? entry->kind : ValueKind::None;
}

void KeyValueStore::DeleteKey(const std::string& key) {
  if (!Find(key)) return;
  // Kept as a marker until the next flush, which deletes the row.
  Entry& entry = Touch(key);
  entry.kind = ValueKind::None;
  entry.text.clear();
}

void KeyValueStore::DeleteAll() {
  table_.clear();
  dirty_.clear();
  cleared_ = true;
}

std::vector<std::string> KeyValueStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(table_.size());
  for (const auto& [key, entry] : table_) {
    if (entry.kind != ValueKind::None) keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// ---- flushing ----

void KeyValueStore::Flush() {
  if (dirty_.empty() && !cleared_) return;
  std::string error;
  if (db_ && !WriteChanges(error)) {
    // Keep everything pending; report once, not every frame.
    if (!lastFlushFailed_) {
      Log::Error("Save store: writing '" + path_ + "' failed (" + error +
                 "); changes are kept and retried at the next flush");
    }
    lastFlushFailed_ = true;
    problem_ = "writing it failed: " + error;
    return;
  }
  if (!db_ && !path_.empty()) unsaved_ = true;  // a save that could not be used keeps nothing
  if (lastFlushFailed_) Log::Info("Save store: writing '" + path_ + "' works again");
  if (lastFlushFailed_) problem_.clear();
  lastFlushFailed_ = false;
  ++transactions_;
  ForgetChanges();
}

bool KeyValueStore::WriteChanges(std::string& error) {
  if (!Exec("BEGIN IMMEDIATE")) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  auto run = [](sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
  };
  bool ok = !cleared_ || run(removeAll_);
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    const auto& [key, entry] = **it;
    // Bound without copying: the table outlives each statement run.
    if (entry.kind == ValueKind::None) {
      sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      ok = run(remove_);
      continue;
    }
    sqlite3_bind_text(upsert_, kKey, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, kKind, static_cast<int>(entry.kind));
    if (entry.kind == ValueKind::Int) sqlite3_bind_int(upsert_, kInt, entry.intValue);
    if (entry.kind == ValueKind::Float) {
      // The bits are what is read back, so every float (negative zero, NaN) returns exactly;
      // the REAL column keeps the file readable with ordinary tools.
      sqlite3_bind_int(upsert_, kInt, FloatBits(entry.floatValue));
      sqlite3_bind_double(upsert_, kFloat, entry.floatValue);
    }
    if (entry.kind == ValueKind::String) {
      sqlite3_bind_text(upsert_, kText, entry.text.data(), static_cast<int>(entry.text.size()), SQLITE_STATIC);
    }
    ok = run(upsert_);
  }
  if (ok && Exec("COMMIT")) return true;
  error = sqlite3_errmsg(db_);
  Exec("ROLLBACK");
  return false;
}

void KeyValueStore::ForgetChanges() {
  for (Table::value_type* item : dirty_) {
    if (item->second.kind == ValueKind::None) {
      table_.erase(table_.find(item->first));
    } else {
      item->second.dirty = false;
    }
  }
  dirty_.clear();
  cleared_ = false;
}

// ---- the file ----

void KeyValueStore::Open() {
  std::string problem;
  OpenResult result = CheckPath(problem);
  if (result == OpenResult::Ok && Exists(path_) && !Writable(path_)) {
    // Show the saved progress, but say plainly that nothing new will be kept.
    if (LoadForLooking(problem)) {
      readOnly_ = true;
      problem_ = "the save is read-only";
      Log::Error("Save store '" + path_ + "' is read-only: the progress in it is shown, but nothing new will be saved");
      return;
    }
    result = OpenResult::Unusable;
  }
  if (result == OpenResult::Ok) result = TryOpen(problem);
  if (result == OpenResult::Damaged) {
    Close();
    table_.clear();
    std::string aside;
    int error = 0;
    if (SetAside(path_, aside, error)) {
      Log::Error("Save store '" + path_ + "' is damaged (" + problem + "); moved it to '" + aside +
                 "' and started from an empty store");
      result = TryOpen(problem);
    } else {
      problem = "damaged (" + problem + ") and could not be moved aside: " + std::strerror(error);
      result = OpenResult::Unusable;
    }
  }
  if (result != OpenResult::Ok) {
    Close();
    table_.clear();
    problem_ = problem;
    Log::Error("Save store '" + path_ + "' cannot be used (" + problem +
               "); progress is kept in memory only and will not be saved");
  }
}

// Only a regular file (or nothing yet, in a folder that is or can be made) is a save: a folder
// cannot be one, and a pipe or a device would hang or swallow every write.
KeyValueStore::OpenResult KeyValueStore::CheckPath(std::string& problem) const {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path_, error);
  if (fs::is_directory(status)) {
    problem = "it is a folder, not a file";
    return OpenResult::Unusable;
  }
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    problem = "it is not a regular file";
    return OpenResult::Unusable;
  }
  const fs::path folder = fs::path(path_).parent_path();
  if (folder.empty() || fs::is_directory(folder, error)) return OpenResult::Ok;
  if (fs::exists(folder, error) || fs::exists(fs::symlink_status(folder, error))) {
    problem = "'" + folder.string() + "' is not a folder";
    return OpenResult::Unusable;
  }
  if (!fs::create_directories(folder, error)) {
    problem = "the folder '" + folder.string() + "' cannot be made: " + error.message();
    return OpenResult::Unusable;
  }
  return OpenResult::Ok;
}

KeyValueStore::OpenResult KeyValueStore::TryOpen(std::string& problem) {
  problem.clear();
  // Judge an existing file through a read-only connection first: a read-write one would already
  // change it (switch its journal mode, drop a write-ahead log it cannot read) before we know
  // whether it is ours and sound, and a damaged file is to be kept exactly as it was found.
  const bool existed = Exists(path_);
  if (existed) {
    const OpenResult verdict = Inspect(problem);
    if (verdict != OpenResult::Ok) return verdict;
  }
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);
    // WAL with synchronous=NORMAL: a commit is in the log file once it returns, so a killed
    // process keeps every committed flush; only a power cut can lose the latest ones.
    // A new file holds no progress yet, so making it (the switch to WAL and the empty table)
    // waits for no disk: cut short, it is found damaged at the next start, set aside, and
    // nothing is lost. Under a busy disk those waits were most of the game's start-up.
    const bool ready =
        existed ? Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") && Exec(kCreateTable)
                : Exec("PRAGMA synchronous=OFF") && Exec("PRAGMA journal_mode=WAL") && Exec(kCreateTable) &&
                      Exec("PRAGMA synchronous=NORMAL");
    if (ready && Prepare() && LoadRows()) {
      sqlite3_busy_timeout(db_, 0);
      return OpenResult::Ok;
    }
  }
  return Failure(db_, rc, problem);
}

KeyValueStore::OpenResult KeyValueStore::Inspect(std::string& problem) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  OpenResult result = OpenResult::Ok;
  if (rc != SQLITE_OK) {
    result = Failure(db, rc, problem);
  } else {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
    result = CheckIntegrity(db, problem);
    if (result == OpenResult::Ok) result = CheckSchema(db, problem);
  }
  sqlite3_close_v2(db);
  return result;
}

KeyValueStore::OpenResult KeyValueStore::Failure(sqlite3* db, int rc, std::string& problem) {
  rc = db ? sqlite3_extended_errcode(db) : rc;
  problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unusable;
}

KeyValueStore::OpenResult KeyValueStore::CheckIntegrity(sqlite3* db, std::string& problem) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK) {
    return Failure(db, SQLITE_ERROR, problem);
  }
  const int rc = sqlite3_step(statement);
  const std::string verdict = rc == SQLITE_ROW ? ColumnText(statement, 0) : std::string();
  sqlite3_finalize(statement);
  if (rc != SQLITE_ROW) return Failure(db, rc, problem);
  if (verdict == "ok") return OpenResult::Ok;
  problem = "integrity check: " + verdict;
  return OpenResult::Damaged;
}

// A sound database that has an "entries" table we cannot read is another program's file: it is
// set aside like a damaged one rather than mixed with ours.
KeyValueStore::OpenResult KeyValueStore::CheckSchema(sqlite3* db, std::string& problem) {
  if (!HasEntriesTable(db)) {
    // An empty database is a save not written yet; one holding anything else belongs to another
    // program and is left as it is.
    if (!HasAnyTable(db)) return OpenResult::Ok;
    problem = "not a save store: it holds another program's tables";
    return OpenResult::Damaged;
  }
  sqlite3_stmt* statement = nullptr;
  const int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &statement, nullptr);
  sqlite3_finalize(statement);
  if (rc == SQLITE_OK) return OpenResult::Ok;
  problem = std::string("not a save store: ") + sqlite3_errmsg(db);
  return OpenResult::Damaged;
}

bool KeyValueStore::HasEntriesTable(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name = 'entries'", -1, &statement, nullptr);
  const bool hasTable = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) > 0;
  sqlite3_finalize(statement);
  return hasTable;
}

bool KeyValueStore::HasAnyTable(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &statement, nullptr);
  const bool any = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) > 0;
  sqlite3_finalize(statement);
  return any;
}

bool KeyValueStore::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool KeyValueStore::Prepare() {
  auto prepare = [this](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  // Every column is written, so replacing the row equals updating it; measured a quarter faster
  // than an upsert.
  return prepare("INSERT OR REPLACE INTO entries (key, kind, ivalue, fvalue, svalue) VALUES (?1, ?2, ?3, ?4, ?5)",
                 &upsert_) &&
         prepare("DELETE FROM entries WHERE key = ?1", &remove_) && prepare("DELETE FROM entries", &removeAll_);
}

bool KeyValueStore::LoadRows() {
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr) != SQLITE_OK) {
    return false;
  }
  int rc;
  int skipped = 0;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    Entry entry;
    entry.kind = static_cast<ValueKind>(sqlite3_column_int(select, kKind - 1));
    switch (entry.kind) {
      case ValueKind::Int: entry.intValue = sqlite3_column_int(select, kInt - 1); break;
      case ValueKind::Float:
        entry.floatValue = sqlite3_column_type(select, kInt - 1) == SQLITE_INTEGER
                               ? BitsFloat(sqlite3_column_int(select, kInt - 1))
                               : static_cast<float>(sqlite3_column_double(select, kFloat - 1));
        break;
      case ValueKind::String: entry.text = ColumnText(select, kText - 1); break;
      default: ++skipped; continue;
    }
    table_.insert_or_assign(ColumnText(select, kKey - 1), std::move(entry));
  }
  sqlite3_finalize(select);
  if (skipped > 0) {
    Log::Warning("Save store '" + path_ + "': skipped " + std::to_string(skipped) + " rows of unknown kind");
  }
  return rc == SQLITE_DONE;
}

void KeyValueStore::Close() {
  for (sqlite3_stmt** statement : {&upsert_, &remove_, &removeAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

}  // namespace engine
