// The inventory: the shipped materials, changes with their event and immediate save, removal
// that fails without side effects, and the amounts restored at start.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "CoreFixtures.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Settings.h"

using namespace core_test;

namespace {

// Checks how the inventory changes amounts, tells its listeners and writes the store, using the
// materials the game ships. The fixture loads the hub, steps once so that the restore at start is
// over, and then adds a listener that records each change as a Heard. The stored value is read
// while the event is running, which reveals whether the save comes before or after it. Tests then
// compare the amount held, the recorded events and the store. Those that need the state before
// start build their own world.
struct Heard {
  std::string material;
  int amount;
  int storedWhenHeard;
};

class InventoryTest : public ::testing::Test {
 protected:
  // The listener is added after the step, so the events of the restore at start do not end up in
  // heard. A failed ASSERT here keeps the test body from running with null pointers.
  void SetUp() override {
    tw.LoadScene(HubScene());
    tw.Step();
    inventory = MaterialManager::instance;
    ASSERT_NE(inventory, nullptr);
    wood = Material("Wood");
    stone = Material("Stone");
    ASSERT_NE(wood, nullptr);
    ASSERT_NE(stone, nullptr);
    inventory->OnInventoryItemValueUpdate.Add([this](const InventoryItem& item) {
      heard.push_back({item.relatedMaterial->name(), item.amount, tw.store().GetInt(item.relatedMaterial->name())});
    });
  }

  test::TestWorld tw;
  MaterialManager* inventory = nullptr;
  GameMaterial* wood = nullptr;
  GameMaterial* stone = nullptr;
  std::vector<Heard> heard;
};

}  // namespace

// No frame is stepped, so materials and inventory are already filled by loading alone. The strict
// less-than between neighbours rules out duplicate names as well as a wrong order.
TEST(InventoryAssets, ShippedMaterialsLoadWithIconsAndMeshesInNameOrder) {
  test::TestWorld tw;
  tw.LoadScene(HubScene());
  MaterialManager& inventory = *MaterialManager::instance;

  ASSERT_GE(inventory.materials.size(), 2u);
  // An ASSERT, because the loop walks the inventory while indexing materials with i; with unequal
  // sizes it could read past the end.
  ASSERT_EQ(inventory.inventory.size(), inventory.materials.size());
  size_t i = 0;
  for (const auto& entry : inventory.inventory) {
    const GameMaterial* m = inventory.materials[i];
    EXPECT_EQ(entry.key, m->name());
    EXPECT_EQ(entry.item.relatedMaterial, m);
    EXPECT_NE(m->sprite, nullptr) << m->name();
    EXPECT_NE(m->particleMesh, nullptr) << m->name();
    EXPECT_NE(m->pileMesh, nullptr) << m->name();
    if (i > 0) {
      EXPECT_LT(inventory.materials[i - 1]->name(), m->name());
    }
    ++i;
  }
  EXPECT_TRUE(inventory.inventory.Contains("Wood"));
  EXPECT_TRUE(inventory.inventory.Contains("Stone"));
}

// The amounts run 0 + 12 = 12, then 12 - 5 = 7. The first event still finds 0 in the store because
// nothing has been saved under "Wood" with a value yet.
TEST_F(InventoryTest, ModifyRaisesTheChangeThenSavesUnderTheMaterialName) {
  inventory->Modify(wood, 12);
  inventory->Modify(wood, -5);

  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].material, "Wood");
  EXPECT_EQ(heard[0].amount, 12);
  EXPECT_EQ(heard[0].storedWhenHeard, 0) << "listeners hear the change before it is saved";
  EXPECT_EQ(heard[1].amount, 7);
  EXPECT_EQ(tw.store().GetInt("Wood"), 7);
  EXPECT_EQ(inventory->GetInventory().AmountOf("Wood"), 7);
}

// Taking exactly what is held succeeds and leaves 0, while 9 held against 10 taken fails and
// leaves all 9. A refused removal raises no event and writes nothing.
TEST_F(InventoryTest, RemoveNeedsTheWholeAmount) {
  struct Case {
    int held, take;
    bool ok;
    int left;
  };
  for (const Case c : {Case{10, 10, true, 0}, Case{9, 10, false, 9}, Case{25, 4, true, 21}, Case{0, 1, false, 0}}) {
    SCOPED_TRACE(testing::Message() << c.held << " held, " << c.take << " taken");
    // Modify() takes a change and not a target, so the difference from what the previous case left
    // is added: the third case finds 9 and adds 16 to reach 25.
    inventory->Modify(stone, c.held - inventory->inventory.AmountOf("Stone"));
    tw.store().SetInt("Stone", -99);  // shows whether Remove wrote anything
    // Drops the event raised by setting up the amount, so that only Remove() is counted.
    heard.clear();

    EXPECT_EQ(inventory->Remove(stone, c.take), c.ok);
    EXPECT_EQ(inventory->inventory.AmountOf("Stone"), c.left);
    EXPECT_EQ(heard.size(), c.ok ? 1u : 0u);
    EXPECT_EQ(tw.store().GetInt("Stone"), c.ok ? c.left : -99);
  }
}

// Removing 0 would be covered by any amount, so the false result shows that an unknown material is
// refused whatever the amount. A null material is ignored without an event.
TEST_F(InventoryTest, MaterialsOutsideTheLoadedSetChangeNothing) {
  GameMaterial stranger;
  stranger.SetIdentity("GameMaterial/Unobtainium", "Unobtainium");
  inventory->Modify(&stranger, 5);
  EXPECT_FALSE(inventory->Remove(&stranger, 0));
  inventory->Modify(nullptr, 5);

  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(tw.store().HasKey("Unobtainium"));
  EXPECT_TRUE(tw.log().Contains(engine::LogType::Error, "Unobtainium"));
}

TEST_F(InventoryTest, AmountsStopAtTheIntegerLimitsInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  inventory->Modify(wood, kMax - 100);
  // The exact sum would be 9900 above the limit. The capped value is also what gets saved.
  inventory->Modify(wood, 10000);
  EXPECT_EQ(inventory->inventory.AmountOf("Wood"), kMax);
  EXPECT_EQ(tw.store().GetInt("Wood"), kMax);

  inventory->Modify(stone, 10);
  // Removing a negative amount adds it. The lowest int has no positive counterpart in int, so
  // plain negation would overflow; the expected result is 10 raised to the limit.
  EXPECT_TRUE(inventory->Remove(stone, std::numeric_limits<int>::min()));
  EXPECT_EQ(inventory->inventory.AmountOf("Stone"), kMax);
}

// The 3 wood held beforehand show that 500 is added and not assigned: 503 against 500 for the
// others. Each material raises one event and is saved.
TEST_F(InventoryTest, AddResourcesGivesFiveHundredOfEverything) {
  inventory->Modify(wood, 3);
  heard.clear();
  inventory->AddResources();

  EXPECT_EQ(heard.size(), inventory->materials.size());
  for (const auto& entry : inventory->inventory) {
    EXPECT_EQ(entry.item.amount, entry.key == "Wood" ? 503 : 500) << entry.key;
    EXPECT_EQ(tw.store().GetInt(entry.key), entry.item.amount) << entry.key;
  }
}

TEST(InventoryRestore, StartRestoresEveryStoredAmountThroughTheChangeEvent) {
  test::TestWorld tw;
  tw.store().SetInt("Stone", 35);
  tw.LoadScene(HubScene());
  MaterialManager& inventory = *MaterialManager::instance;
  EXPECT_EQ(inventory.inventory.AmountOf("Stone"), 0) << "amounts are 0 until start";

  std::vector<std::string> heard;
  // Has to be added between LoadScene() and Step(), since the restore happens in that step and its
  // events would otherwise be missed.
  inventory.OnInventoryItemValueUpdate.Add(
      [&](const InventoryItem& item) { heard.push_back(item.relatedMaterial->name()); });
  tw.Step();

  EXPECT_EQ(inventory.inventory.AmountOf("Stone"), 35);
  EXPECT_EQ(inventory.inventory.AmountOf("Wood"), 0);
  ASSERT_EQ(heard.size(), inventory.materials.size());
  for (size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(heard[i], inventory.materials[i]->name());
  EXPECT_EQ(tw.store().GetInt("Stone"), 35);
  EXPECT_TRUE(tw.store().HasKey("Wood")) << "every amount is written back at start";
}

// Equal sets mean that every material came up at least once and nothing else did. With ten equally
// likely materials, a given one is missed in 200 draws with a chance of about 0.9^200, below one
// in a billion; a far larger set would need more draws.
TEST(InventoryRestore, RandomMaterialIsOneOfTheLoaded) {
  test::TestWorld tw;
  tw.LoadScene(HubScene());
  MaterialManager& inventory = *MaterialManager::instance;
  std::set<GameMaterial*> seen;
  for (int i = 0; i < 200; ++i) seen.insert(inventory.GetRandomMaterial());
  EXPECT_EQ(seen, std::set<GameMaterial*>(inventory.materials.begin(), inventory.materials.end()));
}

// The false case runs first, so amounts are still 0 when developer mode is switched on and no
// reset is needed. Space is held over several frames yet must add only once, and the later Shift
// press must add nothing.
TEST_F(InventoryTest, TheSpaceKeyAddsFiveHundredOfEverythingOnceAndOnlyInDeveloperMode) {
  for (const bool developer : {false, true}) {
    engine::Settings::Current().Set(MaterialManager::kDeveloperSetting, developer ? "true" : "false");
    auto& keys = tw->GetSystem<engine::InputSystem>().UseScriptedInput();
    keys.HoldKey(0, engine::KeyCode::Space, 3).KeyDown(5, engine::KeyCode::LeftShift);
    tw.Step(8);
    for (const auto& entry : inventory->inventory)
      EXPECT_EQ(entry.item.amount, developer ? 500 : 0) << entry.key << (developer ? " in" : " outside") << " developer mode";
  }
  // The setting lives outside the fixture, so it is put back to keep developer mode from staying
  // on for later tests.
  engine::Settings::Current().Set(MaterialManager::kDeveloperSetting, "false");
}
