// The shipped world's screens as a player meets them: the title waits for a finger on Play while
// the hero stands still, and Esc brings up the pause screen whose buttons resume or quit.
#include <gtest/gtest.h>

#include "core/MenuState.h"
#include "core/PauseScreen.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "player/MovementController.h"
#include "ShippedWorld.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector3;

using e2e::InputOf;
using e2e::PressKey;
using e2e::Tap;

// How far the hero goes in a second with the stick held to the right.
float WalkOneSecond(test::TestWorld& tw) {
  const Vector3 from = tw->FindFirst<MovementController>()->transform().position();
  InputOf(tw).SetAxisRaw("Horizontal", 1.0f);
  tw.Advance(1.0f);
  InputOf(tw).SetAxisRaw("Horizontal", 0.0f);
  tw.Step(2);
  const Vector3 to = tw->FindFirst<MovementController>()->transform().position();
  return glm::length(engine::Vector2(to.x - from.x, to.z - from.z));
}

class Screens : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(e2e::Boot(tw)); }

  void StartGame() {
    Tap(tw, "Play");
    tw.Advance(0.5f);
  }

  test::TestWorld tw;
};

TEST_F(Screens, TheHeroStandsStillOnTheTitleUntilAFingerTapsPlay) {
  auto* title = tw->FindFirst<MenuState>();
  ASSERT_NE(title, nullptr);
  EXPECT_LT(WalkOneSecond(tw), 0.01f) << "neither keys nor stick move him on the title screen";

  Tap(tw, "Play");
  EXPECT_TRUE(title->clicked) << "a finger on Play starts the game";
  tw.Advance(0.5f);
  EXPECT_FALSE(title->sceneObject().activeSelf()) << "the title leaves";
  EXPECT_GT(WalkOneSecond(tw), 1.0f) << "in the game he walks";
}

TEST_F(Screens, EscPausesTheGameAndThePauseScreensButtonsResumeOrQuit) {
  StartGame();
  PauseScreen* pause = PauseScreen::instance;
  ASSERT_NE(pause, nullptr);
  ASSERT_TRUE(pause->panel);
  EXPECT_FALSE(pause->panel->activeSelf()) << "hidden until asked for";

  PressKey(tw, engine::KeyCode::Escape);
  ASSERT_TRUE(pause->paused());
  EXPECT_TRUE(pause->panel->activeSelf());
  const float gameTime = engine::Time::time;
  EXPECT_LT(WalkOneSecond(tw), 0.01f) << "nothing moves while paused";
  EXPECT_EQ(engine::Time::time, gameTime) << "game time stands still";

  Tap(tw, "Resume");
  EXPECT_FALSE(pause->paused());
  EXPECT_FALSE(pause->panel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_GT(WalkOneSecond(tw), 1.0f);

  PressKey(tw, engine::KeyCode::Escape);
  PressKey(tw, engine::KeyCode::Escape);
  EXPECT_FALSE(pause->paused()) << "Esc again resumes as well";
  EXPECT_FALSE(engine::Application::quitRequested) << "Esc alone never quits";

  PressKey(tw, engine::KeyCode::Escape);
  Tap(tw, "Quit");
  EXPECT_TRUE(engine::Application::quitRequested);
}

}  // namespace
