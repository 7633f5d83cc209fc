// Idle generators: production up to capacity while playing and while closed, the store poured
// out to the hero in batches, one a frame, and a wall clock that cannot be trusted.
#include <gtest/gtest.h>

#include <string>

#include "buildings/IdlerBuilding.h"
#include "buildings/MaterialTaker.h"
#include "core/MaterialManager.h"
#include "core/SaveManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

// The taker starts inactive and its single step needs no materials, so it can complete with an
// empty inventory. Its NeedsCompleted event calls ObtainReward on the generator, which is how
// walking in collects the store.
std::string GeneratorScene(float perMinute, int capacity) {
  return R"({"objects": [
    {"id": "hub", "name": "LevelManager", "components": [
       {"type": "SaveManager"}, {"type": "MaterialManager"}, {"type": "LevelManager", "saveManager": {"ref": "hub"}}]},
    {"id": "gen", "name": "Generator", "components": [
       {"type": "IdlerBuilding", "id": "mill", "unlocked": true, "material": "GameMaterial/Wood",
        "genPerMinute": )" + std::to_string(perMinute) + R"(, "storageCapacity": )" + std::to_string(capacity) + R"(,
        "tmp": {"ref": "count"}, "barFill": {"ref": "fill"}, "materialTaker": {"ref": "taker"}}],
     "children": [
       {"id": "panel", "name": "Panel", "rect": {}, "components": [{"type": "Canvas", "renderMode": "WorldSpace"}],
        "children": [{"id": "count", "name": "Count", "rect": {}, "components": [{"type": "Text"}]},
                     {"id": "fill", "name": "Fill", "rect": {}, "components": [{"type": "Image", "imageType": "Filled"}]}]},
       {"id": "taker", "name": "Taker", "active": false, "components": [
          {"type": "MaterialTaker", "id": "AD", "usingInfo": false, "steps": [{"levelNeeded": 0, "needs": []}],
           "NeedsCompleted": [{"target": {"ref": "gen"}, "component": "IdlerBuilding", "method": "ObtainReward"}]}]}]}]})";
}

// Owns the world and keeps a plain pointer to the generator inside it, so the pointer is good for
// as long as the fixture lives.
struct Generator {
  test::TestWorld tw;
  IdlerBuilding* gen = nullptr;

  // `stored` and `minutesClosed` play an earlier run: its amount and last production time.
  Generator(float perMinute, int capacity, std::optional<int> stored = std::nullopt, double minutesClosed = 0) {
    // The earlier run is written before the scene loads, so the generator finds it as it would
    // after a real restart. Without a stored amount neither key exists. Negative minutes put the
    // last production time in the future, which plays a clock that was set back.
    if (stored) {
      tw.store().SetInt("Idler Amount mill", *stored);
      tw.store().SetString("Idler Last Gen Time mill",
                           SaveManager::DateTimeToText(tw.clock().Now().AddSecondsExact(-minutesClosed * 60.0)));
    }
    tw.LoadScene(GeneratorScene(perMinute, capacity));
    gen = tw->FindFirst<IdlerBuilding>(true);
    tw.Step();
  }
  int Wood() { return MaterialManager::instance->GetInventory().AmountOf("Wood"); }
  std::string Text() { return tw->Find("Count")->GetComponent<engine::Text>()->text; }
  // The second argument makes Find return inactive objects too; a closed taker is inactive and
  // would otherwise not be found.
  bool TakerOpen() { return tw->Find("Taker", true)->activeSelf(); }
};

}  // namespace

TEST(IdlerBuilding, ARestoredUnlockCreditsTheClosedTimeWithinZeroAndCapacity) {
  struct Case {
    const char* what;
    float perMinute;
    int capacity;
    std::optional<int> stored;
    double minutes;
    int expected;
  };
  // The first case makes 90 * 2 = 180 units, and 190 is cut to 100. A clock set back gives a
  // negative count, which is treated as 0 and leaves 40. A stored -30 is raised to 0 before the 2
  // new units are added, so the result is 2 and not -28.
  const Case cases[] = {
      {"10 stored, 90 minutes at 2 a minute, capacity 100", 2, 100, 10, 90, 100},
      {"3.9 minutes at 0.5 a minute adds the floor of 1.95", 0.5f, 100, 4, 3.9, 5},
      {"a clock set back an hour takes nothing away", 2, 100, 40, -60, 40},
      {"a clock a century ahead still only fills the store", 2, 100, 0, 60.0 * 24 * 365 * 100, 100},
      {"a stored amount below zero reads as empty", 2, 100, -30, 1, 2},
      {"a stored amount above the capacity is capped", 2, 100, 500, 0, 100},
      {"no last production time: no credit and the amount is ignored", 2, 100, std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Generator g(c.perMinute, c.capacity, c.stored, c.minutes);
    g.gen->Unlock(false);
    EXPECT_EQ(g.gen->currentAmount, c.expected);
    EXPECT_EQ(g.tw.store().GetInt("Idler Amount mill"), c.expected);
    // Moving the saved time up to now keeps a later unlock from crediting the same closed time
    // twice.
    EXPECT_EQ(g.tw.store().GetString("Idler Last Gen Time mill"), SaveManager::DateTimeToText(g.tw.clock().Now()))
        << "production is counted from now on";
  }
}

TEST(IdlerBuilding, NothingIsProducedBeforeAnUnlockAndTheFirstUnlockGivesFiftyCapped) {
  // At 60 a minute the five seconds below would yield five units if production ran without an
  // unlock.
  Generator g(60, 20);
  g.tw.Advance(5.0f);
  EXPECT_EQ(g.gen->currentAmount, 0) << "authored unlocked, but nothing called Unlock";
  EXPECT_FALSE(g.TakerOpen());
  // Passing true asks for the first-unlock gift of 50, which the capacity of 20 cuts down. The
  // taker opens because there is now something to collect.
  g.gen->Unlock(true);
  EXPECT_EQ(g.gen->currentAmount, 20);
  EXPECT_EQ(g.Text(), "20/20");
  EXPECT_TRUE(g.TakerOpen());
}

TEST(IdlerBuilding, WhilePlayingOneUnitComesEachCycleWithTheBarFillingTowardsIt) {
  // Two units a minute make a cycle of 30 seconds. A stored amount of 0 with no closed time means
  // there is nothing to credit at the unlock.
  Generator g(2, 100, 0, 0);
  g.gen->Unlock(false);
  g.gen->Unlock(false);  // a second unlock restarts the cycle rather than running two
  EXPECT_EQ(g.Text(), "0/100");
  EXPECT_FALSE(g.TakerOpen()) << "nothing stored, nothing to collect";
  auto* fill = g.tw->Find("Fill")->GetComponent<engine::Image>();
  g.tw.Advance(15.0f);
  EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.01f);
  // This ends just past 30 seconds. Two cycles running side by side would have produced 2 units by
  // now.
  g.tw.Advance(15.1f);
  EXPECT_EQ(g.gen->currentAmount, 1);
  EXPECT_EQ(g.Text(), "1/100");
  EXPECT_TRUE(g.TakerOpen());
  // The total is now 90.1 seconds, which is three full cycles.
  g.tw.Advance(60.0f);
  EXPECT_EQ(g.gen->currentAmount, 3);
}

TEST(IdlerBuilding, CollectingPaysTheStoreOutOneBatchAFrameAndEmptiesTheCounter) {
  // At 0.01 a minute one unit takes 100 minutes, so nothing new is produced while the payout is
  // measured.
  Generator g(0.01f, 100000, 750, 0);
  g.gen->Unlock(false);
  g.gen->ObtainReward();
  EXPECT_EQ(g.gen->currentAmount, 0);
  EXPECT_EQ(g.tw.store().GetInt("Idler Amount mill"), 0);
  EXPECT_EQ(g.Text(), "0/100000");
  EXPECT_FALSE(g.TakerOpen());
  // 100 three times, 10 forty-two times, then 1 thirty times; the first batch at once.
  std::vector<int> gains{g.Wood()};
  int last = g.Wood();
  // The run is longer than the 74 frames still needed, so wood paid beyond the store would show in
  // the final amount.
  for (int frame = 0; frame < 200; ++frame) {
    g.tw.Step();
    if (g.Wood() != last) gains.push_back(g.Wood() - last);
    last = g.Wood();
  }
  EXPECT_EQ(last, 750);
  ASSERT_EQ(gains.size(), 75u) << "one batch a frame";
  EXPECT_EQ(gains.front(), 100);
  EXPECT_EQ(gains[3], 10);
  EXPECT_EQ(gains[45], 1);
  EXPECT_EQ(gains.back(), 1);
}

TEST(IdlerBuilding, ALargeStoreIsPaidInBatchesOfAtMostTenThousand) {
  Generator g(0.01f, 1000000, 234567, 0);
  g.gen->Unlock(false);
  g.gen->ObtainReward();
  // The biggest batch starts from the one already paid by ObtainReward, and the frame limit ends
  // the loop if the payout stalls.
  int last = g.Wood(), frames = 0, biggest = last;
  while (g.Wood() < 234567 && frames < 1000) {
    g.tw.Step();
    ++frames;
    biggest = std::max(biggest, g.Wood() - last);
    last = g.Wood();
  }
  EXPECT_EQ(g.Wood(), 234567);
  EXPECT_EQ(biggest, 10000);
  g.tw.Step(5);
  EXPECT_EQ(g.Wood(), 234567) << "exactly the store, nothing more";
}

TEST(IdlerBuilding, WalkingIntoTheTakerCollectsThroughItsCompletion) {
  Generator g(0.01f, 100, 30, 0);
  g.gen->Unlock(false);
  ASSERT_TRUE(g.TakerOpen());
  MaterialTaker* taker = g.tw->FindFirst<MaterialTaker>(true);
  // This scene has no hero, so the entry is set by hand. The taker must already be open here,
  // because an inactive one would not run.
  taker->playerInside = true;  // as the hero's body entering its volume
  taker->startTime = -1.0f;
  // Leaves time for the empty step to complete and for the 30 units to arrive, which come one a
  // frame at this size.
  g.tw.Advance(1.5f);
  EXPECT_EQ(g.Wood(), 30);
  EXPECT_FALSE(g.TakerOpen());
}
