#include "app/RunSave.h"

#include <atomic>
#include <filesystem>

#include "app/Options.h"
#include "engine/platform/System.h"
#include "engine/sdk/Outbox.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// One name per process and per save, so runs side by side never share a file.
std::string TemporaryPath() {
  static std::atomic<int> made{0};
  const std::string name =
      "isleforge-temp-" + std::to_string(engine::system::ProcessId()) + "-" + std::to_string(made.fetch_add(1)) + ".db";
  return (fs::temp_directory_path() / name).string();
}

}  // namespace

RunSave::RunSave(const Options& options, bool window) {
  // --fresh wins even when a save path is given, so that file is left alone.
  temporary_ = options.fresh || (!window && options.savePath.empty());
  if (temporary_)
    path_ = TemporaryPath();
  else
    path_ = options.savePath.empty() ? DefaultSavePath() : options.savePath;
}

RunSave::~RunSave() {
  if (!temporary_) return;
  // The error code keeps a missing file from throwing inside the destructor.
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_ + suffix, ec);
  fs::remove(engine::Outbox::PathBeside(path_), ec);
}

}  // namespace app
