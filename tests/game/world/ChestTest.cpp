// Chests: the first opening per save gives the chest's spell (or else its relic) once, every
// later one a few of its material; a hidden chest waits for its reveal; a closed lid opens again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/LevelManager.h"
#include "core/MaterialManager.h"
#include "engine/physics/RigidBody.h"
#include "player/MagicManager.h"
#include "support/TempStoreFile.h"
#include "support/TestWorld.h"
#include "world/Chest.h"
#include "world/RelicManager.h"

namespace {

// Twenty units from the chest at the origin, well out of contact. The scene text places the hero
// at the same spot, so the two should change together.
constexpr Vector3 kAway{0.0f, 0.0f, -20.0f};

// The hub with the inventory, the spells and one sanctuary with a place for the Crown; the
// hero (a body that touches things); and the chest with `fields` at the origin.
std::string ChestScene(const std::string& fields) {
  // `fields` is spliced in behind chestTop and gets its comma here, so it must be whole "name":
  // value pairs without a leading comma. The range 2.9 to 5.9 is expected to give 2, 3 or 4
  // stones: the fractions drop to 2 and 5, and 5 is left out.
  return R"({"objects": [
    {"id": "hub", "name": "LevelManager", "components": [
       {"type": "SaveManager"}, {"type": "MaterialManager"},
       {"type": "LevelManager", "saveManager": {"ref": "hub"}, "relicManager": {"ref": "relics"}}]},
    {"id": "services", "name": "SDKManager", "components": [{"type": "SDKManager"}]},
    {"id": "relics", "name": "Relics", "components": [{"type": "RelicManager", "sanctuaries": [
       {"relics": [{"relic": "Relic/Crown", "sanctuaryObj": {"ref": "crown"}}]}]}],
     "children": [{"id": "crown", "name": "Crown Display"}]},
    {"id": "hero", "name": "Hero", "tag": "Player", "position": [0, 0, -20], "components": [
       {"type": "RigidBody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.5},
       {"type": "MagicManager"}]},
    {"id": "chest", "name": "Chest", "components": [
       {"type": "BoxCollider", "size": [1, 1, 1]},
       {"type": "Chest", "chestId": "test", "genericPrize": "GameMaterial/Stone", "genericPrizeRange": [2.9, 5.9],
        "chestTop": {"ref": "lid"})" +
         (fields.empty() ? "" : ", " + fields) + R"(}],
     "children": [{"id": "lid", "name": "Lid", "position": [0, 0.5, -0.5]}]}]})";
}

// One world with its chest. The pointer belongs to tw's scene and is valid only as long as tw
// lives.
struct ChestWorld {
  test::TestWorld tw;
  Chest* chest = nullptr;

  // Without a store the world gets its default options; with one, a test can carry a save over
  // from an earlier world or seed it beforehand.
  ChestWorld(const std::string& fields, std::unique_ptr<engine::KeyValueStore> store = nullptr)
      : tw(store ? test::TestWorldOptions::WithStore(std::move(store)) : test::TestWorldOptions{}) {
    tw.LoadScene(ChestScene(fields));
    // The argument true lets the search return an inactive object, which the hidden chest needs.
    chest = tw->FindFirst<Chest>(true);
    tw.Step();
  }
  engine::RigidBody& Hero() { return *tw->Find("Hero")->GetComponent<engine::RigidBody>(); }
  // The hero walks into the chest and away again; the prize has time to arrive.
  void Touch() {
    // The hero's sphere has radius 0.5, so at -0.9 it reaches to -0.4 and overlaps the chest's
    // face at -0.5 by 0.1.
    Hero().setPosition(Vector3(0.0f, 0.0f, -0.9f));
    tw.Step(2);
    // Leaving ends the contact, so that the next Touch counts as a new one.
    Hero().setPosition(kAway);
    tw.Advance(1.5f);
  }
  int Stone() { return MaterialManager::instance->GetInventory().AmountOf("Stone"); }
  MagicManager& Magic() { return *MagicManager::Instance(); }
  // Counts exact matches in this world's log, so openings from an earlier world are not included.
  int Events() {
    int n = 0;
    for (const auto& e : tw.log().entries()) n += e.message == "Player opened chest" ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST(Chest, TheFirstOpeningGivesItsSpellOnceAndAfterARestartItGivesMaterial) {
  test::TempStoreFile file("chest");
  {
    // Both prizes are set to show which one wins. The inner block destroys this world before the
    // file is opened again, as a real restart would.
    ChestWorld w(R"("magicPrize": "Magic/Blizzard", "relicPrize": "Relic/Crown")", file.Open());
    w.Touch();
    EXPECT_TRUE(w.chest->currentlyOpen);
    EXPECT_TRUE(w.Magic().blizzard.unlocked);
    EXPECT_FALSE(w.tw->Find("Crown Display", true)->activeSelf()) << "the spell goes before the relic";
    EXPECT_EQ(w.Stone(), 0);
    EXPECT_EQ(w.tw.store().GetInt("Chest test"), 1);
    w.Touch();
    EXPECT_EQ(w.Events(), 1) << "an open chest ignores touches";
  }
  // The spell is still configured here; it is the stored count of 1 that turns this opening into a
  // material one.
  ChestWorld again(R"("magicPrize": "Magic/Blizzard")", file.Open());
  EXPECT_FALSE(again.chest->currentlyOpen) << "a radiant chest starts closed";
  again.Touch();
  EXPECT_GE(again.Stone(), 2);
  EXPECT_LE(again.Stone(), 4) << "the range's upper bound is left out";
  EXPECT_EQ(again.tw.store().GetInt("Chest test"), 1) << "the stored count stays at one";
  EXPECT_EQ(again.Events(), 1);
}

TEST(Chest, ARelicChestPutsTheRelicInItsPlace) {
  ChestWorld w(R"("relicPrize": "Relic/Crown")");
  EXPECT_FALSE(w.tw->Find("Crown Display", true)->activeSelf());
  w.Touch();
  EXPECT_TRUE(w.tw->Find("Crown Display", true)->activeSelf());
  // Both numbers are positions in the scene's lists: first sanctuary, first relic.
  EXPECT_EQ(w.tw.store().GetInt("Sanctuary 0 Relic 0 Unlocked"), 1);
  EXPECT_EQ(w.Stone(), 0);
}

TEST(Chest, AChestWithoutAPrizeStillCountsAsOpened) {
  ChestWorld w("");
  w.Touch();
  EXPECT_EQ(w.tw.store().GetInt("Chest test"), 1);
  // Shuts the lid within the same run, as an open chest would ignore the second touch. With the
  // count already at 1, that touch gives stones.
  w.chest->ResetChest();
  w.Touch();
  EXPECT_GE(w.Stone(), 2);
}

TEST(Chest, AHiddenChestShowsWhenRevealed) {
  ChestWorld w(R"("unlocked": false, "magicPrize": "Magic/AutoParry")");
  SceneObject& chest = w.chest->sceneObject();
  EXPECT_FALSE(chest.activeSelf());
  // The hero goes through the same motion as in the other tests, so the chest being inactive is
  // the one thing that stops the prize.
  w.Touch();
  EXPECT_FALSE(w.Magic().autoParry.unlocked) << "a hidden chest cannot be opened";
  w.chest->SpawnChest();
  EXPECT_TRUE(chest.activeSelf());
  w.Touch();
  EXPECT_TRUE(w.Magic().autoParry.unlocked);
}

TEST(Chest, AClosedLidOpensAgainForMaterial) {
  auto store = engine::KeyValueStore::InMemory();
  // Seeded before the world is built, because the chest decides at its start whether to stand
  // open.
  store->SetInt("Chest test", 1);
  ChestWorld w(R"("radiantPrize": false)", std::move(store));
  Transform& lid = w.tw->Find("Lid")->transform();
  EXPECT_TRUE(w.chest->currentlyOpen) << "opened in an earlier run and not radiant: stays open";
  const Quaternion open = glm::angleAxis(glm::radians(-132.0f), Vector3(1.0f, 0.0f, 0.0f));
  // A quaternion and its negative are the same rotation, hence the absolute value. The dot product
  // is the cosine of half the angle between them, so 0.9999 allows about 1.6 degrees.
  EXPECT_GT(std::abs(glm::dot(lid.localRotation(), open)), 0.9999f) << "the lid stands open";
  w.Touch();
  EXPECT_EQ(w.Stone(), 0);
  EXPECT_EQ(w.Events(), 0);

  w.chest->ResetChest();
  EXPECT_FALSE(w.chest->currentlyOpen);
  // The first argument is w, so this is the identity rotation.
  EXPECT_GT(std::abs(glm::dot(lid.localRotation(), Quaternion(1, 0, 0, 0))), 0.9999f) << "the lid is shut";
  w.Touch();
  EXPECT_GE(w.Stone(), 2);
  EXPECT_EQ(w.Events(), 1);
}
