// isleforge in the browser: the window is the page's canvas, the frame loop is the browser's
// main loop, and the save lives in the page's IndexedDB, mounted as a folder.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/GameWindow.h"
#include "app/Options.h"
#include "app/WindowFrames.h"
#include "engine/content/SceneManager.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/reflect/ContentError.h"
#include "engine/platform/Settings.h"
#include "engine/sdk/ServiceSystem.h"
#include "core/MaterialManager.h"

namespace app {
namespace {

// The folder IndexedDB keeps between visits, and the save in it.
constexpr const char* kSaveFolder = "/save";
constexpr const char* kSavePath = "/save/save.db";

// Everything one visit plays with; it lives until the page goes.
struct Visit {
  Options options;
  GameWindow window;
  std::unique_ptr<engine::World> world;
  WindowPlay play;
  std::unique_ptr<WindowFrames> frames;
  uint64_t syncedTransactions = 0;
  // Broken content: shown on the page in place of the game, for as long as it stays open.
  std::vector<std::string> notice;
};

void ShowProblems(Visit& visit, const std::vector<engine::ContentError>& problems) {
  visit.notice = ProblemNotice(problems, "The page cannot go on.");
}

// IndexedDB is read into the folder once, before the game opens the save. Writing it back
// (Module.syncSave) runs in the background; a write asked for while one runs follows it, so
// nothing flushed is left out. The page going to the background or away writes too: a hidden
// page draws no more frames, so no later flush would.
void MountSaveFolder() {
  EM_ASM(
      {
        const folder = UTF8ToString($0);
        FS.mkdir(folder);
        FS.mount(IDBFS, {}, folder);
        Module.saveLoaded = false;
        FS.syncfs(true, function(error) {
          if (error) console.error('isleforge: the saved game could not be read: ' + error);
          Module.saveLoaded = true;
        });
        Module.saveSyncing = false;
        Module.syncSave = function() {
          if (!Module.saveLoaded) return;
          if (Module.saveSyncing) {
            Module.saveSyncAgain = true;
            return;
          }
          Module.saveSyncing = true;
          Module.saveSyncAgain = false;
          FS.syncfs(false, function(error) {
            Module.saveSyncing = false;
            if (error) console.error('isleforge: the game could not be saved: ' + error);
            if (Module.saveSyncAgain) Module.syncSave();
          });
        };
        document.addEventListener('visibilitychange', function() {
          if (document.hidden) Module.syncSave();
        });
        window.addEventListener('pagehide', function() { Module.syncSave(); });
      },
      kSaveFolder);
}

bool SaveLoaded() { return EM_ASM_INT({ return Module.saveLoaded ? 1 : 0; }) != 0; }

void SyncSaveFolder() { EM_ASM({ Module.syncSave(); }); }

// "?dev" in the page's address: developer mode, as --dev on the desktop.
bool DeveloperAsked() {
  return EM_ASM_INT({ return new URLSearchParams(location.search).has('dev') ? 1 : 0; }) != 0;
}

bool Start(Visit& visit) {
  if (DeveloperAsked()) engine::Settings::Current().Set(MaterialManager::kDeveloperSetting, "true");
  std::string error;
  // The page's style sizes the canvas (the whole screen); SDL follows it.
  if (!visit.window.Open(540, 960, "Isleforge", &error, true)) {
    std::fprintf(stderr, "isleforge: no window (%s)\n", error.c_str());
    return false;
  }
  visit.world = CreateWorld(visit.options, kSavePath, Timing::RealTime);
  // A person closes adverts on the page; nothing closes them by itself.
  visit.world->GetSystem<engine::ServiceSystem>().hub().timing().autoCloseAfter.reset();
  visit.window.Attach(*visit.world);
  if (std::vector<engine::ContentError> problems; !LoadStartScene(*visit.world, visit.options, &problems)) {
    ShowProblems(visit, problems);
    return true;
  }
  visit.syncedTransactions = visit.world->store().transactions();
  visit.frames = std::make_unique<WindowFrames>(visit.window, *visit.world, visit.play);
  EM_ASM({ Module.gameStarted = true; });
  return true;
}

void Frame(void* data) {
  auto& visit = *static_cast<Visit*>(data);
  if (!visit.notice.empty()) {
    visit.window.RenderNotice(visit.notice);
    visit.window.Present();
    return;
  }
  if (!visit.frames) {
    if (!SaveLoaded()) return;
    if (!Start(visit)) emscripten_cancel_main_loop();
    return;
  }
  if (!visit.frames->Next()) {
    visit.world->store().Flush();
    SyncSaveFolder();
    if (visit.frames->played().contentFailed) {
      std::fprintf(stderr, "%s\n", kContentFailed);
      ShowProblems(visit, visit.world->sceneManager().failures());
      return;
    }
    emscripten_cancel_main_loop();
    return;
  }
  // The page can tell how far the game has got (frames drawn) without asking the game anything.
  EM_ASM({ Module.framesPlayed = $0; }, static_cast<double>(visit.frames->played().frames));
  const uint64_t transactions = visit.world->store().transactions();
  if (transactions != visit.syncedTransactions) {
    visit.syncedTransactions = transactions;
    SyncSaveFolder();
  }
}

}  // namespace
}  // namespace app

int main() {
  app::MountSaveFolder();
  static app::Visit visit;  // outlives main: the browser calls the loop after main returns
  // 0: at the page's own pace (its animation frames); never returns.
  emscripten_set_main_loop_arg(app::Frame, &visit, 0, true);
  return 0;
}
