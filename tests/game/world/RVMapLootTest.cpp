// Rewarded loot piles: the offer shows only while a rewarded video is ready; walking into the
// pile plays one, and a watched video streams the material in as thirty fly-ins before the pile
// rests for 15 to 59 s. A video that fails or is closed early gives nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/MaterialParticle.h"
#include "buildings/ParticleFeelManager.h"
#include "core/MaterialManager.h"
#include "engine/physics/RigidBody.h"
#include "engine/sdk/ServiceSystem.h"
#include "engine/ui/Text.h"
#include "core/RenderingMode.h"
#include "player/LifeManager.h"
#include "services/AdsManager.h"
#include "support/TestWorld.h"
#include "world/RVMapLoot.h"
#include "world/RVMapLootFeel.h"

namespace {

constexpr Vector3 kAway{0.0f, 0.0f, -20.0f};
constexpr Vector3 kPile{10.0f, 0.0f, 0.0f};

// The hub (inventory, fly-in pool of 40, adverts), the services with both units, the hero and
// one pile away from the hero's spawn point: its walk-in area is a one-step taker with nothing to pay whose
// completion starts the video.
std::string LootScene(const std::string& lootFields) {
  return R"({"objects": [
    {"id": "hub", "name": "LevelManager", "components": [
       {"type": "SaveManager"}, {"type": "MaterialManager"},
       {"type": "LevelManager", "saveManager": {"ref": "hub"}},
       {"type": "ParticleFeelManager", "jumpParticleTemplate": {"ref": "piece"}, "jumpParticleCount": 40},
       {"type": "AdsManager"}]},
    {"id": "services", "name": "SDKManager", "components": [{"type": "SDKManager",
      "ads": [{"name": "Interstitial", "ID_Android": "unit-inter", "type": "Interstitial"},
              {"name": "Rewarded", "ID_Android": "unit-reward", "type": "Rewarded"}]}]},
    {"id": "piece", "name": "Piece", "active": false, "components": [
       {"type": "MeshRenderer"}, {"type": "MaterialParticle", "meshFilter": {"ref": "piece"}}]},
    {"id": "hero", "name": "Hero", "tag": "Player", "position": [0, 0, -20], "components": [
       {"type": "RigidBody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.5},
       {"type": "MovementController"}, {"type": "LifeManager"}]},
    {"id": "loot", "name": "Loot Pile", "position": [10, 0, 0], "components": [
       {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
       {"type": "MaterialTaker", "id": "AD", "showInterstitial": false, "usingInfo": false,
        "steps": [{"levelNeeded": 0, "needs": []}], "area": {"ref": "marker"},
        "NeedsCompleted": [{"target": {"ref": "loot"}, "component": "RVMapLoot", "method": ")" +
         std::string(lootFields.find("\"hp\": true") != std::string::npos ? "WatchAdAttribute" : "WatchAd") + R"("}]},
       {"type": "RVMapLoot", "material": "GameMaterial/Wood", "mesh": {"ref": "pile"}, "textMesh": {"ref": "amount"},
        "pivot": {"ref": "pivot"}, "materialTaker": {"ref": "loot"})" +
         (lootFields.empty() ? "" : ", " + lootFields) + R"(}],
     "children": [
       {"id": "marker", "name": "Marker"},
       {"id": "pivot", "name": "Offer", "components": [{"type": "RVMapLootFeel"}], "children": [
         {"id": "pile", "name": "Pile", "components": [{"type": "MeshRenderer"}]},
         {"id": "amount", "name": "Amount", "rect": {"sizeDelta": [2, 1]}, "components": [
            {"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "Text", "fontSize": 1}]}]}]}]})";
}

struct LootWorld {
  test::TestWorld tw;
  engine::ServiceSystem& services = tw->GetSystem<engine::ServiceSystem>();
  RVMapLoot* loot = nullptr;
  std::vector<bool> wasFlying;
  int flyIns = 0;
  float rewardedAt = -1.0f;  // when the last reward began
  int rewards = 0;

  explicit LootWorld(const std::string& fields = R"("amount": 25)") {
    services.hub().timing().autoCloseAfter.reset();  // the player closes the video 
    tw.LoadScene(LootScene(fields));
    loot = tw->FindFirst<RVMapLoot>(true);
    tw.Step();
  }
  bool Offered() { return tw->Find("Offer", true)->activeSelf(); }
  engine::RigidBody& Hero() { return *tw->Find("Hero")->GetComponent<engine::RigidBody>(); }
  int Wood() { return MaterialManager::instance->GetInventory().AmountOf("Wood"); }
  int Lines(const std::string& text) {
    int n = 0;
    for (const auto& e : tw.log().entries()) n += e.message == text ? 1 : 0;
    return n;
  }
  // Runs frame by frame, counting the pieces that start flying.
  void Play(float seconds) {
    const float end = engine::Time::time + seconds;
    while (engine::Time::time < end) {
      tw.Step();
      const auto& pool = ParticleFeelManager::instance->pool();
      wasFlying.resize(pool.size(), false);
      for (size_t i = 0; i < pool.size(); ++i) {
        const bool flying = pool[i]->playing;
        if (flying && !wasFlying[i]) ++flyIns;
        wasFlying[i] = flying;
      }
      if (const int n = Lines("Entro en ReceiveReward"); n > rewards) {
        rewards = n;
        rewardedAt = engine::Time::time;
      }
    }
  }
  // Waits until the pile is offered (its check runs every 5 s).
  void UntilOffered() {
    for (int i = 0; i < 600 && !Offered(); ++i) Play(0.02f);
    ASSERT_TRUE(Offered());
  }
  // The hero walks into the pile and out again; the video comes up.
  void WalkIn() {
    Hero().setPosition(kPile);
    Play(1.0f);
    Hero().setPosition(kAway);
    Play(0.1f);
  }
  // The player closes the video after `seconds`, or watches it to its end (< 0).
  void Watch(float seconds) {
    const float advert = services.hub().timing().advertSeconds;
    Play(seconds < 0.0f ? advert + 0.1f : seconds);
    services.ads().CloseAdvert();
    Play(0.1f);
  }
};

}  // namespace

TEST(RVMapLoot, ShowsOnlyWhileARewardedVideoIsReadyAndOffered) {
  LootWorld w;
  w.services.ads().FailNextLoads(1000);  // no fill for a long while
  w.Play(12.0f);
  EXPECT_FALSE(w.Offered()) << "no video ready";
  EXPECT_EQ(w.tw->Find("Amount", true)->GetComponent<engine::Text>()->text, "25");

  w.services.ads().FailNextLoads(0);
  w.UntilOffered();
  // It pops in: from nothing to full size within the pop time.
  Transform& offer = w.tw->Find("Offer")->transform();
  EXPECT_LT(offer.localScale().x, 1.0f);
  w.Play(RVMapLootFeel::kPopTime + 0.1f);
  EXPECT_NEAR(offer.localScale().x, 1.0f, 1e-3f);

  AdsManager::instance->noVideoRewards = true;
  w.tw->Find("Marker", true)->SetActive(false);
  w.Play(RVMapLoot::kCheckInterval + 0.5f);
  EXPECT_FALSE(w.Offered()) << "rewarded videos switched off";
  EXPECT_TRUE(w.tw->Find("Marker", true)->activeSelf()) << "the walk-in area is re-armed all the same";
}

struct RewardCase {
  const char* name;
  int amount;
  float watchSeconds;  // < 0: to the end
  bool failDisplay;
  int wood;
  int flyIns;
};

class RVMapLootRewardTest : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RVMapLootRewardTest, PaysAWatchedVideoInThirtyFlyInsAndNothingOtherwise) {
  const RewardCase& c = GetParam();
  LootWorld w("\"amount\": " + std::to_string(c.amount));
  w.UntilOffered();
  if (c.failDisplay) w.services.ads().FailNextShows(1);
  w.WalkIn();
  EXPECT_FALSE(w.Offered()) << "hidden while the video plays";
  EXPECT_EQ(w.services.hub().calls().Count("ads", "Show"), 1);
  w.Watch(c.watchSeconds);
  w.Play(RVMapLoot::kRewardDelay + 1.5f);
  EXPECT_EQ(w.Wood(), c.wood);
  EXPECT_EQ(w.flyIns, c.flyIns);
  EXPECT_EQ(w.Lines("Entro"), c.flyIns > 0 ? 10 : 0);
  EXPECT_EQ(w.Lines("Entro en Hidden"), c.failDisplay ? 0 : 1);
  if (c.flyIns == 0) {
    // Back at the next check, the interstitials held back by the attempt.
    EXPECT_FALSE(AdsManager::instance->canShowNow());
    w.UntilOffered();
  }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RVMapLootRewardTest,
                         ::testing::Values(RewardCase{"Watched", 25, -1.0f, false, 20, 30},
                                           RewardCase{"WatchedTooLittleToPay", 9, -1.0f, false, 0, 30},
                                           RewardCase{"ClosedEarly", 25, 2.0f, false, 0, 0},
                                           RewardCase{"FailedToDisplay", 25, -1.0f, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RVMapLoot, AfterItsRewardThePileRestsFifteenToFiftyNineSecondsEvenWithAVideoReady) {
  LootWorld w;
  w.UntilOffered();
  w.WalkIn();
  w.Watch(-1.0f);
  ASSERT_EQ(w.rewards, 1);
  const float paidAt = w.rewardedAt;
  w.Play(paidAt + RVMapLoot::kRewardDelay + 0.9f + RVMapLoot::kRestMin - 0.1f - engine::Time::time);
  EXPECT_FALSE(w.loot->canAppearNow());
  EXPECT_FALSE(w.Offered()) << "resting";
  float backAt = 0.0f;
  while (engine::Time::time < paidAt + 2.0f + RVMapLoot::kRestMaxExclusive && backAt == 0.0f) {
    w.Play(0.25f);
    if (w.loot->canAppearNow()) backAt = engine::Time::time;
  }
  ASSERT_GT(backAt, 0.0f) << "never came back";
  EXPECT_GE(backAt - paidAt, RVMapLoot::kRewardDelay + 0.9f + RVMapLoot::kRestMin);
  w.UntilOffered();
  // And it pays again.
  w.WalkIn();
  w.Watch(-1.0f);
  w.Play(RVMapLoot::kRewardDelay + 1.5f);
  EXPECT_EQ(w.Wood(), 40);
}

TEST(RVMapLoot, TheHealingFormWaitsForItsEventThenHealsTheHeroFully) {
  LootWorld w(R"("hp": true)");
  w.Play(12.0f);
  EXPECT_FALSE(w.Offered()) << "disabled until an event allows it";
  w.loot->CanAppear(true);
  w.UntilOffered();
  LifeManager& life = *LifeManager::Instance();
  life.renderingMode = RenderingMode::Dungeons;  // no regeneration: only the reward heals
  life.hp = life.MaxHP() * 0.5f;
  ASSERT_LT(life.GetCurrentHP(), life.MaxHP());
  w.WalkIn();
  w.Watch(-1.0f);
  w.Play(RVMapLoot::kRewardDelay + 0.5f);
  EXPECT_FLOAT_EQ(life.GetCurrentHP(), life.MaxHP());
  EXPECT_EQ(w.Wood(), 0);
  EXPECT_TRUE(w.loot->canAppearNow()) << "healing does not rest the pile";
}
