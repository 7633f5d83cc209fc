// The island's people in the shipped world: the bot talks to Marta, skips through with the skip
// button, brings her stone and wins her feather; Tobin gets up and walks off when his tree falls,
// and stays where he stopped after a restart. The lumber mill pays out what it made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "buildings/FarmableMaterial.h"
#include "buildings/IdlerBuilding.h"
#include "buildings/MaterialTaker.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "enemies/Enemy.h"
#include "engine/ui/Text.h"
#include "player/AttributeManager.h"
#include "ShippedWorld.h"
#include "support/TempStoreFile.h"
#include "world/DialogueSystem.h"
#include "world/HomelessNPC.h"
#include "world/QuestNPC.h"
#include "world/Relic.h"
#include "world/RelicManager.h"

namespace {

// A world whose saves live in the given file. Two worlds built in turn over the same file stand
// for one player closing and restarting the game.
test::TestWorldOptions Options(const test::TempStoreFile& file) { return test::TestWorldOptions::WithStore(file.Open()); }

// Ends each line with a newline, so a search for a phrase can't match across two lines by
// accident, and the result reads well as a failure message.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Compares the scene object's whole name and returns the first match among components of type T,
// or null when there is none, so a misspelt name shows up as a null pointer.
template <class T>
T* Named(test::TestWorld& tw, const std::string& name) {
  for (T* c : tw->FindAll<T>(true))
    if (c->sceneObject().name() == name) return c;
  return nullptr;
}

// The relic counts only when its place is unlocked. The pointer is tested before the name is read,
// since a place may hold no relic.
bool RelicInPlace(const std::string& name) {
  for (const auto& sanctuary : LevelManager::instance->relicManager->sanctuaries)
    for (const auto& place : sanctuary.relics)
      if (place.unlocked && place.relic && place.relic->relicName == name) return true;
  return false;
}

}  // namespace

TEST(People, TheBotTalksToMartaBringsHerStoneAndWinsTheFeather) {
  // Declared outside the inner block so that the file outlives the first world and the second can
  // open it.
  test::TempStoreFile file("people-marta");
  float speed = 0.0f;
  {
    test::TestWorld tw(Options(file));
    ASSERT_TRUE(e2e::Boot(tw));
    QuestNPC* marta = Named<QuestNPC>(tw, "Marta");
    ASSERT_NE(marta, nullptr);
    // The speed before the feather is won. Both later checks expect exactly 0.5 more, so a bonus
    // applied again on loading would fail after the restart.
    speed = LevelManager::instance->attributeManager->GetCurrentSpeed();
    std::vector<std::string> lines;
    app::Autoplay bot(tw.world(), [&](const std::string& line) { lines.push_back(line); });
    // Runs until the tooltip shows rather than until the quest completes, because the tooltip
    // comes later. The limit is 200 * 60 = 12000 frames, 200 seconds at 60 frames a second, so a
    // stuck bot fails the checks below instead of looping forever.
    for (int f = 0; f < 200 * 60 && !marta->Tooltip(); ++f) {
      tw.Step();
      bot.Tick();
    }
    const std::string said = Joined(lines);
    EXPECT_NE(said.find("talking with Marta"), std::string::npos) << said;
    EXPECT_TRUE(marta->questCompleted) << said;
    EXPECT_NE(said.find("won the relic Swift Feather"), std::string::npos) << said;
    EXPECT_TRUE(RelicInPlace("Swift Feather"));
    EXPECT_FLOAT_EQ(LevelManager::instance->attributeManager->GetCurrentSpeed(), speed + 0.5f);
    ASSERT_NE(marta->Tooltip(), nullptr) << "the tooltip comes ten seconds after the closing talk";
    EXPECT_FALSE(DialogueSystem::instance->Talking());
    tw->store().Flush();
  }
  // The first world went out of scope with the block above, so what Marta remembers here can only
  // come from the file.
  test::TestWorld tw(Options(file));
  ASSERT_TRUE(e2e::Boot(tw));
  QuestNPC* marta = Named<QuestNPC>(tw, "Marta");
  EXPECT_TRUE(marta->questCompleted);
  EXPECT_NE(marta->Tooltip(), nullptr);
  EXPECT_FALSE(marta->CanTalk());
  EXPECT_FLOAT_EQ(LevelManager::instance->attributeManager->GetCurrentSpeed(), speed + 0.5f);
}

TEST(People, TobinWalksOffWhenHisTreeFallsAndWaitsThereAfterARestart) {
  test::TempStoreFile file("people-tobin");
  // Kept outside the block so that his resting place can be compared across the restart.
  engine::Vector3 end;
  {
    test::TestWorld tw(Options(file));
    ASSERT_TRUE(e2e::Boot(tw));
    auto* tobin = Named<HomelessNPC>(tw, "Tobin");
    auto* tree = Named<FarmableMaterial>(tw, "Tobin's Tree");
    ASSERT_NE(tobin, nullptr);
    ASSERT_NE(tree, nullptr);
    const engine::Vector3 seat = tobin->transform().position();
    EXPECT_FALSE(tobin->CanTalk()) << "he has nothing to say while he sits";
    tw.Advance(3.0f);
    EXPECT_EQ(tobin->transform().position(), seat);

    // The axe's strikes, as the hero's swings deliver them, until the tree is down.
    for (int i = 0; i < 40 && tree->health > 1; ++i) {
      // One frame passes after each hit. A health of 1 or less counts as felled, and the cap of 40
      // hits ends the loop if the tree never gets there.
      tree->ReceivedHit();
      tw.Step();
    }
    ASSERT_LE(tree->health, 1);
    // Brackets his timing: 2.5 seconds after the fall he is still in his seat, and by 3.5 seconds
    // he has reached the end of his route.
    tw.Advance(2.5f);
    EXPECT_EQ(tobin->transform().position(), seat) << "getting up first";
    tw.Advance(1.0f);
    end = tobin->transform().position();
    // Height is zeroed on both sides, so only the distance over the ground counts.
    EXPECT_LT(glm::length(engine::Vector3(end.x, 0, end.z) - engine::Vector3(32, 0, -28)), 1.5f) << "at the end of his route";
    EXPECT_TRUE(tobin->CanTalk()) << "and now he has something to say";
    tw->store().Flush();
  }
  test::TestWorld tw(Options(file));
  ASSERT_TRUE(e2e::Boot(tw));
  auto* tobin = Named<HomelessNPC>(tw, "Tobin");
  EXPECT_LT(glm::length(tobin->transform().position() - end), 1e-3f);
  EXPECT_TRUE(tobin->CanTalk());
}

TEST(People, ACampsPeopleWaitHiddenUntilTheirLandIsWonAndStayAfterwards) {
  {
    test::TestWorld tw;
    ASSERT_TRUE(e2e::Boot(tw));
    QuestNPC* ferra = Named<QuestNPC>(tw, "Ferra");
    ASSERT_NE(ferra, nullptr);
    // She is hidden by a scale of zero, so the check reads her scale and not whether her object is
    // active.
    EXPECT_EQ(ferra->transform().localScale(), engine::Vector3(0.0f)) << "Birch Shore is still to be found";
    EXPECT_FALSE(ferra->CanTalk());
  }
  // A save from a player who found Birch Shore and cleared its camp in an earlier run.
  test::TestWorld tw;
  // Written before Boot, so the land already counts as won while the world loads.
  tw.store().SetInt("Land 1", 1);
  ASSERT_TRUE(e2e::Boot(tw));
  QuestNPC* ferra = Named<QuestNPC>(tw, "Ferra");
  tw.Advance(0.6f);
  EXPECT_EQ(ferra->transform().localScale(), engine::Vector3(1.0f));
  EXPECT_TRUE(ferra->CanTalk());
  EXPECT_TRUE(tw.store().HasKey("Ferra")) << "revealed for good";
  EXPECT_EQ(ferra->Taker()->steps.at(0).needs.at(0).amount, 15);
}

TEST(People, TheLumberMillBuiltInAnEarlierRunHasWorkedWhileTheGameWasClosed) {
  test::TestWorld tw;
  // Built (its site's one step done), 10 logs stored, closed for 90 minutes at 2 a minute.
  tw.store().SetInt("lumbermill-site", 1);
  tw.store().SetInt("materialtakerlumbermill-site", 1);
  tw.store().SetInt("Idler Amount lumbermill", 10);
  // The time is taken from the test world's own clock, so the gap is 90 minutes whatever the real
  // date. At 2 a minute that makes 180, and with the 10 stored 190, well over the 100 the mill
  // holds.
  tw.store().SetString("Idler Last Gen Time lumbermill",
                       SaveManager::DateTimeToText(tw.clock().Now().AddSecondsExact(-90 * 60.0)));
  ASSERT_TRUE(e2e::Boot(tw));
  auto* mill = Named<IdlerBuilding>(tw, "Lumber Mill");
  ASSERT_NE(mill, nullptr);
  EXPECT_TRUE(mill->sceneObject().activeInHierarchy());
  EXPECT_EQ(mill->currentAmount, 100) << "full, and no more";
  EXPECT_EQ(mill->tmp->text, "100/100");
  EXPECT_TRUE(mill->materialTaker->sceneObject().activeInHierarchy()) << "ready to be collected";
}

TEST(People, FerraComesOutOnceBirchShoresCampHasFallen) {
  test::TempStoreFile file("people-ferra");
  {
    test::TestWorld tw(Options(file));
    ASSERT_TRUE(e2e::Boot(tw));
    QuestNPC* ferra = Named<QuestNPC>(tw, "Ferra");
    ASSERT_NE(ferra, nullptr);
    LevelManager::instance->DiscoverLand(1);
    tw.Advance(1.5f);  // the land rises and its camp appears
    // Gathered only after the wait, since the camp's enemies appear with the land. Being alive and
    // within 20 units of the camp's centre keeps enemies from elsewhere out of the list.
    std::vector<Enemy*> camp;
    for (Enemy* e : tw->FindAll<Enemy>())
      if (e->alive && glm::length(e->transform().position() - engine::Vector3(0, 0, -76)) < 20.0f) camp.push_back(e);
    ASSERT_FALSE(camp.empty());
    // Strikes down all but the last, each with a blow far beyond any health. With a single enemy
    // the loop does nothing and the check below still holds.
    for (size_t i = 0; i + 1 < camp.size(); ++i) camp[i]->RecieveHit(1e6f, engine::Vector3(0, 0, 1), 0.0f);
    tw.Advance(1.0f);
    EXPECT_EQ(ferra->transform().localScale(), engine::Vector3(0.0f)) << "one of them still stands";
    camp.back()->RecieveHit(1e6f, engine::Vector3(0, 0, 1), 0.0f);
    tw.Advance(1.0f);
    EXPECT_EQ(ferra->transform().localScale(), engine::Vector3(1.0f));
    EXPECT_TRUE(ferra->CanTalk());
    // Writes the store out before this world ends, so that the next one finds her reveal in the
    // file.
    tw->store().Flush();
  }
  test::TestWorld tw(Options(file));
  ASSERT_TRUE(e2e::Boot(tw));
  tw.Advance(0.6f);
  EXPECT_TRUE(Named<QuestNPC>(tw, "Ferra")->CanTalk()) << "still there after a restart";
}
