// The floating joysticks and the on-screen button, driven by scripted fingers, mouse and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "player/TouchJoypad.h"
#include "player/TouchJoypadButton.h"
#include "player/TouchJoypadManager.h"
#include "support/TestWorld.h"

using namespace Velmo::TouchJoypadSystem;
using engine::KeyCode;

namespace {

// A 1080 x 1920 screen with a canvas authored at 540 wide: two pixels per reference unit.
// The left joystick covers the lower-left quarter (x < 540, y < 960 pixels), the right one the
// lower-right quarter; the fire button sits inside the left joystick's area at x 108-216,
// y 96-192 pixels; the top of the screen is free.
constexpr float kPixelsPerUnit = 2.0f;

// Builds the scene as a fmt format string, which is why the JSON's own braces are doubled and the
// single ones mark arguments. The bool arguments print as true and false, which are already valid
// JSON. The order of touchJoypads matters: left is index 0 and right is index 1, and the fixture
// looks the right one up by that index.
std::string TouchScene(bool resetOnRelease = true, bool releaseOverUI = false, bool unpressedByMoveFinger = false) {
  // Writes one joystick with its socket and knob, deriving their ids from the joystick's id
  // ("left" gives "leftSocket" and "leftKnob") so the refs of the two joysticks can't collide. The
  // socket's resting place of (10, 20) is what the release tests expect it to return to.
  auto joypad = [&](const char* id, const char* name, const char* anchorMin, const char* anchorMax) {
    return fmt::format(R"(
      {{"id": "{0}", "rect": {{"anchorMin": {2}, "anchorMax": {3}, "sizeDelta": [0, 0]}},
       "components": [{{"type": "TouchJoypad", "joypadName": "{1}", "socket": {{"ref": "{0}Socket"}},
                        "knob": {{"ref": "{0}Knob"}}, "visibleWhenActive": true, "visibleWhenInactive": false,
                        "resetOnRelease": {4}}}],
       "children": [{{"id": "{0}Socket", "rect": {{"sizeDelta": [150, 150], "anchoredPosition": [10, 20]}},
                      "children": [{{"id": "{0}Knob", "rect": {{"sizeDelta": [60, 60]}}}}]}}]}})",
                       id, name, anchorMin, anchorMax, resetOnRelease);
  };
  return fmt::format(R"({{"objects": [
    {{"id": "touch", "name": "TouchJoypadManager", "rect": {{}}, "components": [
       {{"type": "Canvas"}}, {{"type": "CanvasScaler", "referenceResolution": [540, 960]}},
       {{"type": "TouchJoypadManager", "touchJoypads": [{{"ref": "left"}}, {{"ref": "right"}}],
        "touchJoypadButtons": [{{"ref": "fire"}}], "releaseOverUI": {0}}}],
     "children": [{1}, {2},
       {{"id": "fire", "rect": {{"anchorMin": [0.1, 0.05], "anchorMax": [0.2, 0.1], "sizeDelta": [0, 0]}},
        "components": [{{"type": "Image"}}, {{"type": "TouchJoypadButton", "buttonName": "Fire",
                                               "unpressedByMoveFinger": {3}}}]}}]}}]}})",
                     releaseOverUI, joypad("left", "Move", "[0, 0]", "[0.5, 0.5]"),
                     joypad("right", "Look", "[0.5, 0]", "[1, 0.5]"), unpressedByMoveFinger);
}

// Every event of a joystick, in order, as text.
struct Recorder {
  std::vector<std::string> events;
  // The handlers capture this recorder by address, so it must stay where it is for as long as the
  // joysticks can raise events.
  void Attach(TouchJoypad& j) {
    j.joypadStarted.Add([this](TouchJoypad* p) { events.push_back(p->joypadName + " started"); });
    // Two fixed decimals let tests compare a direction as exact text, so a finger 60 units to the
    // right reads "Move (0.80, 0.00)".
    j.joypadEvent.Add([this](TouchJoypad* p, Vector2 d) {
      events.push_back(fmt::format("{} ({:.2f}, {:.2f})", p->joypadName, d.x, d.y));
    });
    j.joypadReleased.Add([this](TouchJoypad* p) { events.push_back(p->joypadName + " released"); });
  }
  std::string last() const { return events.empty() ? "" : events.back(); }
  // Matches the whole text of an event, so "Move released" doesn't count releases of the other
  // joystick.
  int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

// A world with the touch canvas, its pointers fed to the UI the way the host feeds them, and a
// script of input frames.
class TouchFixture {
 public:
  // Scripted input and the pointer feed are in place before the scene loads, while the recorder
  // can attach only afterwards, because the joysticks don't exist until then.
  explicit TouchFixture(const std::string& scene = TouchScene()) {
    script_ = &tw_->GetSystem<engine::InputSystem>().UseScriptedInput();
    // Hands each current touch to the UI under its finger id, so the event system can tell which
    // fingers are over a control. The cast relies on the touch phases and PointerPhase having the
    // same numbering.
    engine::EventSystem::current()->SetPointerFeed([](engine::EventSystem& events) {
      for (const engine::Touch& t : engine::Input::touches())
        events.ProcessPointer(t.fingerId, t.position, static_cast<engine::PointerPhase>(t.phase));
    });
    tw_.LoadScene(scene);
    for (auto* j : {left(), right()}) recorder.Attach(*j);
  }

  test::TestWorld& tw() { return tw_; }
  engine::ScriptedInput& script() { return *script_; }
  TouchJoypadManager& manager() { return *TouchJoypadManager::instance; }
  TouchJoypad* left() { return TouchJoypadManager::Instance()->GetJoypad("Move"); }
  // Looked up by index where left() goes by name, so both kinds of lookup are used in every test
  // that builds this fixture.
  TouchJoypad* right() { return TouchJoypadManager::Instance()->GetJoypad(1); }
  TouchJoypadButton* fire() { return TouchJoypadManager::Instance()->GetJoypadButton("Fire"); }
  // Plays frames up to and including `frame` of the script.
  void PlayTo(int frame) { tw_.Step(frame - script_->frame() + 1); }

  // Declared before the world, so it is destroyed after it and the handlers still have a valid
  // recorder while the world is torn down.
  Recorder recorder;

 private:
  test::TestWorld tw_;
  engine::ScriptedInput* script_ = nullptr;
};

// Converts canvas units to screen pixels, so moves can be written in the socket's own scale: 75
// units, half the 150-unit socket, are 150 pixels and give a full deflection of 1.
Vector2 Units(float x, float y) { return Vector2(x, y) * kPixelsPerUnit; }
const Vector2 kDown(200, 300);  // inside the left joystick, clear of the button

}  // namespace

// Each direction component is the finger's offset divided by 75 units, so 60 gives 0.80, and a
// drag of 300 is held to length 1 with the knob stopping at 75. The dead zone works per axis and
// affects only the reported direction: at (3.75, 37.5) the x of 0.05 is reported as 0, yet the
// knob still sits at the true distance of about 37.7.
TEST(TouchJoypad, DirectionFollowsTheFingerWithinHalfTheSocketRadius) {
  struct Case {
    Vector2 moveUnits;
    const char* reported;  // the last event
    float knobUnits;       // how far the knob ends from the down point
  };
  const Case cases[] = {
      {{60, 0}, "Move (0.80, 0.00)", 60},
      {{75, 0}, "Move (1.00, 0.00)", 75},
      {{0, -300}, "Move (0.00, -1.00)", 75},
      {{3.75f, 37.5f}, "Move (0.00, 0.50)", 37.7f},  // (0.05, 0.5): x inside the dead zone
      {{6, 6.75f}, "Move started", 9.03f},            // (0.08, 0.09): both inside, nothing reported
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.moveUnits.x << ", " << c.moveUnits.y);
    TouchFixture f;
    f.script().TouchDown(0, 0, kDown).TouchMove(1, 0, kDown + Units(c.moveUnits.x, c.moveUnits.y));
    f.PlayTo(0);
    TouchJoypad& j = *f.left();
    EXPECT_TRUE(j.active);
    EXPECT_TRUE(j.Visible());
    EXPECT_EQ(Vector2(j.socket->position()), kDown) << "the socket jumps to the finger";
    EXPECT_EQ(f.recorder.events, std::vector<std::string>{"Move started"});

    f.PlayTo(3);  // the finger stays: a held joystick reports every frame
    EXPECT_EQ(f.recorder.last(), c.reported);
    // Frames 1, 2 and 3 each report the held direction, which makes three. In the dead zone case
    // the only event is the start from frame 0, so its count stays at 1. Wrapping the literal in
    // std::string makes this compare text and not pointers.
    EXPECT_EQ(f.recorder.Count(c.reported), c.reported == std::string("Move started") ? 1 : 3);
    EXPECT_NEAR(glm::length(Vector2(j.knob->position()) - kDown) / kPixelsPerUnit, c.knobUnits, 0.05f);
  }
}

TEST(TouchJoypad, FingersPickTheirOwnJoysticks) {
  TouchFixture f;
  const Vector2 rightDown(800, 300);
  // The whole script is queued before anything plays. Finger ids 0 to 4 are followed, so id 5 is
  // the sixth finger.
  f.script()
      .TouchDown(0, 5, kDown)  // a sixth finger is ignored
      .TouchDown(1, 0, Vector2(540, 1500))  // lands outside every joystick...
      .TouchMove(2, 0, kDown + Units(0, 30))  // ...and never takes one by moving into it
      .TouchDown(3, 1, kDown)
      .TouchDown(4, 4, rightDown)
      .TouchDown(5, 2, kDown + Units(20, 20))  // the left one is held: nothing else here
      .TouchMove(6, 1, kDown + Units(-75, 0))
      .TouchMove(6, 4, rightDown + Units(0, 60));
  // By now finger 5 has pressed inside the left joystick and finger 0 has slid into it. Neither
  // may claim it, because a joystick is taken only by a followed finger that lands on it.
  f.PlayTo(2);
  EXPECT_FALSE(f.left()->active);
  EXPECT_TRUE(f.recorder.events.empty());

  f.PlayTo(6);
  EXPECT_TRUE(f.left()->active);
  EXPECT_TRUE(f.right()->active);
  EXPECT_EQ(f.manager().touchData[1].joypad.get(), f.left());
  EXPECT_EQ(f.manager().touchData[4].joypad.get(), f.right());
  // Finger 2 landed at (240, 340), well inside the left area, but finger 1 already holds that
  // joystick, so finger 2 is left without one.
  EXPECT_EQ(f.manager().touchData[2].joypad.get(), nullptr);
  EXPECT_EQ(f.left()->Direction(), Vector2(-1, 0));
  EXPECT_NEAR(f.right()->Direction().y, 0.8f, 1e-5);
  EXPECT_EQ(f.recorder.Count("Move started"), 1);
  EXPECT_EQ(f.recorder.Count("Look started"), 1);
}

// With resetOnRelease a zero direction comes before the release event, so a listener that only
// follows directions also stops. Without it, the last direction reported is the one from frame 1.
// In both cases the socket and knob return to their resting places.
TEST(TouchJoypad, LiftingTheFingerReleasesTheJoystick) {
  for (bool resetOnRelease : {true, false}) {
    SCOPED_TRACE(resetOnRelease);
    TouchFixture f(TouchScene(resetOnRelease));
    TouchJoypad& j = *f.left();
    EXPECT_FALSE(j.Visible()) << "hidden while free";
    EXPECT_EQ(j.initialPosition, Vector2(10, 20));

    f.script().TouchDown(0, 0, kDown).TouchMove(1, 0, kDown + Units(75, 0)).TouchUp(2, 0, kDown + Units(75, 0));
    f.PlayTo(2);
    const std::vector<std::string> expected =
        resetOnRelease ? std::vector<std::string>{"Move started", "Move (1.00, 0.00)", "Move (0.00, 0.00)", "Move released"}
                       : std::vector<std::string>{"Move started", "Move (1.00, 0.00)", "Move released"};
    EXPECT_EQ(f.recorder.events, expected);
    EXPECT_FALSE(j.active);
    EXPECT_FALSE(j.isOn);
    EXPECT_FALSE(j.Visible());
    EXPECT_EQ(j.socket->anchoredPosition(), Vector2(10, 20));
    EXPECT_EQ(j.knob->localPosition(), Vector3(0.0f));
    EXPECT_FALSE(f.manager().touchData[0].touching);
    // Two more frames without a finger would show up as extra events if the freed joystick kept
    // reporting.
    f.PlayTo(4);
    EXPECT_EQ(f.recorder.events.size(), expected.size()) << "a free joystick reports nothing";
  }
}

TEST(TouchJoypad, TheMouseDrivesAJoystickLikeAFinger) {
  TouchFixture f;
  f.script()
      .MouseDown(0, 0, kDown)
      .MouseMove(1, kDown + Units(0, 60))
      .MouseUp(2, 0, kDown + Units(0, 60));
  f.PlayTo(2);
  EXPECT_EQ(f.recorder.events,
            (std::vector<std::string>{"Move started", "Move (0.00, 0.80)", "Move (0.00, 0.00)", "Move released"}));
}

// The arrow key is held for frames 2, 3 and 4 while the finger stays down, so the axes have to
// take the joystick away from a finger that still holds it. They use the first entry of
// touchJoypads, which is the left joystick.
TEST(TouchJoypad, TheAxesTakeTheFirstJoystickWithoutReleaseEvents) {
  for (bool resetOnRelease : {true, false}) {
    SCOPED_TRACE(resetOnRelease);
    TouchFixture f(TouchScene(resetOnRelease));
    f.script()
        .TouchDown(0, 0, kDown)
        .TouchMove(1, 0, kDown + Units(0, 75))
        .HoldKey(2, KeyCode::RightArrow, 3)
        .TouchMove(6, 0, kDown + Units(0, 20))
        .TouchUp(7, 0, kDown);
    f.PlayTo(1);
    TouchJoypad& j = *f.left();
    ASSERT_EQ(f.recorder.last(), "Move (0.00, 1.00)");

    f.PlayTo(4);
    EXPECT_TRUE(j.active);
    EXPECT_FALSE(j.Visible()) << "hidden while the axes hold it";
    EXPECT_EQ(f.manager().controllerData.joypad.get(), &j);
    EXPECT_EQ(f.manager().touchData[0].joypad.get(), nullptr) << "taken from the finger";
    // One full-right direction for each of the three frames the key is held.
    EXPECT_EQ(f.recorder.Count("Move (1.00, 0.00)"), 3);

    // Key up, then the finger moves and lifts: the joystick is free and stays quiet, except for
    // the one zero direction that stops whoever it steered, whether or not it resets on release.
    f.PlayTo(7);
    EXPECT_FALSE(j.active);
    EXPECT_EQ(j.socket->anchoredPosition(), j.initialPosition);
    EXPECT_EQ(f.recorder.Count("Move released"), 0);
    EXPECT_EQ(f.recorder.Count("Move (0.00, 0.00)"), 1);
    EXPECT_EQ(f.recorder.last(), "Move (0.00, 0.00)");
  }
}

// Finger 0 stays on the button throughout, so the joystick is still free when finger 1 lands at
// kDown on frame 1. Sliding that finger onto the button on frame 2 ends its hold only when
// releaseOverUI is set, and then with an ordinary release event.
TEST(TouchJoypad, AFingerOverOtherControlsLeavesTheJoysticks) {
  const Vector2 onButton(150, 150);  // inside the left joystick's area, on the fire button
  for (bool releaseOverUI : {false, true}) {
    SCOPED_TRACE(releaseOverUI);
    TouchFixture f(TouchScene(true, releaseOverUI));
    f.script()
        .TouchDown(0, 0, onButton)
        .TouchDown(1, 1, kDown)
        .TouchMove(2, 1, onButton);  // the holding finger slides onto the button
    f.PlayTo(0);
    EXPECT_FALSE(f.left()->active) << "a finger landing on a button grabs no joystick";
    f.PlayTo(2);
    EXPECT_EQ(f.left()->active, !releaseOverUI);
    EXPECT_EQ(f.recorder.Count("Move released"), releaseOverUI ? 1 : 0);
  }
}

TEST(TouchJoypad, ButtonTouchedRapidFireAndTapped) {
  const Vector2 onButton(150, 150), offButton(400, 600);
  struct Case {
    bool unpressedByMoveFinger;
    bool slideOffAndBack;
    int rapidFires, taps;
  };
  // Down on frame 0, up on frame 4: held for frames 0-3 unless a slide-off lets go at frame 2.
  for (const Case c : {Case{false, false, 4, 1}, Case{true, true, 2, 0}, Case{false, true, 4, 1}}) {
    SCOPED_TRACE(testing::Message() << c.unpressedByMoveFinger << c.slideOffAndBack);
    TouchFixture f(TouchScene(true, false, c.unpressedByMoveFinger));
    std::vector<std::string> events;
    TouchJoypadButton& b = *f.fire();
    b.buttonTouchedEvent.Add([&](TouchJoypadButton*) { events.push_back("touched"); });
    b.buttonRapidFireEvent.Add([&](TouchJoypadButton*) { events.push_back("fire"); });
    b.buttonTappedEvent.Add([&](TouchJoypadButton*) { events.push_back("tapped"); });
    f.script().TouchDown(0, 3, onButton).TouchUp(4, 3, onButton);
    // These moves fall between the press and the lift queued above, so the script must play
    // entries by frame number and not by the order they were added.
    if (c.slideOffAndBack) f.script().TouchMove(2, 3, offButton).TouchMove(3, 3, onButton);
    // Runs one frame past the lift, so a button that kept firing after its tap would be caught.
    f.PlayTo(5);

    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "touched");
    EXPECT_EQ(std::count(events.begin(), events.end(), "fire"), c.rapidFires);
    EXPECT_EQ(std::count(events.begin(), events.end(), "tapped"), c.taps);
    if (c.taps) {
      EXPECT_EQ(events.back(), "tapped");
    }
    EXPECT_FALSE(b.pressedByPointerId.has_value());
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), nullptr) << "buttons keep no focus";
  }
}

TEST(TouchJoypadManager, OneManagerSurvivesScenesAndDisablingLetsGoQuietly) {
  TouchFixture f;
  TouchJoypadManager* first = &f.manager();
  // The manager has moved itself to the persistent scene, which is why the Single load below
  // doesn't remove it or its joysticks.
  EXPECT_EQ(first->sceneObject().scene(), &f.tw()->persistentScene());
  EXPECT_EQ(first->GetJoypad(2), nullptr);
  EXPECT_EQ(first->GetJoypad(""), nullptr);
  EXPECT_EQ(first->GetJoypadButton(0), f.fire());
  EXPECT_EQ(first->CanvasScaler()->referenceResolution.x, 540.0f);

  // A scene that brings its own touch manager loses it.
  f.tw().LoadScene(R"({"objects": [{"id": "touch2", "name": "Second Touch", "components": [
                         {"type": "TouchJoypadManager"}]}]})",
                   engine::LoadSceneMode::Single, "level");
  f.tw().Step();
  EXPECT_EQ(TouchJoypadManager::instance, first);
  EXPECT_EQ(f.tw()->Find("Second Touch", true), nullptr);
  ASSERT_NE(f.left(), nullptr) << "the joysticks came along";

  // Earlier steps have already advanced the script, so new input is placed relative to its current
  // frame. The two steps below play the press and then the move.
  f.script().TouchDown(f.script().frame(), 0, kDown).TouchMove(f.script().frame() + 1, 0, kDown + Units(60, 0));
  f.tw().Step(2);
  ASSERT_TRUE(f.left()->active);
  // Disabling frees the joystick and clears the touch without a release event, although finger 0
  // is never lifted in the script.
  first->Disable();
  EXPECT_FALSE(f.left()->active);
  EXPECT_FALSE(f.left()->Visible());
  EXPECT_FALSE(first->touchData[0].touching);
  f.tw().Step(3);
  EXPECT_EQ(f.recorder.Count("Move released"), 0);
  EXPECT_EQ(f.recorder.Count("Move (0.80, 0.00)"), 1) << "a disabled manager reads nothing";

  first->Enable();
  // Uses finger 1 because finger 0 is still down from before, and only a fresh press can take a
  // joystick.
  f.script().TouchDown(f.script().frame(), 1, kDown);
  f.tw().Step();
  EXPECT_TRUE(f.left()->active);
}
