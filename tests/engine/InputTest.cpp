// Input frame by frame from a script: touch phases, keys, the smoothed axes, touch-to-mouse
// emulation, one finger at a time, double taps, and the façade without a system.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Holds a world with scripted input. Each Step(1) plays one script frame, counted from 0, so what
// is scripted for frame 0 is visible after the first step.
class InputTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so tw has to stay before input, and input
  // before script.
  InputTest() : input(tw->GetSystem<InputSystem>()), script(input.UseScriptedInput()) {}

  // The phase of each finger seen this frame, in order, as text: "0:Began 1:Moved".
  static std::string Phases() {
    // Indexed by the number of the phase, so the names must keep the order of TouchPhase.
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::string out;
    for (const Touch& t : Input::touches())
      out += (out.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)];
    return out;
  }
  // Steps one frame at a time and notes the phases of each.
  std::vector<std::string> PhasesOver(int frames) {
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
      // The phases are read after the step, so entry i of the result shows script frame i.
      tw.Step(1);
      out.push_back(Phases());
    }
    return out;
  }

  test::TestWorld tw;
  InputSystem& input;
  ScriptedInput& script;
};

TEST_F(InputTest, TouchPhasesFrameByFrame) {
  // Finger 3 is down from frame 0 to 4 and finger 5 from 1 to 3. A touch is still listed in the
  // frame that ends or cancels it and is gone in the next, so frame 5 is empty.
  script.TouchDown(0, 3, {100, 200}).TouchMove(2, 3, {130, 180}).TouchUp(4, 3, {130, 180});
  script.TouchDown(1, 5, {500, 500}).TouchCancel(3, 5);
  EXPECT_EQ(PhasesOver(6), (std::vector<std::string>{"3:Began", "3:Stationary 5:Began", "3:Moved 5:Stationary",
                                                     "3:Stationary 5:Canceled", "3:Ended", ""}));
}

TEST_F(InputTest, TouchPositionsAndDeltas) {
  // The way of (60, 40) is split over two frames: (100, 100) at frame 0, (130, 120) at frame 1 and
  // (160, 140) at frame 2. The finger lifts at frame 3.
  script.Drag(0, 0, {100, 100}, {160, 140}, 2);
  tw.Step(1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.position, Vector2(100, 100));
  EXPECT_EQ(t.deltaPosition, Vector2(0, 0));
  EXPECT_EQ(t.tapCount, 1);
  tw.Step(1);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, Vector2(130, 120));
  EXPECT_EQ(t.deltaPosition, Vector2(30, 20));
  // Passes over the arrival at frame 2 to look at the lift in frame 3, which happens on the spot
  // and so has no movement.
  tw.Step(2);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_EQ(t.position, Vector2(160, 140));
  EXPECT_EQ(t.deltaPosition, Vector2(0, 0));
  EXPECT_EQ(Input::GetTouch(5).fingerId, -1) << "out of range reads as no touch";
}

TEST_F(InputTest, EventsArrivingTogetherAreSpreadOverFrames) {
  // A tap and a key press that start and end between two frames are still seen whole.
  input.PushTouch(1, {10, 10}, TouchAction::Down);
  // The move waits for the second frame although it arrived before the first, since a touch that
  // has just begun must show its landing point. Its way from x 10 to 40 then appears as a delta of
  // 30.
  input.PushTouch(1, {40, 10}, TouchAction::Move);
  input.PushTouch(1, {40, 10}, TouchAction::Up);
  input.PushKey(KeyCode::Space, true);
  input.PushKey(KeyCode::Space, false);
  tw.Step(1);
  EXPECT_EQ(Phases(), "1:Began");
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 10)) << "Began is where the finger landed";
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
  tw.Step(1);
  EXPECT_EQ(Phases(), "1:Ended") << "a move and a lift in one frame end the touch there";
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(40, 10));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, 0));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  tw.Step(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeysAreDownForOneFrameAndHeldUntilReleased) {
  // The key goes down at frame 1 and up at frame 4, three frames later. The second KeyDown falls
  // at frame 2, while the key is held, and must not give another "D".
  script.HoldKey(1, KeyCode::W, 3).KeyDown(2, KeyCode::W);
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    tw.Step(1);
    seen.push_back(std::string(Input::GetKeyDown(KeyCode::W) ? "D" : "") + (Input::GetKey(KeyCode::W) ? "H" : "") +
                   (Input::GetKeyUp(KeyCode::W) ? "U" : ""));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"", "DH", "H", "H", "U", ""})) << "a repeated down changes nothing";
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, AxesGlideTowardsTheKeysAndSnapOnReversal) {
  // Right is held for frames 0 to 29 and A for frames 30 to 39, so the direction reverses with no
  // frame between them.
  script.HoldKey(0, KeyCode::RightArrow, 30).HoldKey(30, KeyCode::A, 10);
  tw.Step(1);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-5f) << "3 units a second";
  // Twenty frames of 0.05 each bring the axis exactly to its limit of 1.
  tw.Step(19);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  tw.Step(11);  // frame 30: right lifts as A goes down
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-5f) << "from 0, not from 1";
  // Nine more held frames take the axis from -0.05 to -0.5, and the tenth, frame 40, is the first
  // one released, which gives -0.45.
  tw.Step(10);  // released: back towards 0 at the same rate
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f + 0.05f, 1e-4f);
  // Nine frames use up the remaining 0.45; the tenth must stay at exactly 0 and not swing past it.
  tw.Step(10);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, StickAndKeysShareAnAxis) {
  // The stick is at -0.4 from frame 0 until it is set to 0 at frame 3, and the key is down for
  // frame 1 only.
  script.Axis(0, "Vertical", -0.4f).HoldKey(1, KeyCode::UpArrow, 1).Axis(3, "Vertical", 0.0f);
  tw.Step(1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -0.4f);
  tw.Step(1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f) << "the one pushed further wins";
  tw.Step(1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -0.4f) << "the stick holds its value";
  tw.Step(1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  // Read twice on purpose: both reads give 0, but only one warning may be logged.
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_EQ(tw.log().Count(LogType::Warning), 1) << "an unknown axis is reported once";
}

TEST_F(InputTest, FirstFingerDrivesTheMouseWhenEmulating) {
  // Finger 2 lands first and becomes the mouse. Finger 4 joins at frame 1 and stays down to the
  // end, to show that it neither presses nor inherits the button.
  script.TouchDown(0, 2, {50, 60}).TouchDown(1, 4, {300, 300}).TouchMove(1, 2, {70, 80}).TouchUp(2, 2, {70, 80});
  tw.Step(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(50, 60, 0));
  tw.Step(1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "a second finger does not press again";
  EXPECT_EQ(Input::mousePosition(), Vector3(70, 80, 0));
  tw.Step(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  tw.Step(1);
  EXPECT_FALSE(Input::GetMouseButton(0)) << "the finger still down never took over";
}

TEST_F(InputTest, WithoutEmulationTouchesLeaveTheMouseAlone) {
  Input::simulateMouseWithTouches = false;
  // The touch at frame 0 would press button 0 if emulation were on. The real mouse events at
  // frames 1 and 2 must still come through.
  script.TouchDown(0, 0, {50, 60}).MouseDown(1, 1, {5, 6}).MouseUp(2, 1, {5, 6});
  tw.Step(1);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(0));
  tw.Step(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::mousePosition(), Vector3(5, 6, 0));
  tw.Step(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST_F(InputTest, SingleTouchModeIgnoresExtraFingers) {
  Input::multiTouchEnabled = false;
  // Finger 1 lands while finger 0 is down, so its whole touch is ignored, even its move at frame 3
  // when it is the only one left. It counts again only after lifting and landing anew at frame 5.
  script.TouchDown(0, 0, {10, 10}).TouchDown(1, 1, {90, 90}).TouchUp(2, 0, {10, 10}).TouchMove(3, 1, {95, 90});
  script.TouchUp(4, 1, {95, 90}).TouchDown(5, 1, {95, 90});
  EXPECT_EQ(PhasesOver(6), (std::vector<std::string>{"0:Began", "0:Stationary", "0:Ended", "", "", "1:Began"}));
}

TEST_F(InputTest, QuickSecondTapNearbyCountsTwo) {
  // The second tap comes 4 frames later and 10 units away, so it counts 2. The third hits the same
  // spot but 26 frames later, and the fourth is quick but far off, so both start again at 1.
  script.Tap(0, 0, {100, 100}).Tap(4, 0, {110, 100}).Tap(30, 0, {110, 100}).Tap(33, 1, {400, 400});
  std::vector<int> counts;
  for (int frame = 0; frame < 34; ++frame) {
    tw.Step(1);
    for (const Touch& t : Input::touches())
      if (t.phase == TouchPhase::Began) counts.push_back(t.tapCount);
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 1})) << "too late, then too far away";
}

TEST(InputFacade, ReadsAsUntouchedWithoutASystem) {
  // Uses a bare world instead of the fixture, whose constructor asks for the input system and
  // would defeat the check.
  test::TestWorld tw;
  tw.Step(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(tw->FindSystem<InputSystem>(), nullptr) << "reading input does not create the system";
}

TEST(InputKeyCodes, NamesRoundTrip) {
  // One key from each kind of name: a letter, a digit, a punctuation key, a modifier and a
  // function key.
  for (KeyCode k : {KeyCode::A, KeyCode::Alpha7, KeyCode::BackQuote, KeyCode::LeftShift, KeyCode::F12}) {
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
  }
  EXPECT_EQ(KeyCodeFromName("NoSuchKey"), KeyCode::None);
}

}  // namespace
