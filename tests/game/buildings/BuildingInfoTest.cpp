// The station panel: rows and background follow the step, met needs close up, the level text,
// the reward column's fill and index, and the springy open.
#include <gtest/gtest.h>

#include "TakerFixtures.h"

namespace taker_test {
namespace {

// The name and the taker id are both "hut", so the tests reach scene objects as "hut-panel-..."
// and saved values under keys that begin with "hut-panel". With the default of 0 slots a station
// has no reward column to fill.
Station Panelled(std::vector<StepDef> steps, bool showReward, int slots = 0) {
  Station s;
  s.name = "hut";
  s.takerId = "hut";
  s.steps = std::move(steps);
  s.showReward = showReward;
  s.rewardSlots = slots;
  return s;
}

TEST(BuildingInfoTest, RowsAndBackgroundFollowTheNeedsAndAMetNeedClosesUp) {
  Game g({Panelled({{0, {{"Wood", 50}, {"Stone", 5}, {"Iron", 8}}}}, false)});
  g.Give("Wood", 12);
  g.Give("Stone", 5);
  BuildingInfo& panel = g.panel("hut");
  EXPECT_EQ(g.object("hut-panel-pivot").transform().localScale(), Vector3(0.0f));
  g.Enter("hut");
  // The base height of 1.75 already covers one row and a further row adds 0.725, so three needs
  // give 1.75 + 2 * 0.725 = 3.2.
  EXPECT_NEAR(panel.newSize.y, 1.75f + 2 * 0.725f, 1e-5f);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(g.object("hut-panel-row" + std::to_string(i)).activeSelf()) << i;
  EXPECT_FALSE(g.object("hut-panel-row3").activeSelf());
  const float rowBelow = g.object("hut-panel-row2").transform().localPosition().y;
  // Rows sit 0.6 apart, which puts the third at 2 * -0.6 = -1.2. The value is kept because the
  // slide is measured against it below.
  EXPECT_NEAR(rowBelow, -1.2f, 1e-5f);
  g.tw.Advance(0.5f);
  EXPECT_NEAR(g.object("hut-panel-pivot").transform().localScale().x, 1.0f, 1e-4f) << "opened by the info trigger";
  g.tw.Advance(1.5f);
  EXPECT_EQ(g.rowText("hut", 0), "12/50");
  EXPECT_EQ(g.rowText("hut", 2), "0/8");
  // Stone is met: its row goes, the background loses a row and the row below slides up.
  EXPECT_FALSE(g.object("hut-panel-row1").activeSelf());
  // Two open rows remain, so the height is 1.75 + 0.725 = 2.475. newSize is the target and
  // BackgroundSize() the size on screen, which needs time to reach it, hence the looser tolerance
  // on the next check.
  EXPECT_NEAR(panel.newSize.y, 1.75f + 0.725f, 1e-5f);
  EXPECT_NEAR(panel.BackgroundSize().y, panel.newSize.y, 1e-3f);
  EXPECT_NEAR(g.object("hut-panel-row2").transform().localPosition().y, rowBelow + 0.6f, 1e-4f);
  EXPECT_EQ(panel.amountNeeded[1], BuildingInfo::kRowDone);
  g.Leave();
  g.tw.Advance(0.5f);
  EXPECT_NEAR(g.object("hut-panel-pivot").transform().localScale().x, 0.0f, 1e-4f);
}

// However often what carries the panel turns, it turns back to face the camera.
TEST(BuildingInfoTest, ThePanelFacesTheCameraAfterEveryTurnOfItsStation) {
  Game g({Panelled({{0, {{"Wood", 5}}}}, false)});
  const Transform& panel = g.panel("hut").transform();
  g.tw.Advance(0.1f);
  const Quaternion facing = panel.rotation();
  // The repeated 200 sets a turn the station already has. A panel that added a correction per
  // call, instead of holding its world rotation, would drift there.
  for (float yaw : {90.0f, 200.0f, 200.0f, 15.0f}) {
    g.object("hut-taker").transform().setEulerAngles(Vector3(0.0f, yaw, 0.0f));
    g.tw.Advance(0.05f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped before comparing with 1.
    EXPECT_GT(std::abs(glm::dot(panel.rotation(), facing)), 0.99999f) << yaw;
  }
}

TEST(BuildingInfoTest, LevelTextShowsOnlyBelowTheLevelAsked) {
  Game g({Panelled({{0, {{"Wood", 5}}}}, false)});
  BuildingInfo& panel = g.panel("hut");
  g.SetLevel(4);
  struct Case {
    int asked;
    bool shown;
  };
  // The hero is at level 4. Zero and below ask for nothing, 3 and 4 are already reached, and 5 is
  // the first level he lacks. The case of 5 has to stay last, because the text check after the
  // loop reads what it left behind.
  for (const Case& c : {Case{0, false}, Case{-1, false}, Case{4, false}, Case{3, false}, Case{5, true}}) {
    panel.SetLevelNeeded(c.asked);
    EXPECT_EQ(g.object("hut-panel-level").activeSelf(), c.shown) << c.asked;
  }
  EXPECT_EQ(g.object("hut-panel-level-text").GetComponent<engine::Text>()->text, "Lv. 5");
}

TEST(BuildingInfoTest, TheRewardFillIsSavedAndAStoredZeroRestoresAsATenThousandth) {
  const std::vector<StepDef> steps = {{0, {{"Wood", 10}}}, {0, {{"Wood", 10}}}};
  {
    Game g({Panelled(steps, true, 2)});
    g.Give("Wood", 5);
    g.Enter("hut");
    g.tw.Advance(1.0f);
    // Half of the step's 10 wood is in, and a full mask has a height of 0.144, so both the saved
    // value and the mask stand at 0.5 * 0.144 = 0.072.
    EXPECT_NEAR(g.tw.store().GetFloat("hut-panelpercent"), 0.5f * 0.144f, 1e-5f);
    EXPECT_NEAR(g.object("hut-panel-reward0-mask").transform().localScale().y, 0.5f * 0.144f, 1e-5f);
  }
  struct Case {
    float stored;
    float restored;
  };
  for (const Case& c : {Case{0.0f, 0.0001f}, Case{0.1f, 0.1f}}) {
    auto store = engine::KeyValueStore::InMemory();
    // The index and the fill have to be in the store before the Game is built, since the panel is
    // checked straight after construction. Index 1 means the first reward was already earned, so
    // its object is hidden and the second has the big scale.
    store->SetInt("hut-panel", 1);
    store->SetFloat("hut-panelpercent", c.stored);
    Game g({Panelled(steps, true, 2)}, std::move(store));
    BuildingInfo& panel = g.panel("hut");
    EXPECT_EQ(panel.currentReward, 1);
    EXPECT_FALSE(g.object("hut-panel-reward0").activeSelf());
    EXPECT_EQ(g.object("hut-panel-reward1").transform().localScale(), panel.rwBigScale);
    // The tolerance is far below 0.0001, so a mask restored at exactly zero would fail.
    EXPECT_NEAR(g.object("hut-panel-reward1-mask").transform().localScale().y, c.restored, 1e-7f) << c.stored;
  }
}

TEST(BuildingInfoTest, CompletedShowsTheBannerAndMovesTheRewardOnlyWhenRewardsAreShown) {
  for (bool showReward : {true, false}) {
    SCOPED_TRACE(showReward);
    Game g({Panelled({{0, {{"Wood", 5}}}, {0, {{"Wood", 5}}}}, showReward, 2)});
    BuildingInfo& panel = g.panel("hut");
    panel.Completed();
    g.tw.Advance(0.6f);
    EXPECT_NEAR(g.object("hut-panel-done").transform().localScale().x, 1.0f, 1e-4f);
    g.tw.Advance(3.0f);
    EXPECT_NEAR(g.object("hut-panel-done").transform().localScale().x, 0.0f, 1e-4f);
    // Without a reward column the index stays at 0 and its key is not written, so a later start
    // finds nothing to restore.
    EXPECT_EQ(panel.currentReward, showReward ? 1 : 0);
    EXPECT_EQ(g.tw.store().HasKey("hut-panel"), showReward);
  }
}

}  // namespace
}  // namespace taker_test
