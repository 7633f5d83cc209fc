#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class ValueKind { None, Int, Float, String };

// The game's persistent key-value store: one flat namespace of text keys, each holding one int32,
// float32 or string. Reads and writes go to an in-memory table at once; Flush writes every changed
// key (and every deletion) to the SQLite file in one transaction, so a killed process loses at most
// what changed since the last flush and a normal destruction loses nothing.
//
// A file that is not a database, fails its integrity check or holds another program's tables
// is moved aside, as found, to "<path>.corrupt-<YYYYMMDD-HHMMSS>" (local time of Clock::Current();
// a "-1", "-2"... suffix when that name is taken), with its -wal and -shm files. Nothing is ever
// overwritten. An error is logged and the store starts empty. When the file cannot be used at all
// (a folder, a pipe or a device in the way, a folder that cannot be made, locked by another
// process past a second), the store logs an error and works in memory only: persistent()
// answers false and the file is left untouched. A save this process may not write is read, shown
// and never written (readOnly()).
//
// Whether the progress reached the file is for the caller to tell the player: unsaved() says
// that something changed was not written, and problem() why.
//
// Main thread only.
class KeyValueStore {
 public:
  static std::unique_ptr<KeyValueStore> OpenFile(const std::string& path);
  static std::unique_ptr<KeyValueStore> InMemory();  // same behaviour, no file
  // A save as it stands, for looking at: nothing is created, moved aside or written, and the
  // copy it gives keeps changes in memory only. Null, with the reason in `problem`, when there is
  // no such file or it cannot be read as a save.
  static std::unique_ptr<KeyValueStore> ReadFile(const std::string& path, std::string& problem);
  ~KeyValueStore();                                  // flushes
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Writing a key replaces whatever kind it held. Reading a key that is absent, or that holds
  // another kind, gives `def`.
  void SetInt(const std::string& key, int32_t value);
  int32_t GetInt(const std::string& key, int32_t def = 0) const;
  void SetFloat(const std::string& key, float value);
  float GetFloat(const std::string& key, float def = 0.0f) const;
  void SetString(const std::string& key, std::string value);
  std::string GetString(const std::string& key, const std::string& def = "") const;

  bool HasKey(const std::string& key) const;
  ValueKind KindOf(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  std::vector<std::string> Keys() const;  // sorted

  // Writes the changes since the last flush in one transaction; does nothing when there are none.
  // When the write fails (disk full), the changes stay pending for the next flush.
  void Flush();

  // Write transactions that committed (in memory: flushes that had changes to write).
  uint64_t transactions() const { return transactions_; }
  bool persistent() const { return db_ != nullptr; }
  bool readOnly() const { return readOnly_; }
  // A file store holding changes that are not in its file (the last flush failed, or there is
  // no usable file); always false in memory.
  bool unsaved() const { return !path_.empty() && (unsaved_ || !dirty_.empty() || cleared_); }
  // Why the file is not used, or why the last flush failed; empty when all is well.
  const std::string& problem() const { return problem_; }
  const std::string& path() const { return path_; }

 private:
  struct Entry {
    std::string text;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    ValueKind kind = ValueKind::None;  // None marks a deletion not yet flushed
    bool dirty = false;
  };
  using Table = std::unordered_map<std::string, Entry>;
  enum class OpenResult { Ok, Damaged, Unusable };

  explicit KeyValueStore(std::string path);
  Entry& Touch(const std::string& key);
  const Entry* Find(const std::string& key) const;

  void Open();
  OpenResult CheckPath(std::string& problem) const;
  bool LoadForLooking(std::string& problem);
  bool LoadReadOnly(const std::string& file, std::string& problem);
  OpenResult TryOpen(std::string& problem);
  OpenResult Inspect(std::string& problem);
  static OpenResult Failure(sqlite3* db, int rc, std::string& problem);
  static OpenResult CheckIntegrity(sqlite3* db, std::string& problem);
  static OpenResult CheckSchema(sqlite3* db, std::string& problem);
  static bool HasEntriesTable(sqlite3* db);
  static bool HasAnyTable(sqlite3* db);
  bool Exec(const char* sql);
  bool Prepare();
  bool LoadRows();
  void Close();
  bool WriteChanges(std::string& error);
  void ForgetChanges();

  std::string path_;
  Table table_;
  // Element pointers of an unordered_map stay valid across rehashing, so the list of changed
  // keys can point into the table instead of copying key strings on every write.
  std::vector<Table::value_type*> dirty_;
  bool cleared_ = false;  // DeleteAll since the last flush
  uint64_t transactions_ = 0;
  bool lastFlushFailed_ = false;
  bool readOnly_ = false;
  bool unsaved_ = false;
  std::string problem_;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* removeAll_ = nullptr;
};

}  // namespace engine
