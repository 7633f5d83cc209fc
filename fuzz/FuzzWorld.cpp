/*
 * Gives fuzz targets one World and one scratch folder per process, each made on first request and
 * then reused.
 */
#include "fuzz/FuzzWorld.h"

#include <unistd.h>

#include <filesystem>

#include "engine/platform/KeyValueStore.h"

namespace fuzz {

namespace fs = std::filesystem;

engine::World& SharedWorld() {
  static std::unique_ptr<engine::World> world = [] {
    engine::WorldOptions options;
    options.store = engine::KeyValueStore::InMemory();
    options.logToStderr = false;
    return std::make_unique<engine::World>(std::move(options));
  }();
  return *world;
}

namespace {
struct Scratch {
  std::string path;
  Scratch() {
    // mkdtemp overwrites the X's in place, so it needs this writable copy.
    std::string pattern = (fs::temp_directory_path() / "isleforge-fuzz-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Scratch() {
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};
}  // namespace

const std::string& ScratchFolder() {
  static Scratch scratch;
  return scratch.path;
}

}  // namespace fuzz
