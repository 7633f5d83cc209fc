// Any bytes as the save file: the store opens it, or sets it aside and starts empty, and then
// reads, writes and flushes; reading it for a look changes nothing. Nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzWorld.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::Log quiet;  // a damaged save is an error in the log by design
  engine::Log::SetCurrent(&quiet);
  const fs::path folder = fs::path(fuzz::ScratchFolder()) / "store";
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
  const std::string path = (folder / "save.db").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    std::string problem;
    if (auto look = engine::KeyValueStore::ReadFile(path, problem)) look->Keys();
  }
  {
    auto store = engine::KeyValueStore::OpenFile(path);
    for (const std::string& key : store->Keys()) store->GetString(key);
    store->SetInt("fuzz", 1);
    store->Flush();
  }
  return 0;
}
