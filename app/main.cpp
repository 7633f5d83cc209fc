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
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeList.h"
#include "core/MaterialManager.h"

int main(int argc, char** argv) {
  // Off the main thread, so the first log line costs no frame, and after the loading, which the
  // read would slow down by a few milliseconds, competing with it for memory.
  engine::PrepareStackTraces(std::chrono::milliseconds(500));
  app::Options options;
  if (auto code = app::ParseOptions(argc, argv, options)) return *code;
  if (options.listTypes) {
    std::cout << engine::TypeListMarkdown(engine::TypeRegistry::Get());
    return 0;
  }
  if (options.developer) engine::Settings::Current().Set(MaterialManager::kDeveloperSetting, "true");

  if (options.dumpSave) {
    const app::RunSave save(options, true);
    const std::string& savePath = save.path();
    // Looking at a save must not change it: a damaged one stays where it is, a missing one is
    // not created.
    std::string problem;
    auto store = engine::KeyValueStore::ReadFile(savePath, problem);
    if (!store) {
      std::fprintf(stderr, "isleforge: cannot read the save '%s': %s\n", savePath.c_str(), problem.c_str());
      return 1;
    }
    app::DumpSave(*store, std::cout);
    return 0;
  }
  // The window where there is a display (or a screenshot is asked for), else the headless autoplay.
  const bool window = !options.headless && (!options.screenshot.empty() || app::GameWindow::DisplayAvailable());
  const app::RunSave save(options, window);
  return window ? app::RunWindow(options, save.path()) : app::RunHeadless(options, save);
}
