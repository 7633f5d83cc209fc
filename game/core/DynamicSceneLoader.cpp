#include "core/DynamicSceneLoader.h"

#include "core/GameState.h"
#include "core/MiniDisplay.h"
#include "core/UIManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "player/ExperienceBar.h"
#include "world/Land.h"

namespace {

// The active one first; an inactive one still gets restored, so it is right when it is shown.
template <class T>
T* FindPiece(World& world, const char* what) {
  T* found = world.FindFirst<T>();
  if (!found) found = world.FindFirst<T>(true);
  if (!found) Log::Error(std::string("DynamicSceneLoader: no ") + what + " to initialise");
  return found;
}

}  // namespace

void DynamicSceneLoader::Awake() {
  lands.clear();
  for (Land* land : world().FindAll<Land>()) lands.emplace_back(land);
}

// Every step reads the store or the managers itself, so none depends on whether this scene's
// components have had their start yet.
void DynamicSceneLoader::LoadDone() {
  for (const Ref<Land>& land : lands)
    if (land) land->Init();
  if (auto* screen = FindPiece<GameState>(world(), "game screen")) screen->Init();
  if (auto* bar = FindPiece<ExperienceBar>(world(), "experience bar")) bar->Init();
  if (auto* list = FindPiece<MiniDisplay>(world(), "HUD material list")) list->Init();
  if (uIManager) uIManager->UpdateCanvas();
  Log::Warning(kLoadingDoneMessage);
}

REFLECT_TYPE(DynamicSceneLoader, Behaviour) {
  t.field("uIManager", &DynamicSceneLoader::uIManager);
  t.field("lands", &DynamicSceneLoader::lands, engine::kHideInData);
  t.method("LoadDone", &DynamicSceneLoader::LoadDone);
}
