/*
 * Gives overlay tests a common start: a scene made of the overlay prefab plus whatever
 * extraObjects adds, with scripted touches in place and pointers to the live debugger and console.
 * Tests act through Swipe or the debugger, step the world, and read the outcome from the panel
 * position or the row texts. The developer setting and the screen outlive a test, so TearDown
 * resets them.
 */
#pragma once
// The shipped developer overlay in a test world: developer mode on, a landscape screen, scripted
// input, and helpers for two-finger swipes.
#include <gtest/gtest.h>

#include <string>

#include "devtools/Console.h"
#include "devtools/ErrorNotification.h"
#include "devtools/LogElement.h"
#include "devtools/VelmoDebugger.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace devtools_test {

// Extra objects must begin with a comma, since they continue the same array.
inline std::string OverlayScene(const std::string& more = "") {
  return R"({"objects": [{"id": "overlay", "prefab": "prefabs/VelmoDebugger"})" + more + "]}";
}

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before LoadScene: with the setting off the overlay deactivates itself and its
    // instance stays null.
    engine::Settings::Current().Set(VelmoDebugger::kDeveloperSetting, "true");
    engine::Screen::SetResolution(1280, 720);
    engine::Screen::orientation = engine::ScreenOrientation::LandscapeLeft;
    script = &tw->GetSystem<engine::InputSystem>().UseScriptedInput();
    tw.LoadScene(OverlayScene(extraObjects()));
    tw.Step(2);
    debugger = VelmoDebugger::instance;
    // A fatal failure in SetUp keeps the test body from running, so tests can use both pointers
    // unchecked.
    ASSERT_NE(debugger, nullptr);
    console = Velmo::Console::instance;
    ASSERT_NE(console, nullptr);
  }
  void TearDown() override {
    engine::Settings::Current().Set(VelmoDebugger::kDeveloperSetting, "false");
    engine::Screen::Reset();
  }
  virtual std::string extraObjects() const { return ""; }

  // Two (or one) fingers moving together from y0 to y1 (pixels, y up) over `frames` frames.
  void Swipe(int fingers, float y0, float y1, int frames) {
    const int f = script->frame();
    for (int finger = 0; finger < fingers; ++finger) {
      const float x = 500.0f + 200.0f * static_cast<float>(finger);
      script->TouchDown(f, finger, {x, y0});
      // The last move lands exactly on y1. From 500 to 356 in 12 frames, each move is 12 pixels
      // down.
      for (int i = 1; i <= frames; ++i)
        script->TouchMove(f + i, finger, {x, y0 + (y1 - y0) * static_cast<float>(i) / static_cast<float>(frames)});
      script->TouchUp(f + frames + 1, finger, {x, y1});
    }
    // The fingers lift on frame f + frames + 1, so frames + 2 steps are needed to play the lift as
    // well.
    tw.Step(frames + 2);
  }

  // Equals PanelHeight while the panel is hidden above the screen and 0 once it has slid in.
  float ContainerY() const { return debugger->container->anchoredPosition().y; }
  float PanelHeight() const { return debugger->container->rect().height; }

  // The console rows' texts, oldest first.
  std::vector<std::string> RowTexts() const {
    // Rows that are null or have no text are skipped, so an index here need not match one in
    // console->rows().
    std::vector<std::string> out;
    for (const auto& row : console->rows())
      if (row && row->text) out.push_back(row->text->text);
    return out;
  }

  test::TestWorld tw;
  engine::ScriptedInput* script = nullptr;
  VelmoDebugger* debugger = nullptr;
  Velmo::Console* console = nullptr;
};

}  // namespace devtools_test
