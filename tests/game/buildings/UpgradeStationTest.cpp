// Upgrade stations: a forge's steps upgrade the sword through the binding the shipped world
// uses, the forge completes at its last level and stays so; the campfire brings its buildings in
// one by one and remembers how many.
#include <gtest/gtest.h>

#include <map>

#include "TakerFixtures.h"
#include "buildings/BuildingData.h"
#include "engine/fx/FeedbackPlayer.h"

namespace taker_test {
namespace {

// Waits for the station's next completed step (hero in, needs met, step raised), then out
// again until the taker is re-armed or retired.
void DepositOneStep(Game& g, const std::string& station) {
  // The recorder keeps counting over the whole game, so the helper compares against the count from
  // before the hero stepped in. That lets one test call it several times on the same station.
  test::EventRecorder& events = g.events(station);
  const int before = events.Count("step");
  g.Enter(station);
  // The limit is measured in game time, which the steps in the loop move forward. A station that
  // does not complete its step ends the loop after 20 game seconds, and the check below reports it
  // instead of the test hanging.
  const float limit = engine::Time::time + 20.0f;
  while (events.Count("step") == before && engine::Time::time < limit) g.tw.Step();
  // Exactly one more step is wanted, so two steps completed at once fail as well as none. A failed
  // ASSERT returns from this helper alone: Leave and the wait are skipped, while the calling test
  // carries on with its own checks.
  ASSERT_EQ(events.Count("step"), before + 1);
  g.Leave();
  // The wait also has to outlast the 2 s appearance of a campfire hut, because the campfire test
  // reads the mesh scale right after this call.
  g.tw.Advance(3.5f);
}

// One of the three tool forges, as the shipped world binds it.
struct Forge {
  // Used both as the component type and as the last part of the "BuildingData/" path, so component
  // and resource must share the name.
  const char* type;     // SwordForge, AxeForge, PickaxeForge
  const char* upgrade;  // the HandObjectManager action each step asks for
  // Also serves as the building's id and as the start of the taker's id. For the sword that gives
  // "sword", "sword-forge" and the completion key "Building sword completed".
  const char* tool;     // the tool's store key
  // Position in HandObjectManager::objects. ToolLevel casts it to size_t, so it must not be
  // negative.
  int toolIndex;
};
constexpr Forge kSword{"SwordForge", "UpgradeSword", "sword", HandObjectManager::kSwordIndex};
constexpr Forge kAxe{"AxeForge", "UpgradeAxe", "axe", HandObjectManager::kAxeIndex};
constexpr Forge kPickaxe{"PickaxeForge", "UpgradePickaxe", "pickaxe", HandObjectManager::kPickaxeIndex};

// Builds the station description from one table row, so the three forges differ only in the row's
// names and not in their wiring.
Station ForgeStation(const Forge& f) {
  Station s;
  s.name = "forge";
  s.takerId = std::string(f.tool) + "-forge";
  s.showReward = true;
  // One reward slot for each of the three steps the forge data holds; the stored panel position
  // reaches 3 after the last one.
  s.rewardSlots = 3;
  // Each completed step asks for the next tool level: from level 1 on, one more per step.
  s.onStep = {Listener("hero", "HandObjectManager", f.upgrade, 1)};
  // The forge is authored as unlocked, so it is there from the first frame without a campfire to
  // bring it in.
  s.building = {{"type", f.type}, {"id", f.tool}, {"unlocked", true}, {"buildingData", std::string("BuildingData/") + f.type}};
  return s;
}
Station SwordForge() { return ForgeStation(kSword); }

// Reads the level from the live component of the current world rather than from the store, so a
// test can check the two against each other. A Game must be alive when this is called.
int ToolLevel(int toolIndex) {
  return engine::World::Current()->FindFirst<HandObjectManager>()->objects[static_cast<size_t>(toolIndex)].currentType;
}

// What the forge's data asks for in all, by material name.
std::map<std::string, int> DataTotals(const char* type) {
  // A material's entry starts at 0 and grows with every step that asks for it: needs of 10 and 20
  // Wood in two steps would give 30.
  std::map<std::string, int> totals;
  auto* data = engine::Resources::Load<BuildingData>(std::string("BuildingData/") + type);
  for (const auto& step : data->steps)
    for (const auto& need : step.need.needs) totals[need.relatedMaterial->name()] += need.amount;
  return totals;
}

// Plays each forge through twice on one store file: first three deposits from an empty store, then
// a reload that must show the finished forge and take nothing more.
TEST(UpgradeStationTest, ThreeForgeStepsRaiseTheToolToItsLastLevelAndTheForgeStaysCompleted) {
  for (const Forge& f : {kSword, kAxe, kPickaxe}) {
    SCOPED_TRACE(f.type);
    // Declared outside the inner block so that the file outlives the first game and the second one
    // can open what it left.
    TempStoreFile file(std::string("forge-") + f.tool);
    const std::string completedKey = std::string("Building ") + f.tool + " completed";
    {
      // The block destroys this game before the second one opens the same file, so the reload
      // works from stored state and not from live objects.
      Game g({ForgeStation(f)}, file.Open());
      // The second step needs level 2, so the hero's level is put well above that and only
      // materials and presence decide when a step completes.
      g.SetLevel(10);
      // The totals check further down subtracts from this 100, so no material may be asked for
      // more than 100 times over the three steps.
      for (const char* m : {"Wood", "Stone", "Iron"}) g.Give(m, 100);
      auto& forge = *g.object("forge").GetComponent<UpgradeBuilding>();
      EXPECT_EQ(forge.maxUpgrade, 3);
      ASSERT_EQ(g.taker("forge").steps.size(), 3u);
      EXPECT_EQ(g.taker("forge").steps[1].levelNeeded, 2);

      // The loop counter is also the expected tool level. At 1 and 2 the forge is unfinished and
      // its taker still shown; at 3 it is completed and the taker is gone.
      for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        DepositOneStep(g, "forge");
        EXPECT_EQ(ToolLevel(f.toolIndex), level);
        EXPECT_EQ(g.tw.store().GetInt(f.tool), level);
        EXPECT_EQ(forge.completed, level == 3);
        EXPECT_EQ(g.object("forge-taker").activeSelf(), level < 3);
      }
      // If the data asks for 30 of a material in all, 70 must be left. Materials the data does not
      // ask for are not looked at.
      for (const auto& [material, asked] : DataTotals(f.type)) EXPECT_EQ(g.held(material), 100 - asked) << material;
      EXPECT_TRUE(g.tw.store().HasKey(completedKey));
      EXPECT_TRUE(g.tw.store().HasKey("materialtaker" + g.taker("forge").id));
      EXPECT_EQ(g.tw.store().GetInt("forge-panel"), 3) << "the reward column moved on once per step";
      // The upgrade list is shared data: deposits never count it down.
      auto* data = engine::Resources::Load<BuildingData>(std::string("BuildingData/") + f.type);
      EXPECT_EQ(data->steps[0].need.needs[0].amount, 10);
    }
    // Nothing is deposited in this game before the checks, so completion, the hidden marker and
    // tool level 3 can come only from the file.
    Game g({ForgeStation(f)}, file.Open());
    EXPECT_TRUE(g.object("forge").GetComponent<UpgradeBuilding>()->completed);
    EXPECT_TRUE(g.taker("forge").completed);
    EXPECT_FALSE(g.object("forge-marker").activeSelf());
    EXPECT_EQ(ToolLevel(f.toolIndex), 3);
    g.Give("Wood", 100);
    // The amount is read back rather than taken as 100, since wood left over from the first game
    // may have been restored as well.
    const int wood = g.held("Wood");
    g.Enter("forge");
    g.tw.Advance(1.0f);
    EXPECT_EQ(g.held("Wood"), wood);
  }
}

// Raises the static event directly, without any deposit, to test the forge's listener on its own.
TEST(UpgradeStationTest, AToolEventBelowTheLastLevelLeavesTheForgeAloneAndADisabledForgeHearsNothing) {
  Game g({SwordForge()});
  auto& forge = *g.object("forge").GetComponent<UpgradeBuilding>();
  HandObjectManager::swordUpgraded.Invoke(2);
  EXPECT_FALSE(forge.completed);
  // Level 3 is enough to complete the forge, so staying incomplete here shows that a disabled
  // forge is not listening.
  forge.setEnabled(false);
  HandObjectManager::swordUpgraded.Invoke(3);
  EXPECT_FALSE(forge.completed);
  forge.setEnabled(true);
  // Level 4 lies above the forge's maximum of 3, so completion has to accept any level from the
  // maximum upwards and not just an exact match.
  HandObjectManager::swordUpgraded.Invoke(4);
  EXPECT_TRUE(forge.completed);
  EXPECT_FALSE(g.object("forge-taker").activeSelf());
}

// Writes three huts as scene JSON, at x = 100, 110 and 120. Each has a Building and a player that
// scales a child mesh from 0 to 1 over 2 s; the mesh is a separate object, so its scale shows how
// far the appearance has got.
std::string Huts() {
  std::string out;
  for (int i = 0; i < 3; ++i) {
    const std::string h = "hut" + std::to_string(i);
    // The separator goes in front of every hut but the first, which leaves no trailing comma in
    // the object list.
    out += (i ? ",\n" : "") + std::string(R"({"id": ")") + h + R"(", "name": ")" + h + R"(", "position": [)" +
           std::to_string(100 + 10 * i) + R"(, 0, 0], "components": [
        {"type": "Building", "id": ")" + h + R"(", "buildingMesh": {"ref": ")" + h + R"(-mesh"}, "feedbacks": {"ref": ")" + h +
           R"("}},
        {"type": "FeedbackPlayer", "feedbacks": [{"kind": "Scale", "target": {"ref": ")" + h + R"(-mesh"},
          "duration": 2, "ease": "OutBack", "remapZero": [0, 0, 0], "remapOne": [1, 1, 1]}]}],
      "children": [{"id": ")" + h + R"(-mesh", "name": ")" + h + R"(-mesh"}]})";
  }
  return out;
}

// The step event calls back into the station's own BaseCampfire, which unlocks one hut per
// completed step. The order of the references is the order of unlocking.
Station Campfire() {
  Station s;
  s.name = "camp";
  s.takerId = "camp-fire";
  s.onStep = {Listener("camp", "BaseCampfire", "AllMaterialsCollected")};
  s.building = {{"type", "BaseCampfire"},
                {"id", "camp"},
                {"unlocked", true},
                {"buildingData", "BuildingData/Campfire"},
                {"unlockableBuildings", {Ref("hut0"), Ref("hut1"), Ref("hut2")}}};
  return s;
}

TEST(UpgradeStationTest, TheCampfireUnlocksItsBuildingsInOrderAndRestoresTheCount) {
  TempStoreFile file("camp");
  {
    Game g({Campfire()}, file.Open(), 60.0f, Huts());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(g.object("hut" + std::to_string(i)).activeSelf()) << i;
    // The mesh is already at zero scale while its hut is inactive, so the hut does not flash up at
    // full size when it is switched on.
    EXPECT_EQ(g.object("hut0-mesh").transform().localScale(), Vector3(0.0f));
    g.Give("Wood", 50);
    g.Give("Stone", 50);
    DepositOneStep(g, "camp");
    EXPECT_TRUE(g.object("hut0").activeSelf());
    EXPECT_EQ(g.object("hut0-mesh").transform().localScale(), Vector3(1.0f)) << "its appearance grew it";
    EXPECT_FALSE(g.object("hut1").activeSelf());
    // The count is stored under the campfire's own id.
    EXPECT_EQ(g.tw.store().GetInt("camp"), 1);
    EXPECT_TRUE(g.tw.log().Contains("Player unlocked new building: camp"));
    DepositOneStep(g, "camp");
    EXPECT_TRUE(g.object("hut1").activeSelf());
    EXPECT_FALSE(g.object("hut2").activeSelf());
    EXPECT_EQ(g.tw.store().GetInt("camp"), 2);
  }
  // Opens the file with a stored count of 2, so hut0 and hut1 have to be back and hut2 still
  // missing.
  Game g({Campfire()}, file.Open(), 60.0f, Huts());
  // Restored unlocks show at full scale at once, without their appearance.
  for (int i = 0; i < 2; ++i) {
    const std::string h = "hut" + std::to_string(i);
    EXPECT_TRUE(g.object(h).activeSelf()) << h;
    EXPECT_EQ(g.object(h + "-mesh").transform().localScale(), Vector3(1.0f)) << h;
    EXPECT_FALSE(g.object(h).GetComponent<engine::FeedbackPlayer>()->isPlaying()) << h;
  }
  EXPECT_FALSE(g.object("hut2").activeSelf());
  // The next unlock plays its appearance; past the list nothing changes.
  auto& camp = *g.object("camp").GetComponent<BaseCampfire>();
  // Called directly instead of through DepositOneStep, whose closing wait would run past the
  // appearance that the next checks want to catch in progress.
  camp.UnlockNextBuilding();
  EXPECT_TRUE(g.object("hut2").activeSelf());
  EXPECT_TRUE(g.object("hut2").GetComponent<engine::FeedbackPlayer>()->isPlaying());
  // OutBack overshoots its end value before settling, so a scale below 1 can be expected here only
  // because no time has passed since the unlock.
  EXPECT_LT(g.object("hut2-mesh").transform().localScale().x, 1.0f);
  g.tw.Advance(2.5f);
  EXPECT_EQ(g.object("hut2-mesh").transform().localScale(), Vector3(1.0f));
  // A fourth unlock with three huts in the list: both the stored count and the index must stay at
  // 3.
  camp.UnlockNextBuilding();
  EXPECT_EQ(g.tw.store().GetInt("camp"), 3);
  EXPECT_EQ(camp.buildingUnlockIndex, 3);
}

TEST(UpgradeStationTest, AStoredCountAboveTheListBringsInTheWholeListAndStaysAsItWas) {
  auto store = engine::KeyValueStore::InMemory();
  // Set before the game is built, because the campfire restores its huts from this count as the
  // world starts. 5 is two more than the list holds.
  store->SetInt("camp", 5);
  Game g({Campfire()}, std::move(store), 60.0f, Huts());
  for (int i = 0; i < 3; ++i) {
    const std::string h = "hut" + std::to_string(i);
    EXPECT_TRUE(g.object(h).activeSelf()) << h;
    EXPECT_EQ(g.object(h + "-mesh").transform().localScale(), Vector3(1.0f)) << h;
  }
  auto& camp = *g.object("camp").GetComponent<BaseCampfire>();
  camp.UnlockNextBuilding();
  // The stored number is neither cut down to 3 nor raised to 6.
  EXPECT_EQ(g.tw.store().GetInt("camp"), 5);
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(g.object("hut" + std::to_string(i)).GetComponent<engine::FeedbackPlayer>()->isPlaying()) << i;
}

// Unlocked and completed are separate states: this building shows from the start but is not
// completed until Completed() is called, which also writes the key made from its id.
TEST(UpgradeStationTest, ABuildingAuthoredUnlockedStaysWhateverTheStoreSays) {
  Game g({}, nullptr, 60.0f, R"({"id": "mill", "name": "mill", "components": [{"type": "Building", "id": "mill", "unlocked": true}]})");
  EXPECT_TRUE(g.object("mill").activeSelf());
  EXPECT_FALSE(g.object("mill").GetComponent<Building>()->completed);
  g.object("mill").GetComponent<Building>()->Completed();
  EXPECT_TRUE(g.tw.store().HasKey("Building mill completed"));
}

}  // namespace
}  // namespace taker_test
