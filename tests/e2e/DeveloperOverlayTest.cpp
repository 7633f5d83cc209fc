// The developer overlay in the shipped world: there in developer mode only, kept from the boot
// scene into the island, listing the game's developer actions, and the material action filling
// the inventory and the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ShippedWorld.h"
#include "app/autoplay/LandNavigator.h"
#include "core/LevelManager.h"
#include "core/MaterialManager.h"
#include "devtools/Actions.h"
#include "devtools/ActionsFunction.h"
#include "devtools/ActionsVariable.h"
#include "devtools/Console.h"
#include "devtools/DebuggingVariables.h"
#include "devtools/LogElement.h"
#include "devtools/VelmoDebugger.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "player/MovementController.h"

namespace {

// Writes the setting for one test and puts it to "false" afterwards, whatever it was before.
// Declare it ahead of the TestWorld: the setting is then in place before the boot, and destruction
// in reverse order keeps it until the world is gone.
struct DeveloperMode {
  explicit DeveloperMode(bool on) { engine::Settings::Current().Set(VelmoDebugger::kDeveloperSetting, on ? "true" : "false"); }
  ~DeveloperMode() { engine::Settings::Current().Set(VelmoDebugger::kDeveloperSetting, "false"); }
};

}  // namespace

TEST(DeveloperOverlay, InTheShippedWorldListsTheGamesActionsAndTheMaterialOneFillsTheInventory) {
  DeveloperMode developer(true);
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  VelmoDebugger* debugger = VelmoDebugger::instance;
  ASSERT_NE(debugger, nullptr);
  // The overlay came from the boot scene and outlived its replacement.
  EXPECT_EQ(tw->FindScene("Boot"), nullptr);
  EXPECT_TRUE(debugger->sceneObject().activeInHierarchy());
  // The console holds the game's log, loading done included, with where it was written.
  bool loadingRow = false;
  for (const auto& row : Velmo::Console::instance->rows())
    loadingRow |= row && row->text->text.find("LOADING DONE<size=18>\n(game/core/") != std::string::npos;
  EXPECT_TRUE(loadingRow);

  debugger->ShowDebugger();
  tw.Step();
  std::vector<std::string> functions, fields;
  ActionsFunction* addResources = nullptr;
  Transform& pivot = *debugger->action->generalPivot;
  for (int i = 0; i < pivot.childCount(); ++i) {
    SceneObject& entry = pivot.GetChild(i)->sceneObject();
    if (auto* f = entry.GetComponent<ActionsFunction>()) {
      functions.push_back(f->text->text);
      if (f->text->text == "AddResources") addResources = f;
    }
    if (auto* v = entry.GetComponent<ActionsVariable>()) fields.push_back(v->text->text);
  }
  std::sort(functions.begin(), functions.end());
  EXPECT_EQ(functions, (std::vector<std::string>{"AddResources", "DiscoverAllLands", "GetExperience", "ResetProgress",
                                                 "ToggleCheatTools", "UpgradeArmor", "UpgradeAxe", "UpgradePickaxe",
                                                 "UpgradeSword", "WarpToDesert", "WarpToForest", "WarpToSpring",
                                                 "WarpToSwamp", "WarpToWinter"}));
  EXPECT_EQ(fields, (std::vector<std::string>{"czameraPerspectiveProjection", "czameraDistance", "czameraAngle",
                                              "czameraOffsetX", "cameraOffsetY"}));

  // No field of the game is watched: the variables window has nothing to list.
  debugger->RefreshDebuggableVariables();
  EXPECT_TRUE(debugger->debuggingVariables->instancedObjs.empty());

  ASSERT_NE(addResources, nullptr);
  MaterialManager& inventory = *MaterialManager::instance;
  std::map<std::string, int> before;
  for (const auto& entry : inventory.inventory) before[entry.key] = entry.item.amount;
  addResources->ExecuteCommand();
  for (const auto& entry : inventory.inventory) {
    EXPECT_EQ(entry.item.amount, before[entry.key] + 500) << entry.key;
    EXPECT_EQ(tw.store().GetInt(entry.key), before[entry.key] + 500) << entry.key;
  }
}

TEST(DeveloperOverlay, IsNotThereOutsideDeveloperMode) {
  DeveloperMode developer(false);
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  // Null instances show that the overlay and its console were not created at all, which a check
  // for a hidden object would not.
  EXPECT_EQ(VelmoDebugger::instance, nullptr);
  EXPECT_EQ(Velmo::Console::instance, nullptr);
}

// The five warp actions take the hero to a land of their biome, onto firm ground (spring, which
// has no fog of its own, is the quiet Sanctuary Isle). Until they were authored every warp
// point was the origin and the actions did nothing.
TEST(DeveloperOverlay, EachWarpTakesTheHeroOntoALandOfItsBiome) {
  test::TestWorld tw;
  for (int id = 0; id < LevelManager::kLandCount; ++id) tw.store().SetInt("Land " + std::to_string(id), 1);
  ASSERT_TRUE(e2e::Boot(tw));
  e2e::Tap(tw, "Play");
  tw.Advance(1.0f);
  MovementController* hero = MovementController::instance;
  ASSERT_NE(hero, nullptr);
  const struct {
    void (MovementController::*warp)();
    const char* name;
    int land;
  } warps[] = {{&MovementController::WarpToDesert, "desert: Dune Gate", 8},
               {&MovementController::WarpToSwamp, "swamp: Mire Gate", 3},
               {&MovementController::WarpToWinter, "winter: Frost Gate", 13},
               {&MovementController::WarpToSpring, "spring: Sanctuary Isle", 18},
               {&MovementController::WarpToForest, "forest: the first island", 0}};
  for (const auto& w : warps) {
    (hero->*w.warp)();
    tw.Advance(1.0f);
    const engine::Vector3 at = hero->transform().position();
    EXPECT_EQ(app::LandNavigator::LandUnder(at), w.land) << w.name << " at " << at.x << ", " << at.z;
    EXPECT_NEAR(at.y, 0.0f, 0.2f) << w.name << ": on the ground";
  }
}
