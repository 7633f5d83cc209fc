// The shipped world's chests and its sanctuary: every spell is in some chest, every relic has its
// pedestal, a chest opened in play flies its prize in, reports the opening and gives material
// with its reward text after a restart, and a relic won stands on its pedestal, also after a
// restart, with the door opening once the last one is in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "buildings/MaterialParticle.h"
#include "core/LevelManager.h"
#include "core/MaterialManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sdk/ServiceSystem.h"
#include "engine/ui/Text.h"
#include "player/Magic.h"
#include "player/MagicManager.h"
#include "player/MovementController.h"
#include "presentation/RwrdTxtScript.h"
#include "ShippedWorld.h"
#include "support/TempStoreFile.h"
#include "world/Chest.h"
#include "world/QuestData.h"
#include "world/Relic.h"
#include "world/RelicManager.h"
#include "world/TooltipArea.h"

namespace {

// Worlds opened one after the other on the same file share one save, which is how the tests below
// play a restart.
test::TestWorldOptions OnFile(const test::TempStoreFile& file) { return test::TestWorldOptions::WithStore(file.Open()); }

// Inactive objects are searched too. The result is null both when no object has the name and when
// the object holds no chest.
Chest* ChestNamed(test::TestWorld& tw, const std::string& name) {
  SceneObject* o = tw->Find(name, true);
  return o ? o->GetComponentInChildren<Chest>(true) : nullptr;
}

// The hero's body is set down beside the chest and walks into it, then steps back while the
// prize arrives.
void WalkInto(test::TestWorld& tw, Chest& chest) {
  auto* hero = tw->FindFirst<MovementController>()->GetComponent<engine::RigidBody>();
  const Vector3 at = chest.transform().position();
  hero->setPosition(at + Vector3(0.0f, 0.0f, 1.4f));
  hero->setVelocity(Vector3(0.0f, 0.0f, -3.0f));
  // The loop ends in the step that opens the chest, or after 60 steps so that a chest which stays
  // shut cannot hang the test. The caller has to check currentlyOpen itself.
  for (int f = 0; f < 60 && !chest.currentlyOpen; ++f) tw.Step();
  hero->setPosition(at + Vector3(0.0f, 0.0f, 4.0f));
  hero->setVelocity(Vector3(0.0f));
}

// A flying piece showing this mesh.
bool Flying(test::TestWorld& tw, const engine::Mesh* mesh) {
  // Meshes are compared by pointer, so a piece counts only if it shows the very mesh object the
  // prize refers to, not one that looks the same.
  for (MaterialParticle* piece : tw->FindAll<MaterialParticle>())
    if (auto* r = piece->GetComponent<engine::MeshRenderer>(); r && r->mesh == mesh) return true;
  return false;
}

// Openings reported to the analytics services.
long Openings(test::TestWorld& tw) {
  // A line counts only when it equals the whole text, parameters included. The calls are read from
  // this world's own hub, so a world started after a restart counts from zero.
  const std::vector<std::string> calls = tw->GetSystem<engine::ServiceSystem>().hub().calls().Lines();
  return std::count(calls.begin(), calls.end(), "progression.CustomEvent(name=Player opened chest)");
}

// This goes through the LevelManager of the running world, so call it after the boot and keep no
// reference past that world's end. The at() throws if there is no sanctuary.
RelicManager::ManagedSanctuary& Moonlit() { return LevelManager::instance->relicManager->sanctuaries.at(0); }

// With five places and one filled this gives "1/5", the form the sanctuary's counter shows.
std::string Places(size_t filled) { return std::to_string(filled) + "/" + std::to_string(Moonlit().relics.size()); }

// A hidden counter gives a fixed word instead of its stale text, so one comparison checks both the
// text and whether it is seen.
std::string Count() {
  engine::Text* count = Moonlit().relicCount.get();
  return count->sceneObject().activeSelf() ? count->text : "(hidden)";
}

bool DoorOpen() {
  Transform& door = *Moonlit().allRelicsDoor;
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product. That value is the cosine of half the angle between the two, so 0.9999 lets the door
  // be about 1.6 degrees off. The collider must be off as well, or the turned door would still
  // block the way.
  const Quaternion open = glm::angleAxis(glm::radians(270.0f), Vector3(0.0f, 1.0f, 0.0f));
  return std::abs(glm::dot(door.localRotation(), open)) > 0.9999f && !door.GetComponent<engine::Collider>()->enabled();
}

// Places without a relic are passed over. An unknown name throws, so the test fails with that name
// rather than on a bad reference.
RelicManager::ManagedRelic& PlaceOf(const std::string& relicName) {
  for (auto& place : Moonlit().relics)
    if (place.relic && place.relic->relicName == relicName) return place;
  throw std::runtime_error("no place for " + relicName);
}

}  // namespace

TEST(ChestsAndRelics, EverySpellLiesInAChestAndEveryRelicHasItsPedestal) {
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  std::set<std::string> spells, ids, relicsInChests;
  for (Chest* chest : tw->FindAll<Chest>(true)) {
    SCOPED_TRACE(chest->sceneObject().name());
    EXPECT_TRUE(ids.insert(chest->chestId).second) << "chest ids are save keys and must differ";
    EXPECT_TRUE(chest->magicPrize || chest->relicPrize) << "a first opening with no prize gives nothing";
    if (chest->magicPrize) {
      EXPECT_TRUE(spells.insert(chest->magicPrize->magicName).second) << "one chest per spell";
    }
    // A chest holding both prizes counts for its spell alone, so its relic is not held against the
    // quests below.
    if (chest->relicPrize && !chest->magicPrize) relicsInChests.insert(chest->relicPrize->relicName);
    // On a land or an interior floor, and with it while its land waits hidden below.
    const Vector3 beside = chest->transform().position() + Vector3(0.0f, 0.5f, 1.2f);
    // The ray starts half a unit above the chest's position and is one unit long, so it finds
    // ground from 0.5 above to 0.5 below that height.
    EXPECT_TRUE(engine::Physics::Raycast(beside, Vector3(0.0f, -1.0f, 0.0f), 1.0f)) << "ground under the chest";
  }
  EXPECT_EQ(spells, (std::set<std::string>{"Bubble Shield", "Resource Looting", "Auto Parry", "Spinning Sword", "Blizzard"}));

  ASSERT_NE(LevelManager::instance->relicManager, nullptr) << "chests and quests reach the relics through the hub";
  std::set<std::string> names;
  std::set<Attributes> attributes;
  for (auto& place : Moonlit().relics) {
    ASSERT_NE(place.relic, nullptr);
    EXPECT_TRUE(names.insert(place.relic->relicName).second) << "a second place of a name is never filled";
    attributes.insert(place.relic->attribute);
    EXPECT_FALSE(place.sanctuaryObj->activeSelf());
    EXPECT_TRUE(place.sanctuaryProp && place.tooltipArea);
  }
  // A set drops duplicates: this shows that these five attributes all occur and no other does, not
  // that each belongs to a single relic.
  EXPECT_EQ(attributes, (std::set<Attributes>{Attributes::BaseHP, Attributes::BaseDamage, Attributes::FootSpeed,
                                              Attributes::DamageToEnemies, Attributes::DamageToBosses}));
  for (const std::string& relic : relicsInChests) EXPECT_TRUE(names.count(relic)) << relic << " has no pedestal";
  // A relic a quest gives is left out of the chests: the quest brings its bonus, a chest none.
  for (QuestData* quest : Resources::LoadAll<QuestData>("QuestData")) {
    if (!quest->reward) continue;
    EXPECT_TRUE(names.count(quest->reward->relicName)) << quest->reward->relicName << " has no pedestal";
    EXPECT_FALSE(relicsInChests.count(quest->reward->relicName)) << quest->reward->relicName;
  }
  EXPECT_EQ(Count(), Places(0));
  EXPECT_FALSE(DoorOpen());
}

TEST(ChestsAndRelics, AChestOpenedInPlayFliesItsSpellInAndGivesMaterialWithItsTextAfterARestart) {
  test::TempStoreFile file("chest-in-play");
  {
    test::TestWorld tw(OnFile(file));
    ASSERT_TRUE(e2e::Boot(tw));
    Chest* chest = ChestNamed(tw, "Camp Chest");
    ASSERT_NE(chest, nullptr);
    WalkInto(tw, *chest);
    ASSERT_TRUE(chest->currentlyOpen);
    EXPECT_EQ(Openings(tw), 1);
    // The prize is looked at twice: after 0.8 seconds it must still be in the air, and a second
    // later it must have arrived and unlocked the spell.
    tw.Advance(0.8f);
    EXPECT_TRUE(Flying(tw, chest->magicPrize->mesh)) << "the spell's model flies out of the chest";
    tw.Advance(1.0f);
    EXPECT_TRUE(MagicManager::Instance()->resourceLooting.unlocked);
    // The next world knows only what is in the file, so the save is written out before this one
    // ends.
    tw->store().Flush();
  }
  test::TestWorld again(OnFile(file));
  ASSERT_TRUE(e2e::Boot(again));
  EXPECT_TRUE(MagicManager::Instance()->resourceLooting.unlocked) << "a spell is kept";
  Chest* chest = ChestNamed(again, "Camp Chest");
  // Taken after the restart and before the opening, so iron already in the save is not counted as
  // gained.
  const int iron = MaterialManager::instance->GetInventory().AmountOf("Iron");
  WalkInto(again, *chest);
  // Long enough for the iron to be in the inventory, short enough for the reward text to be still
  // animating.
  again.Advance(1.3f);
  const int gained = MaterialManager::instance->GetInventory().AmountOf("Iron") - iron;
  EXPECT_GE(gained, 3);
  EXPECT_LE(gained, 6);
  auto* text = chest->sceneObject().GetComponentInChildren<RwrdTxtScript>(true);
  EXPECT_EQ(text->text->text, "+ " + std::to_string(gained));
  EXPECT_TRUE(text->IsAnimating());
  EXPECT_EQ(Openings(again), 1);
}

TEST(ChestsAndRelics, ARelicWonFromAChestStandsOnItsPedestalAfterARestartAndTheLastOneOpensTheDoor) {
  test::TempStoreFile file("relic-in-play");
  // Declared outside the block because the name must outlive the first world; the second world
  // looks up its own place by it.
  std::string won;
  {
    test::TestWorld tw(OnFile(file));
    ASSERT_TRUE(e2e::Boot(tw));
    Chest* chest = ChestNamed(tw, "Hollow Chest");
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(chest->relicPrize, nullptr);
    won = chest->relicPrize->relicName;
    WalkInto(tw, *chest);
    tw.Advance(0.8f);
    EXPECT_TRUE(Flying(tw, chest->relicPrize->mesh));
    tw.Advance(1.0f);
    EXPECT_TRUE(PlaceOf(won).sanctuaryObj->activeSelf());
    EXPECT_EQ(Count(), Places(1));
    tw->store().Flush();
  }
  test::TestWorld again(OnFile(file));
  ASSERT_TRUE(e2e::Boot(again));
  RelicManager::ManagedRelic& place = PlaceOf(won);
  // Stricter than the check before the restart: the parents of the pedestal's relic must be active
  // too.
  EXPECT_TRUE(place.sanctuaryObj->activeInHierarchy());
  EXPECT_EQ(Count(), Places(1));
  EXPECT_EQ(place.tooltipArea->text->text, "+" + std::string(engine::EnumName(place.relic->attribute)));

  // Walking up to the pedestal shows its label; the float carries the prop above its start.
  auto* hero = again->FindFirst<MovementController>()->GetComponent<engine::RigidBody>();
  hero->setPosition(place.tooltipArea->transform().position() + Vector3(0.0f, 1.0f, 1.0f));
  again.Advance(0.3f);
  EXPECT_NEAR(place.tooltipArea->globePivot->transform().localScale().x, 1.0f, 1e-3f);

  for (auto& other : Moonlit().relics)
    if (!other.unlocked) {
      // Checked before each unlock, so with five places and one already filled the door is seen
      // shut at one, two, three and four. UnlockRelic must not add or remove places, since this
      // loop is walking the same list.
      EXPECT_FALSE(DoorOpen());
      LevelManager::instance->relicManager->UnlockRelic(other.relic);
    }
  // No step runs after the last unlock, so the door must be turned and its collider off by the
  // time UnlockRelic returns.
  EXPECT_TRUE(DoorOpen());
  EXPECT_EQ(Count(), "(hidden)");
}
