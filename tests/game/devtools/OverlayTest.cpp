// The developer overlay: the two-finger gesture and the desktop key, the tabbed windows, the
// error strip and who may open the overlay at all.
#include "OverlayFixture.h"

#include "engine/platform/Log.h"

using namespace devtools_test;

TEST_F(OverlayTest, StartsHiddenAboveTheScreenOnTheActionsWindow) {
  EXPECT_FALSE(debugger->showing);
  EXPECT_GT(PanelHeight(), 0.0f);
  EXPECT_FLOAT_EQ(ContainerY(), PanelHeight());
  EXPECT_EQ(debugger->currentWindow, 1);
  EXPECT_FALSE(debugger->windows[0]->activeSelf());
  EXPECT_TRUE(debugger->windows[1]->activeSelf());
}

TEST_F(OverlayTest, OnlyAQuickTwoFingerSwipeDownOpensIt) {
  // 720 px screen: 20 % is 144 px. At 60 frames a second 12 frames are 0.2 s, 30 are 0.5 s.
  struct Case {
    const char* what;
    int fingers;
    float travel;  // pixels downwards
    int frames;
    bool opens;
  };
  const Case cases[] = {
      {"two fingers, 20 % in 0.2 s", 2, 144.0f, 12, true},
      {"two fingers, 20 % in 0.5 s", 2, 144.0f, 30, false},
      {"two fingers, 10 % in 0.2 s", 2, 72.0f, 12, false},
      {"one finger, 20 % in 0.2 s", 1, 144.0f, 12, false},
      {"two fingers upwards while hidden", 2, -144.0f, 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (debugger->showing) debugger->HideDebugger();
    tw.Advance(0.5f);
    Swipe(c.fingers, 500.0f, 500.0f - c.travel, c.frames);
    EXPECT_EQ(debugger->showing, c.opens);
  }
}

TEST_F(OverlayTest, SwipeDownSlidesItInAndSwipeUpSlidesItOut) {
  Swipe(2, 500.0f, 340.0f, 10);
  ASSERT_TRUE(debugger->showing);
  tw.Advance(0.35f);
  EXPECT_NEAR(ContainerY(), 0.0f, 0.01f);
  EXPECT_TRUE(debugger->windows[1]->activeSelf());

  // A slow swipe up leaves it where it is; a quick one closes it.
  Swipe(2, 300.0f, 460.0f, 30);
  EXPECT_TRUE(debugger->showing);
  Swipe(2, 300.0f, 460.0f, 10);
  EXPECT_FALSE(debugger->showing);
  tw.Advance(0.35f);
  EXPECT_NEAR(ContainerY(), PanelHeight(), 0.01f);
}

TEST_F(OverlayTest, OneGestureMovesTheOverlayOnceUntilTheFingersLift) {
  // Down far past the threshold, then back up with the same fingers: still open.
  const int f = script->frame();
  for (int finger = 0; finger < 2; ++finger) {
    const float x = 400.0f + 300.0f * static_cast<float>(finger);
    script->TouchDown(f, finger, {x, 600.0f});
    script->TouchMove(f + 4, finger, {x, 400.0f});
    script->TouchMove(f + 8, finger, {x, 650.0f});
    script->TouchUp(f + 9, finger, {x, 650.0f});
  }
  tw.Step(12);
  EXPECT_TRUE(debugger->showing);
}

TEST_F(OverlayTest, TheDesktopKeysToggleIt) {
  for (engine::KeyCode key : {engine::KeyCode::F1, engine::KeyCode::BackQuote}) {
    const int f = script->frame();
    script->KeyDown(f, key).KeyUp(f + 1, key);
    tw.Step(2);
    EXPECT_TRUE(debugger->showing);
    script->KeyDown(f + 2, key).KeyUp(f + 3, key);
    tw.Step(2);
    EXPECT_FALSE(debugger->showing);
  }
}

TEST_F(OverlayTest, TabsShowOneWindowAndColourTheirButton) {
  debugger->SetActiveWindow(2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(debugger->windows[static_cast<size_t>(i)]->activeSelf(), i == 2) << i;
    const Color expected = i == 2 ? Color(1.0f, 0.7f, 0.35f, 1.0f) : Color(0.5f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(debugger->windowsButtons[static_cast<size_t>(i)]->color, expected) << i;
  }
  EXPECT_EQ(debugger->currentWindow, 2);
}

TEST_F(OverlayTest, AnErrorRaisesTheStripOnlyWhileTheConsoleIsNotOnScreen) {
  Velmo::ErrorNotification& strip = *debugger->errorNotification;
  auto stripY = [&] { return strip.container->anchoredPosition().y; };
  EXPECT_FLOAT_EQ(stripY(), -80.0f);

  // Console open on screen: no strip.
  debugger->ShowDebugger();
  debugger->SetActiveWindow(0);
  Log::Error("seen in the console");
  tw.Step(2);
  tw.Advance(0.2f);
  EXPECT_FALSE(strip.raised());
  EXPECT_FLOAT_EQ(stripY(), -80.0f);

  // Another window open, or the overlay hidden: the strip slides up with the message.
  debugger->SetActiveWindow(1);
  debugger->HideDebugger();
  Log::Warning("a warning is no error");
  tw.Step(2);
  EXPECT_FALSE(strip.raised());
  Log::Error("the forge lost its steps");
  tw.Step(2);
  tw.Advance(0.2f);
  EXPECT_TRUE(strip.raised());
  EXPECT_NEAR(stripY(), 0.0f, 0.01f);
  EXPECT_NE(strip.text->text.find("the forge lost its steps"), std::string::npos);

  // A tap opens the overlay on the console and lowers the strip.
  strip.ClickError();
  tw.Advance(0.35f);
  EXPECT_TRUE(debugger->showing);
  EXPECT_EQ(debugger->currentWindow, 0);
  EXPECT_TRUE(debugger->windows[0]->activeSelf());
  EXPECT_FALSE(strip.raised());
  EXPECT_NEAR(stripY(), -strip.container->rect().height, 0.01f);
}

TEST_F(OverlayTest, ASceneLoadPutsThePanelBackAboveTheScreen) {
  debugger->ShowDebugger();
  tw.Advance(0.35f);
  tw.LoadScene(R"({"objects": [{"name": "Another"}]})", engine::LoadSceneMode::Additive, "another");
  tw.Step();
  EXPECT_FALSE(debugger->showing);
  EXPECT_FLOAT_EQ(ContainerY(), PanelHeight());
  // And the next swipe down brings it back.
  Swipe(2, 500.0f, 340.0f, 10);
  EXPECT_TRUE(debugger->showing);
}

TEST(OverlayOutsideDeveloperMode, IsSwitchedOffAndIgnoresGesturesAndKeys) {
  engine::Settings::Current().Set(VelmoDebugger::kDeveloperSetting, "false");
  test::TestWorld tw;
  auto& script = tw->GetSystem<engine::InputSystem>().UseScriptedInput();
  tw.LoadScene(OverlayScene());
  script.KeyDown(1, engine::KeyCode::F1).KeyUp(2, engine::KeyCode::F1);
  tw.Step(4);
  EXPECT_EQ(VelmoDebugger::instance, nullptr);
  EXPECT_EQ(Velmo::Console::instance, nullptr);
  SceneObject* overlay = tw->Find("Velmo Debugger", true);
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->activeSelf());
}
