// isleforge: the window when a display is present, otherwise the headless autoplay.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/GameWindow.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/SaveDump.h"
#include "app/WindowRunner.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/StackTrace.h"

namespace fs = std::filesystem;

namespace {

// A temporary save for --fresh, removed when the program ends.
struct TempSave {
  std::string path;
  TempSave() {
    path = (fs::temp_directory_path() / ("isleforge-fresh-" + std::to_string(::getpid()) + ".db")).string();
  }
  ~TempSave() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix, ec);
  }
};

}  // namespace

int main(int argc, char** argv) {
  engine::PrepareStackTraces();  // off the main thread, so the first log line costs no frame
  Options options;
  if (auto code = ParseOptions(argc, argv, options)) return *code;

  std::unique_ptr<TempSave> temp;
  std::string savePath = options.savePath.empty() ? DefaultSavePath() : options.savePath;
  if (options.fresh) {
    temp = std::make_unique<TempSave>();
    savePath = temp->path;
  }
  if (options.dumpSave) {
    // Looking at a save must not change it: a damaged one stays where it is, a missing one is
    // not created.
    std::string problem;
    auto store = engine::KeyValueStore::ReadFile(savePath, problem);
    if (!store) {
      std::fprintf(stderr, "isleforge: cannot read the save '%s': %s\n", savePath.c_str(), problem.c_str());
      return 1;
    }
    DumpSave(*store, std::cout);
    return 0;
  }
  // The window where there is a display (or a screenshot is asked for), else the headless autoplay.
  const bool window = !options.headless && (!options.screenshot.empty() || app::GameWindow::DisplayAvailable());
  return window ? RunWindow(options, savePath) : RunHeadless(options, savePath);
}
