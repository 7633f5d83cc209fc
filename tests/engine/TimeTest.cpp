/*
 * Checks the frame clock: scaled and capped game time against real time, fixed steps that catch up
 * with game time, and the return to defaults. BeginFrame must come first, after which fixed steps
 * run in begin and end pairs as long as one is due. The values are static, so the fixture resets
 * them around each test.
 */
#include <gtest/gtest.h>

#include "engine/run/Time.h"

namespace engine {
namespace {

class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }
};

TEST_F(TimeTest, FrameScalesAndCapsGameTimeButNotRealTime) {
  Time::timeScale = 0.5f;
  Time::BeginFrame(0.1f);
  EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.1f);
  Time::BeginFrame(2.0f);  // a hitch
  // The 2 s frame is cut to 0.3333 s before scaling, which gives 0.16665 s of game time. Unscaled
  // time keeps the full 2 s.
  EXPECT_FLOAT_EQ(Time::deltaTime, 0.3333f * 0.5f);
  EXPECT_FLOAT_EQ(Time::time, 0.05f + 0.3333f * 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledTime, 2.1f);
  // The frame length is passed as a float, and 0.1f widened to double is not quite 0.1, hence the
  // cast.
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup, static_cast<double>(0.1f) + 2.0);
  EXPECT_EQ(Time::frameCount, 2);
}

TEST_F(TimeTest, FixedStepsCatchUpWithGameTime) {
  int steps = 0;
  for (int frame = 0; frame < 3; ++frame) {
    Time::BeginFrame(0.1f);
    while (Time::FixedStepDue()) {
      Time::BeginFixedStep();
      EXPECT_TRUE(Time::inFixedTimeStep);
      EXPECT_FLOAT_EQ(Time::deltaTime, 0.02f);
      ++steps;
      Time::EndFixedStep();
    }
    // Inside a fixed step deltaTime is the step length, and ending the step must bring back the
    // frame's own value.
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.1f);
  }
  // Three frames of 0.1 s make 0.3 s of game time, which is 15 steps of 0.02 s.
  EXPECT_EQ(steps, 15);
  EXPECT_NEAR(Time::fixedTime, 0.3f, 1e-5f);

  Time::timeScale = 0.0f;
  Time::BeginFrame(0.1f);
  EXPECT_FALSE(Time::FixedStepDue()) << "a paused game runs no physics";
}

TEST_F(TimeTest, ResetRestoresDefaults) {
  Time::fixedDeltaTime = 0.5f;
  Time::timeScale = 3.0f;
  Time::BeginFrame(1.0f);
  Application::targetFrameRate = 60;
  Application::vSyncCount = 0;
  Time::Reset();
  // Application has its own static state, which the fixture does not reset.
  Application::Reset();
  EXPECT_EQ(Time::time, 0.0f);
  EXPECT_EQ(Time::frameCount, 0);
  EXPECT_EQ(Time::fixedDeltaTime, 0.02f);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(Application::targetFrameRate, -1);
  EXPECT_EQ(Application::vSyncCount, 1);
}

}  // namespace
}  // namespace engine
