// Rewarded loot in the shipped world: a pile at every land's kept spot, the advert gate told by
// the first camp whether the player is new, and the bot walking onto the first island's wood pile
// to watch the rewarded video it offers, paid in full.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Autoplay.h"
#include "core/MaterialManager.h"
#include "engine/physics/RigidBody.h"
#include "player/LifeManager.h"
#include "player/MovementController.h"
#include "engine/sdk/ServiceSystem.h"
#include "services/AdsManager.h"
#include "ShippedWorld.h"
#include "support/TestWorld.h"
#include "world/Land.h"
#include "world/LandDynamic.h"
#include "world/RVMapLoot.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Matches a substring of a single line, so a caller can pass just the start of a message, but text
// that spans two lines is not found.
bool Has(const std::vector<std::string>& lines, const std::string& what) {
  for (const auto& l : lines)
    if (l.find(what) != std::string::npos) return true;
  return false;
}

// Gives the first pile whose scene object has exactly this name, or null when there is none, so
// callers assert on the result before using it.
RVMapLoot* Pile(test::TestWorld& tw, const std::string& name) {
  for (RVMapLoot* p : tw->FindAll<RVMapLoot>(true))
    if (p->sceneObject().name() == name) return p;
  return nullptr;
}

}  // namespace

TEST(MapLoot, EveryLandBeyondTheFirstHoldsAPileAtItsKeptSpotAndTheFirstCampTellsANewPlayer) {
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  for (Land* land : tw->FindAll<Land>(true)) {
    if (land->landID == 0) continue;
    SCOPED_TRACE(land->sceneObject().name());
    ASSERT_TRUE(land->pivot);
    // Without this flag a land with no pile would pass, since the checks inside the loop would not
    // run for it.
    bool found = false;
    for (RVMapLoot* pile : tw->FindAll<RVMapLoot>(true)) {
      // A pile counts as the land's own only when it is a direct child of the land's pivot. Its
      // local position is then measured from that pivot, so one expected value serves for each
      // land.
      if (pile->transform().parent() != land->pivot.get()) continue;
      found = true;
      EXPECT_EQ(pile->transform().localPosition(), Vector3(-10.0f, 0.0f, 10.0f));
      EXPECT_TRUE(pile->hp || (pile->material && pile->amount >= 10)) << "a pile that pays something";
    }
    EXPECT_TRUE(found);
  }
  ASSERT_TRUE(AdsManager::instance->mainLand);
  EXPECT_EQ(AdsManager::instance->mainLand->landID, 1);
  EXPECT_FALSE(AdsManager::instance->mainLand->IsUnlocked()) << "a new save: the first interstitial may come at once";
}

TEST(MapLoot, TheBotWatchesARewardedVideoAtTheWoodPileAndIsPaidItsAmount) {
  test::TestWorldOptions options;
  options.seed = 3;
  test::TestWorld tw(std::move(options));
  ASSERT_TRUE(e2e::Boot(tw));
  engine::ServiceSystem& services = tw->GetSystem<engine::ServiceSystem>();
  std::vector<std::string> lines;
  app::Autoplay bot(tw.world(), [&](const std::string& line) { lines.push_back(line); });
  // Gives up after 3600 steps, and the expectations below then fail with the bot's lines printed.
  // "watching a rewarded video" does not contain the awaited "watched", so the loop runs on past
  // the start of the video until the bot reports its end.
  for (int f = 0; f < 60 * 60 && !Has(lines, "watched a rewarded video"); ++f) {
    tw.Step();
    bot.Tick();
  }
  EXPECT_TRUE(Has(lines, "watching a rewarded video at Wood Loot")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "watched a rewarded video at Wood Loot: +50 Wood")) << Joined(lines);
  // One rewarded video; interstitials (after a quest is given, say) are not this pile's.
  int rewardedShows = 0;
  for (const auto& call : services.hub().calls().Of("ads"))
    rewardedShows += call.call == "Show" && call.args.find("placement=Material Reward") != std::string::npos;
  EXPECT_EQ(rewardedShows, 1);
  RVMapLoot* pile = Pile(tw, "Wood Loot");
  ASSERT_NE(pile, nullptr);
  EXPECT_FALSE(pile->canAppearNow()) << "resting after its reward";
  EXPECT_FALSE(pile->pivot->activeSelf());
}

TEST(MapLoot, TheHealPileShowsOnceTheHeroHasComeNearAndAWatchedVideoHealsHimFully) {
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  RVMapLoot* heal = Pile(tw, "Heal Loot");
  ASSERT_NE(heal, nullptr);
  auto& hero = *tw->FindFirst<MovementController>()->GetComponent<engine::RigidBody>();
  const Vector3 at = heal->transform().position();
  // Waits longer than one check interval, so the pile has had its chance to appear and staying
  // hidden means something.
  tw.Advance(RVMapLoot::kCheckInterval + 1.0f);
  EXPECT_FALSE(heal->pivot->activeSelf()) << "waits for the hero to come near";

  // Five units off is near enough to bring the pile up; the hero steps onto it only later, once
  // his health is lowered.
  hero.setPosition(at + Vector3(0.0f, 0.0f, 5.0f));
  tw.Advance(RVMapLoot::kCheckInterval + 0.5f);
  ASSERT_TRUE(heal->pivot->activeSelf());
  LifeManager& life = *LifeManager::Instance();
  life.renderingMode = RenderingMode::Dungeons;  // no regeneration: only the video heals
  // Starts at 30 percent, since a hero already at full health would pass the last check without
  // any healing.
  life.hp = life.MaxHP() * 0.3f;
  hero.setPosition(at);
  tw.Advance(1.0f);
  EXPECT_TRUE(tw->GetSystem<engine::ServiceSystem>().ads().Showing().has_value());
  // The hero is off the pile again while the video plays, so the healing has to reach him without
  // his standing there.
  hero.setPosition(at + Vector3(0.0f, 0.0f, 5.0f));
  // Covers the advert's own length, then the delay before the reward, with half a second to spare.
  tw.Advance(tw->GetSystem<engine::ServiceSystem>().hub().timing().advertSeconds + RVMapLoot::kRewardDelay + 0.5f);
  EXPECT_FLOAT_EQ(life.GetCurrentHP(), life.MaxHP());
}
