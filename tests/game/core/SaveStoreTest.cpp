// The save store facade, a new game from an empty store, and progress surviving a restart
// through the real SQLite file.
#include <gtest/gtest.h>

#include "CoreFixtures.h"

using namespace core_test;

namespace {

// Exercises the save facade on a world's own store and, in the last test, on a file that a second
// world opens again. The helper reaches the save manager through LevelManager's static instance,
// so a test has to load the hub scene before calling it. Values go in and out through the facade;
// the world's store is used directly for a key written behind the facade's back, for the full key
// list and for the persistence check.
SaveManager& Hub(test::TestWorld& tw) { return *LevelManager::instance->saveManager; }

}  // namespace

TEST(SaveStore, OperationsKeepKindsDefaultsAndPresence) {
  test::TestWorld tw;
  tw.LoadScene(HubScene());
  SaveManager& save = Hub(tw);

  // Absent keys read as their kind's default and are not present.
  EXPECT_EQ(save.LoadInt("sword"), 0);
  EXPECT_EQ(save.LoadFloat("Damage Attribute"), 0.0f);
  EXPECT_EQ(save.LoadString("Door North"), "");
  EXPECT_FALSE(save.CheckIfKeyExist("sword"));

  save.SaveInt("Chest 4", 0);
  save.SaveFloat("Base HP Attribute", 112.5f);
  save.SaveString("Door North", "Door North");
  EXPECT_TRUE(save.CheckIfKeyExist("Chest 4")) << "an int 0 still counts as present";
  EXPECT_EQ(save.LoadFloat("Base HP Attribute"), 112.5f);
  EXPECT_EQ(save.LoadString("Door North"), "Door North");

  // Keys are case-sensitive, and writing a key replaces the kind it held.
  EXPECT_FALSE(save.CheckIfKeyExist("chest 4"));
  save.SaveString("Chest 4", "open");
  EXPECT_EQ(save.LoadInt("Chest 4"), 0);
  EXPECT_EQ(save.LoadString("Chest 4"), "open");
}

TEST(SaveStore, ClearDataRemovesEveryKeyWhoeverWroteIt) {
  test::TestWorld tw;
  tw.LoadScene(HubScene());
  SaveManager& save = Hub(tw);
  save.SaveInt("Land 12", 1);
  save.SaveString("DATE_NOTIFICATION_DAY_1", "12/24/2026 09:00:00");
  tw.store().SetInt("service-library-counter", 3);  // a key the game did not write

  save.ClearData();
  for (const char* key : {"Land 12", "DATE_NOTIFICATION_DAY_1", "service-library-counter"})
    EXPECT_FALSE(save.CheckIfKeyExist(key)) << key;
  // Three named keys could be gone while others stay behind, so the store is also asked for its
  // whole key list.
  EXPECT_TRUE(tw.store().Keys().empty());
}

TEST(SaveStore, MomentsRoundTripToTheSecond) {
  test::TestWorld tw;
  tw.LoadScene(HubScene());
  SaveManager& save = Hub(tw);

  // The single-digit month and second show the zero padding: 2 is stored as 02 and 7 as 07, with
  // the month first and the hour on a 24-hour clock.
  const DateTime moment(2026, 2, 28, 23, 59, 7);
  save.SaveDateTime("Idler Last Gen Time mill", moment);
  EXPECT_EQ(save.LoadString("Idler Last Gen Time mill"), "02/28/2026 23:59:07");
  ASSERT_TRUE(save.LoadDateTime("Idler Last Gen Time mill").has_value());
  EXPECT_EQ(*save.LoadDateTime("Idler Last Gen Time mill"), moment);

  EXPECT_FALSE(save.LoadDateTime("LAST_ENTRANCE_TIME_crypt").has_value()) << "absent";
  // The key is now present, yet its text does not parse, and the caller gets the same empty
  // optional as for an absent key.
  save.SaveString("LAST_ENTRANCE_TIME_crypt", "yesterday-ish");
  EXPECT_FALSE(save.LoadDateTime("LAST_ENTRANCE_TIME_crypt").has_value()) << "unparsable text";
}

TEST(SaveStore, EmptyStoreGivesANewGame) {
  test::TestWorld tw;
  tw.LoadScene(HubScene());
  tw.Step();
  LevelManager& hub = *LevelManager::instance;
  SaveManager& save = *hub.saveManager;

  EXPECT_EQ(hub.playerSpawnIndex, 0);
  EXPECT_EQ(hub.SpawnPoint(), Vector3(0, 0, 0));
  for (const char* tool : {"axe", "sword", "pickaxe"}) EXPECT_EQ(save.LoadInt(tool), 0) << tool;
  // Presence-tested progress: nothing is there, so level 1, no experience, no armour, no spells.
  for (const char* key : {"Player Level", "Player Experience", "armor", "Magic Bubble Shield", "Magic Blizzard",
                          "Land 0", "Building forge completed"})
    EXPECT_FALSE(save.CheckIfKeyExist(key)) << key;

  ASSERT_FALSE(MaterialManager::instance->materials.empty());
  for (const auto& entry : MaterialManager::instance->inventory) EXPECT_EQ(entry.item.amount, 0) << entry.key;
}

TEST(SaveStore, InventoryAndSpawnPointSurviveARestart) {
  TempStoreFile file("restart");
  {
    // The inner scope destroys the first world before the same path is opened again, so the second
    // world has to learn its values from the file.
    test::TestWorldOptions options;
    options.store = engine::KeyValueStore::OpenFile(file.path());
    test::TestWorld tw(std::move(options));
    tw.LoadScene(HubScene());
    tw.Step();
    MaterialManager::instance->Modify(Material("Wood"), 40);
    // Remove reports whether it succeeded; 40 wood less 15 leaves the 25 expected after the
    // restart.
    ASSERT_TRUE(MaterialManager::instance->Remove(Material("Wood"), 15));
    MaterialManager::instance->Modify(Material("Stone"), 7);
    LevelManager::instance->SetNextSpawn(3);
  }
  test::TestWorldOptions options;
  options.store = engine::KeyValueStore::OpenFile(file.path());
  test::TestWorld tw(std::move(options));
  // A store that is not persistent fails here, instead of showing up further down as lost
  // materials.
  ASSERT_TRUE(tw.store().persistent());
  tw.LoadScene(HubScene());
  tw.Step();

  MaterialManager& inventory = *MaterialManager::instance;
  EXPECT_EQ(inventory.inventory.AmountOf("Wood"), 25);
  EXPECT_EQ(inventory.inventory.AmountOf("Stone"), 7);
  EXPECT_EQ(inventory.inventory.AmountOf("Gold"), 0);
  // The new world takes up index 3, which gives the point (30, 0, 5), where an empty store gives
  // index 0 and the origin.
  EXPECT_EQ(LevelManager::instance->playerSpawnIndex, 3);
  EXPECT_EQ(LevelManager::instance->SpawnPoint(), Vector3(30, 0, 5));
}
