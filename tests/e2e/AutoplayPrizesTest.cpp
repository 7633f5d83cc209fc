// The autoplay bot on the shipped world, from a new save: it opens the chests it can walk to as
// they come free, and after clearing the camps it owns a spell and a relic; a second run with the
// same seed plays out the same, and a restart over the save shows the relic on its pedestal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "core/LevelManager.h"
#include "engine/ui/Text.h"
#include "player/MagicManager.h"
#include "ShippedWorld.h"
#include "support/TempStoreFile.h"
#include "world/Relic.h"
#include "world/RelicManager.h"

namespace {

// Long enough for the bot to build up, clear the camps at five minutes and open the chests
// behind them.
constexpr float kSeconds = 420.0f;
constexpr uint64_t kSeed = 7;

test::TestWorldOptions Options(const test::TempStoreFile& file) {
  test::TestWorldOptions o = test::TestWorldOptions::WithStore(file.Open());
  o.seed = kSeed;
  return o;
}

std::vector<std::string> Play(test::TestWorld& tw) {
  std::vector<std::string> lines;
  app::Autoplay bot(tw.world(), [&](const std::string& line) { lines.push_back(line); });
  const int frames = static_cast<int>(kSeconds * 60.0f);
  for (int f = 0; f < frames; ++f) {
    tw.Step();
    bot.Tick();
  }
  tw->store().Flush();
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

int SpellsOwned() {
  const MagicManager& m = *MagicManager::Instance();
  return m.bubbleShield.unlocked + m.resourceLooting.unlocked + m.autoParry.unlocked + m.spinningSword.unlocked +
         m.blizzard.unlocked;
}

// The relics standing on their pedestals, by name.
std::vector<std::string> RelicsShown() {
  std::vector<std::string> shown;
  for (const auto& sanctuary : LevelManager::instance->relicManager->sanctuaries)
    for (const auto& place : sanctuary.relics)
      if (place.sanctuaryObj->activeSelf()) shown.push_back(place.relic->relicName);
  return shown;
}

}  // namespace

TEST(AutoplayPrizes, TheBotWinsASpellAndARelicFromChestsReproduciblyAndTheRelicStandsOnItsPedestalAfterARestart) {
  test::TempStoreFile file("autoplay-prizes");
  std::vector<std::string> won;
  std::vector<std::string> transcript;
  {
    test::TestWorld tw(Options(file));
    ASSERT_TRUE(e2e::Boot(tw));
    transcript = Play(tw);
    EXPECT_GE(SpellsOwned(), 1) << Joined(transcript);
    won = RelicsShown();
    ASSERT_FALSE(won.empty()) << Joined(transcript);
    for (const std::string& relic : won)
      EXPECT_NE(Joined(transcript).find("won the relic " + relic), std::string::npos) << "the bot notes its prizes";
  }
  {
    test::TempStoreFile second("autoplay-prizes-again");
    test::TestWorld tw(Options(second));
    ASSERT_TRUE(e2e::Boot(tw));
    EXPECT_EQ(Joined(Play(tw)), Joined(transcript)) << "the same seed plays the same game";
  }
  test::TestWorld again(Options(file));
  ASSERT_TRUE(e2e::Boot(again));
  EXPECT_EQ(RelicsShown(), won);
  EXPECT_GE(SpellsOwned(), 1);
  const auto& sanctuary = LevelManager::instance->relicManager->sanctuaries.at(0);
  EXPECT_EQ(sanctuary.relicCount->text, std::to_string(won.size()) + "/" + std::to_string(sanctuary.relics.size()));
}
