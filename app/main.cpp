// isleforge: the window when a display is present, otherwise the headless autoplay.
#include <cstdio>
#include <iostream>

#include "app/GameWindow.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/RunSave.h"
#include "app/SaveDump.h"
#include "app/WindowRunner.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/StackTrace.h"
#include "engine/platform/Settings.h"
#include "core/MaterialManager.h"

int main(int argc, char** argv) {
  engine::PrepareStackTraces();  // off the main thread, so the first log line costs no frame
  Options options;
  if (auto code = ParseOptions(argc, argv, options)) return *code;
  if (options.developer) engine::Settings::Current().Set(MaterialManager::kDeveloperSetting, "true");

  if (options.dumpSave) {
    const RunSave save(options, true);
    const std::string& savePath = save.path();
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
  const RunSave save(options, window);
  return window ? RunWindow(options, save.path()) : RunHeadless(options, save);
}
