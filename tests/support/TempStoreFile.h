#pragma once
// A save file of its own per test (with its -wal and -shm), removed before and after, so a
// test can write through the real SQLite store and read it back in a second World.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/KeyValueStore.h"

namespace test {

class TempStoreFile {
 public:
  explicit TempStoreFile(const std::string& tag)
      : path_(std::filesystem::temp_directory_path() /
              ("isleforge-" + tag + "-" + std::to_string(::getpid()) + ".db")) {
    Remove();
  }
  ~TempStoreFile() { Remove(); }
  TempStoreFile(const TempStoreFile&) = delete;
  TempStoreFile& operator=(const TempStoreFile&) = delete;

  std::string path() const { return path_.string(); }
  std::unique_ptr<engine::KeyValueStore> Open() const { return engine::KeyValueStore::OpenFile(path_.string()); }

 private:
  void Remove() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_.string() + suffix, ec);
  }
  std::filesystem::path path_;
};

}  // namespace test
