// The feedback player: timing of a sequence, curve remapping, punches that come back, stop.
#include <gtest/gtest.h>

#include "engine/fx/FeedbackPlayer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Plays feedback sequences in a test world and checks the object they act on as time is advanced
// by hand. Two tests share a scene in which a scale, a wait and a delayed deactivation all act on
// one box; the punch test loads its own scene, where the player sits on the object it scales.
class FeedbackPlayerTest : public ::testing::Test {
 protected:
  // Call this before looking up the box, because the scene is loaded here.
  FeedbackPlayer& Player() {
    tw.LoadScene(R"({"objects": [
      {"id": "box", "name": "Box"},
      {"id": "fx", "name": "Fx", "components": [{"type": "FeedbackPlayer", "feedbacks": [
        {"kind": "Scale", "target": {"ref": "box"}, "duration": 0.5, "remapZero": [0, 0, 0], "remapOne": [2, 2, 2]},
        {"kind": "Wait", "duration": 0.5},
        {"kind": "SetActive", "target": {"ref": "box"}, "setActive": false, "delay": 0.25}]}]}]})");
    return *tw->Find("Fx")->GetComponent<FeedbackPlayer>();
  }
  test::TestWorld tw;
};

TEST_F(FeedbackPlayerTest, SequenceRunsOnItsTimelineAndEnds) {
  FeedbackPlayer& fx = Player();
  SceneObject& box = *tw->Find("Box");
  // The scale and the wait both start at 0; the deactivation follows the 0.5 wait plus its own
  // 0.25 delay.
  EXPECT_FLOAT_EQ(fx.TotalDuration(), 0.75f);
  fx.PlayFeedbacks();
  EXPECT_TRUE(fx.isPlaying());
  tw.Advance(0.25f);
  EXPECT_NEAR(box.transform().localScale().x, 1.0f, 0.05f);  // halfway along a linear 0 → 2
  // Now at 0.55: past the scale's end at 0.5, short of the deactivation at 0.75.
  tw.Advance(0.3f);
  EXPECT_FLOAT_EQ(box.transform().localScale().x, 2.0f);
  EXPECT_TRUE(box.activeSelf());
  tw.Advance(0.25f);
  EXPECT_FALSE(box.activeSelf());  // after the wait and its own delay
  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(FeedbackPlayerTest, StopLeavesTheRestUnplayed) {
  FeedbackPlayer& fx = Player();
  fx.PlayFeedbacks();
  tw.Advance(0.2f);
  fx.StopFeedbacks();
  EXPECT_FALSE(fx.isPlaying());
  // Runs to 1.2, well past 0.75, when the box would have been switched off.
  tw.Advance(1.0f);
  EXPECT_TRUE(tw->Find("Box")->activeSelf());
}

TEST_F(FeedbackPlayerTest, PunchComesBackToTheStartingScale) {
  tw.LoadScene(R"({"objects": [{"id": "p", "name": "P", "scale": [1, 1, 1], "components": [
    {"type": "FeedbackPlayer", "feedbacks": [{"kind": "PunchScale", "duration": 0.3, "amount": [0.5, 0.5, 0.5]}]}]}]})");
  SceneObject& p = *tw->Find("P");
  auto& fx = *p.GetComponent<FeedbackPlayer>();
  fx.PlayFeedbacks();
  float peak = 1.0f;
  for (int i = 0; i < 20; ++i) {
    tw.Step();
    // Sampled every step, since the final scale alone cannot show that a punch happened.
    peak = std::max(peak, p.transform().localScale().x);
  }
  EXPECT_GT(peak, 1.1f);
  EXPECT_FLOAT_EQ(p.transform().localScale().x, 1.0f);
  // Playing again restarts from the same pose, not from wherever the last punch left it.
  fx.PlayFeedbacks();
  // No time passes between the two calls, so this one interrupts a punch that has just begun.
  fx.PlayFeedbacks();
  tw.Advance(0.5f);
  EXPECT_FLOAT_EQ(p.transform().localScale().x, 1.0f);
}

}  // namespace
