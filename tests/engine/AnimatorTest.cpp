// Animators on scene objects: parameters, transitions (conditions, exit times, triggers), clip
// time and the clip events that call methods by name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/reflect/Reflect.h"
#include "engine/run/Time.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The hero's controller: a base layer that idles, runs on speed and bounces off on "fail"; a
// hands layer that swings while "cutting" and finishes the swing it is in when it stops.
constexpr const char* kHeroController = R"({"type": "AnimatorController",
  "parameters": [
    {"name": "fail", "type": "Trigger"},
    {"name": "cutting", "type": "Bool", "default": false},
    {"name": "velocity", "type": "Float"},
    {"name": "swingSpeed", "type": "Float", "default": 1},
    {"name": "dead", "type": "Bool"}],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "clip": {"name": "idle", "length": 1, "loop": true}},
       {"name": "Run", "clip": {"name": "run", "length": 0.5, "loop": true, "curves": [
          {"path": "Model", "property": "localPosition", "keys": [{"time": 0, "value": [0, 1, 0]}]}]},
        "events": [{"time": 0.25, "function": "Footstep", "arg": "right"},
                   {"time": 0, "function": "Footstep", "arg": "left"}]},
       {"name": "Fail", "clip": {"name": "fail", "length": 0.5, "curves": [
          {"path": "Model", "property": "localEulerAngles",
           "keys": [{"time": 0, "value": [0, 30, 0]}, {"time": 0.5, "value": [90, 30, 0]}]},
          {"path": "Model/Nowhere", "property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}]}]},
        "events": [{"time": 0.25, "function": "Bounce", "arg": 2}, {"time": 0.4, "function": "Nobody"}]},
       {"name": "Dead", "clip": {"name": "die", "length": 0.4}}],
     "anyStateTransitions": [
       {"to": "Fail", "conditions": [{"parameter": "fail", "mode": "If"}]},
       {"to": "Dead", "conditions": [{"parameter": "dead", "mode": "If"}]}],
     "transitions": [
       {"from": "Idle", "to": "Run", "conditions": [{"parameter": "velocity", "mode": "Greater", "threshold": 0.1}]},
       {"from": "Run", "to": "Idle", "conditions": [{"parameter": "velocity", "mode": "Less", "threshold": 0.1}]},
       {"from": "Fail", "to": "Idle", "hasExitTime": true, "exitTime": 1}]},
    {"name": "Hands", "defaultState": "Empty",
     "states": [
       {"name": "Empty"},
       {"name": "Swing", "clip": {"name": "swing", "length": 0.6, "loop": true}, "speedParameter": "swingSpeed",
        "events": [{"time": 0.3, "function": "Strike", "arg": 1}]}],
     "transitions": [
       {"from": "Empty", "to": "Swing", "conditions": [{"parameter": "cutting", "mode": "If"}]},
       {"from": "Swing", "to": "Empty", "hasExitTime": true, "exitTime": 1,
        "conditions": [{"parameter": "cutting", "mode": "IfNot"}]}]}]})";

// Receives clip events and writes down what it got.
class AnimProbe : public Behaviour {
 public:
  // Entries land in call order, so a test can compare the whole list and catch a missing, extra or
  // misplaced event as well as a wrong argument.
  std::vector<std::string> calls;
  std::function<void()> onSecondStep;  // a receiver that changes the animator under it
  void Footstep(std::string foot) {
    calls.push_back("Footstep(" + foot + ")");
    // The new entry is already counted here, so the hook runs inside the second recorded call,
    // which in the Run state is the footstep at 0.25 s. It runs once until a test clears the list,
    // because later calls push the size past 2.
    if (calls.size() == 2 && onSecondStep) onSecondStep();
  }
  void Bounce(int strength) { calls.push_back("Bounce(" + std::to_string(strength) + ")"); }
  void Strike(int n) { calls.push_back("Strike(" + std::to_string(n) + ")"); }
};

// A second receiver of the same event, to see that every component gets it.
class AnimEcho : public Behaviour {
 public:
  // Sums the strengths instead of counting calls, so one event with arg 2 must give exactly 2, and
  // a double delivery would show as 4.
  int bounces = 0;
  void Bounce(int strength) { bounces += strength; }
};

// These strings are what a controller's "function" entries are matched against, so renaming one
// here breaks the events in kHeroController. No type here registers "Nobody", which is what the
// missing receiver test relies on.
REFLECT_TYPE(AnimProbe, Behaviour) {
  t.method("Footstep", &AnimProbe::Footstep);
  t.method("Bounce", &AnimProbe::Bounce);
  t.method("Strike", &AnimProbe::Strike);
}
REFLECT_TYPE(AnimEcho, Behaviour) { t.method("Bounce", &AnimEcho::Bounce); }

// Gives each test its own world with one Hero whose animator plays kHeroController. The folder
// name joins the process id and the test name, so tests running at the same time in separate
// processes do not share files. The raw pointers refer to components inside the world and are
// valid only while tw lives.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest()
      : root(fs::temp_directory_path() /
             ("isleforge-anim-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // An ofstream does not create missing directories, so the folder has to exist before the
    // controller is written.
    fs::create_directories(root / "controllers");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the world below looks for it.
    std::ofstream(root / "controllers/Hero.json") << kHeroController;
    test::TestWorldOptions o;
    o.assetRoot = root.string();
    tw = std::make_unique<test::TestWorld>(std::move(o));
    // The two AnimEcho components differ only in being enabled, for the test that a disabled one
    // hears nothing. Model rests at 30 degrees about y, the same value the Fail clip keys, so
    // playing that clip should change x alone. It has no child, which leaves the clip's path
    // "Model/Nowhere" without a target.
    tw->LoadScene(R"({"objects": [{"id": "hero", "name": "Hero", "components": [
        {"type": "Animator", "controller": "controllers/Hero"},
        {"type": "AnimProbe"}, {"type": "AnimEcho"}, {"type": "AnimEcho", "enabled": false}],
        "children": [{"id": "model", "name": "Model", "rotation": [0, 30, 0]}]}]})");
    SceneObject* hero = (*tw)->Find("Hero");
    anim = hero->GetComponent<Animator>();
    probe = hero->GetComponent<AnimProbe>();
    // Tests index this list by the order in the scene data: echoes[0] is the enabled receiver and
    // echoes[1] the disabled one.
    echoes = hero->GetComponents<AnimEcho>();
  }
  ~AnimatorTest() override {
    // The world goes first, so nothing in it still uses the assets folder when the folder is
    // deleted.
    tw.reset();
    fs::remove_all(root);
  }
  // Frames of 1/60 s.
  void Frames(int n) { tw->Step(n); }
  using Calls = std::vector<std::string>;

  fs::path root;
  std::unique_ptr<test::TestWorld> tw;
  Animator* anim = nullptr;
  AnimProbe* probe = nullptr;
  std::vector<AnimEcho*> echoes;
};

TEST_F(AnimatorTest, SceneDataPlacesTheControllerAndDefaultsApply) {
  ASSERT_NE(anim->controller, nullptr);
  EXPECT_EQ(anim->controller->name(), "Hero");
  EXPECT_EQ(anim->layerCount(), 2);
  EXPECT_EQ(anim->GetLayerIndex("Hands"), 1);
  EXPECT_TRUE(anim->IsInState(0, "Idle"));
  EXPECT_EQ(anim->GetCurrentStateName(1), "Empty");
  EXPECT_FLOAT_EQ(anim->GetFloat("swingSpeed"), 1.0f);
  EXPECT_EQ(tw->world().GetSystem<AnimatorSystem>().animatorCount(), 1u);

  // Moves the original into Run with a non-default parameter before it is copied. Otherwise a copy
  // that wrongly took over the running state or the value would look the same as a fresh one.
  anim->SetFloat("velocity", 1.0f);
  Frames(1);
  SceneObject& copy = (*tw)->Instantiate(anim->sceneObject());
  auto* copied = copy.GetComponent<Animator>();
  ASSERT_NE(copied, nullptr);
  // The controller is shared between original and copy, while states and parameter values belong
  // to each animator.
  EXPECT_EQ(copied->controller, anim->controller);
  EXPECT_TRUE(copied->IsInState(0, "Idle")) << "a copy starts from the default states";
  EXPECT_FLOAT_EQ(copied->GetFloat("velocity"), 0.0f);
  EXPECT_EQ(tw->world().GetSystem<AnimatorSystem>().animatorCount(), 2u);
}

TEST_F(AnimatorTest, TriggerMovesToItsStateOnceAndIsConsumed) {
  // Lets a frame pass in Idle first, so the trigger is set on an animator that is already running.
  Frames(1);
  anim->SetTrigger("fail");
  EXPECT_TRUE(anim->GetBool("fail"));
  Frames(1);
  EXPECT_TRUE(anim->IsInState(0, "Fail"));
  EXPECT_FALSE(anim->GetBool("fail")) << "the transition that used the trigger consumes it";
  Frames(1);
  EXPECT_TRUE(anim->IsInState(0, "Fail")) << "a consumed trigger does not restart the state";
  // The frame that enters a state leaves it at time 0, so only the second frame counts: 1/60 s of
  // a 0.5 s clip is about 0.033.
  EXPECT_NEAR(anim->GetNormalizedTime(0), (1 / 60.0) / 0.5, 1e-4);

  anim->SetTrigger("fail");
  anim->ResetTrigger("fail");
  Frames(1);
  // Time simply runs on to 2/60 s, about 0.067. Had the reset trigger still fired, the state would
  // have restarted and the value would be back at 0.
  EXPECT_NEAR(anim->GetNormalizedTime(0), (2 / 60.0) / 0.5, 1e-4) << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, ExitTimeTransitionLeavesWhenTheClipEnds) {
  anim->SetTrigger("fail");
  Frames(1);  // enters Fail at clip time 0
  Frames(29);
  EXPECT_TRUE(anim->IsInState(0, "Fail"));
  // 29 frames after entry is 0.483 s of 0.5, one frame short of the exit time. Checking just
  // before and just after pins the exit to a single frame.
  EXPECT_NEAR(anim->GetNormalizedTime(0), 29 / 30.0, 1e-4);
  Frames(1);  // reaches 0.5 s: normalised 1
  EXPECT_TRUE(anim->IsInState(0, "Idle"));
  EXPECT_FLOAT_EQ(anim->GetNormalizedTime(0), 0.0f);

  // At 50 frames a second the summed steps fall a hair short of 0.5 s; the exit is still on time.
  anim->Play("Fail");
  // Evaluate advances this animator directly, without a world frame. Play has already entered the
  // state, so no step is spent on entry and all 25 steps of 0.02 s count towards the 0.5 s.
  for (int i = 0; i < 25; ++i) anim->Evaluate(0.02f);
  EXPECT_TRUE(anim->IsInState(0, "Idle"));
}

TEST_F(AnimatorTest, ClipEventCallsTheMethodByNameOnceAtItsTimeOnEveryEnabledComponent) {
  anim->SetTrigger("fail");
  Frames(1);
  Frames(14);  // 14/60 s: just before the event at 0.25 s
  EXPECT_TRUE(probe->calls.empty());
  Frames(1);  // 15/60 = 0.25 s
  EXPECT_EQ(probe->calls, (Calls{"Bounce(2)"}));
  EXPECT_EQ(echoes[0]->bounces, 2);
  EXPECT_EQ(echoes[1]->bounces, 0) << "a disabled behaviour hears nothing";
  // 45 frames have now passed since entry: the clip ends at frame 30, and 15 more run in Idle. An
  // event raised again at the clip's end or after leaving would add a second entry.
  Frames(30);  // the rest of the clip and well into Idle
  EXPECT_EQ(probe->calls, (Calls{"Bounce(2)"}));
}

TEST_F(AnimatorTest, MissingReceiverIsAWarningOncePerStateAndFunction) {
  for (int round = 0; round < 2; ++round) {
    anim->SetTrigger("fail");
    // One frame enters Fail, 30 play the clip and the remaining 9 are spent in Idle, so each round
    // passes the event at 0.4 s once and the next trigger starts a new entry.
    Frames(40);
  }
  EXPECT_EQ(probe->calls, (Calls{"Bounce(2)", "Bounce(2)"}));
  int warnings = 0;
  // Counts by the function's name because the same clip can log other warnings, such as the one
  // for its wrong curve path.
  for (const LogEntry& e : tw->log().entries())
    if (e.type == LogType::Warning && e.message.find("'Nobody'") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

TEST_F(AnimatorTest, LoopingClipRaisesItsEventsOnEveryPassFromTheStart) {
  anim->SetFloat("velocity", 1.0f);
  Frames(1);  // Idle → Run; the event at time 0 fires as the state starts
  ASSERT_TRUE(anim->IsInState(0, "Run"));
  // The controller lists the event at 0.25 s before the one at 0, so this also shows that events
  // are raised by their time and not by their order in the file.
  EXPECT_EQ(probe->calls, (Calls{"Footstep(left)"}));
  Frames(60);  // two passes of 0.5 s: 0.25, 0.5 (wrap), 0.75, 1.0 (wrap)
  EXPECT_EQ(probe->calls,
            (Calls{"Footstep(left)", "Footstep(right)", "Footstep(left)", "Footstep(right)", "Footstep(left)"}));
  // Normalised time counts whole passes of a looping clip instead of wrapping: 60 frames are 1 s,
  // and 1 / 0.5 gives 2.
  EXPECT_NEAR(anim->GetNormalizedTime(0), 2.0, 1e-4);
  EXPECT_TRUE(anim->IsPlayingClip(0));

  anim->SetFloat("velocity", 0.0f);  // float condition back to Idle
  Frames(1);
  EXPECT_TRUE(anim->IsInState(0, "Idle"));
}

TEST_F(AnimatorTest, OneLongStepRaisesEveryCrossingInOrderUntilAReceiverSwitchesState) {
  anim->Play("Run");
  // 1.1 s covers 2.2 passes of the 0.5 s clip, so a single call has to raise five events, wrapping
  // twice. The next event would be due at 1.25 s.
  anim->Evaluate(1.1f);  // entry at 0, then 0.25, 0.5, 0.75, 1.0
  EXPECT_EQ(probe->calls, (Calls{"Footstep(left)", "Footstep(right)", "Footstep(left)", "Footstep(right)",
                                 "Footstep(left)"}));

  // Each act runs from inside the second footstep, while Evaluate is still working through the
  // events of its step. The remaining three must then be dropped.
  struct Case {
    const char* what;
    std::function<void(Animator&)> act;
    // Switching off the object or the animator stops the events but leaves the layer in Run; only
    // playing another state changes it.
    const char* stateAfter;
  };
  const Case cases[] = {
      {"plays another state", [](Animator& a) { a.Play("Dead"); }, "Dead"},
      {"switches the object off", [](Animator& a) { a.sceneObject().SetActive(false); }, "Run"},
      {"disables the animator", [](Animator& a) { a.setEnabled(false); }, "Run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The hook waits for the list to reach two entries, so without clearing it would not run in
    // this round.
    probe->calls.clear();
    probe->onSecondStep = [&] { c.act(*anim); };
    anim->Play("Run");
    anim->Evaluate(1.1f);
    EXPECT_EQ(probe->calls, (Calls{"Footstep(left)", "Footstep(right)"})) << "the rest of the step's events stop";
    EXPECT_TRUE(anim->IsInState(0, c.stateAfter));
    // Restores what a case may have switched off, ready for the next one. This has to come after
    // the state check, because activating the object puts its layers back in their default states.
    anim->sceneObject().SetActive(true);
    anim->setEnabled(true);
  }
}

TEST_F(AnimatorTest, LayerStopsPlayingAClipWhenANonLoopingClipEnds) {
  EXPECT_FALSE(anim->IsPlayingClip(1)) << "a state without a clip plays none";
  EXPECT_EQ(anim->GetCurrentClipName(1), "");
  anim->SetBool("dead", true);
  Frames(1);  // enters Dead from any state
  EXPECT_TRUE(anim->IsPlayingClip(0));
  EXPECT_EQ(anim->GetCurrentClipName(0), "die");
  // The clip's 0.4 s are 24 frames, so 23 leave it one frame from its end and the next frame
  // finishes it.
  Frames(23);  // 23/60 s of 0.4
  EXPECT_TRUE(anim->IsPlayingClip(0));
  Frames(1);
  EXPECT_FALSE(anim->IsPlayingClip(0));
  EXPECT_EQ(anim->GetCurrentClipName(0), "");
  Frames(10);
  EXPECT_TRUE(anim->IsInState(0, "Dead")) << "the bool that holds it there does not restart it";
  // Time keeps running after a clip that does not loop has ended: 34 frames are 0.567 s, and
  // divided by 0.4 that is about 1.42. A restart by the still true bool would have brought it down
  // again.
  EXPECT_NEAR(anim->GetNormalizedTime(0), 34 / 60.0 / 0.4, 1e-4);
}

TEST_F(AnimatorTest, BoolSwingFinishesThePassItIsInBeforeLeaving) {
  anim->SetBool("cutting", true);
  anim->SetFloat("swingSpeed", 2.0f);  // a 0.6 s swing now takes 0.3 s
  Frames(1);
  ASSERT_TRUE(anim->IsInState(1, "Swing"));
  EXPECT_TRUE(anim->IsPlayingClip(1));
  EXPECT_EQ(anim->GetCurrentClipName(1), "swing");
  // At double speed each frame adds 2/60 s of clip time, so 9 frames reach 0.3 s and a full pass
  // takes 18 frames.
  Frames(9);  // 0.15 s of 0.3: the strike at clip time 0.3 s
  EXPECT_EQ(probe->calls, (Calls{"Strike(1)"}));
  Frames(18);  // half way through the second pass
  EXPECT_EQ(probe->calls, (Calls{"Strike(1)", "Strike(1)"}));

  anim->SetBool("cutting", false);
  // Normalised time was already 1.5 when the bool was cleared, past the transition's exit time of
  // 1. The layer still stays, so on a looping clip the exit time stands for the end of the current
  // pass. 35 frames give 1.167 s of clip time, and the pass ends at 1.2.
  Frames(8);  // 0.583 s: the swing goes on to the end of its pass
  EXPECT_TRUE(anim->IsInState(1, "Swing"));
  EXPECT_TRUE(anim->IsPlayingClip(1));
  Frames(1);  // 0.6 s: the second pass ends and the layer empties
  EXPECT_TRUE(anim->IsInState(1, "Empty"));
  EXPECT_FALSE(anim->IsPlayingClip(1));
  EXPECT_TRUE(anim->IsInState(0, "Idle")) << "layers run independently";
}

TEST_F(AnimatorTest, AnimatorSpeedScalesTimeAndActivationRestartsTheStates) {
  anim->speed = 0.5f;
  anim->SetTrigger("fail");
  // One frame enters the state, then 30 frames at half speed add 0.25 s, which is half of the 0.5
  // s clip.
  Frames(31);
  EXPECT_TRUE(anim->IsInState(0, "Fail")) << "half speed: the clip is only half way";
  EXPECT_NEAR(anim->GetNormalizedTime(0), 0.5, 1e-4);

  // Set while Fail is playing, so it has no visible effect yet and only shows whether the value
  // outlives the deactivation.
  anim->SetFloat("velocity", 3.0f);
  anim->sceneObject().SetActive(false);
  Frames(5);
  anim->sceneObject().SetActive(true);
  // Checked before another frame runs. The velocity of 3 is kept, so the next frame could already
  // move the layer from Idle to Run.
  EXPECT_TRUE(anim->IsInState(0, "Idle"));
  EXPECT_FLOAT_EQ(anim->GetFloat("velocity"), 3.0f) << "parameters survive a deactivation";
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
  anim->SetBool("torch", true);
  anim->SetBool("torch", true);
  EXPECT_FALSE(anim->GetBool("torch"));
  // A setter must match the parameter's declared type. The mismatch warns and leaves the bool
  // false instead of converting 2 to true.
  anim->SetFloat("cutting", 2.0f);  // a Bool, not a Float
  EXPECT_FALSE(anim->GetBool("cutting"));
  anim->Play("Nowhere");
  EXPECT_EQ(anim->GetCurrentStateName(7), "");
  EXPECT_FALSE(anim->IsPlayingClip(-1));
  Frames(1);
  EXPECT_TRUE(anim->IsInState(0, "Idle"));
  // Setting "torch" twice and then reading it adds one warning in total, since the warning is tied
  // to the unknown name and not to the call.
  EXPECT_EQ(tw->log().Count(LogType::Warning), 5);  // torch, cutting as Float, Nowhere, layer 7, layer -1

  // An animator without a controller has no layers or parameters. The two triggers and the state
  // query below together add a single warning, from 5 to 6, although the trigger names differ.
  Animator& bare = (*tw)->CreateObject("Bare").AddComponent<Animator>();
  bare.SetTrigger("x");
  bare.SetTrigger("y");
  EXPECT_EQ(bare.layerCount(), 0);
  EXPECT_EQ(bare.GetCurrentStateName(0), "");
  Frames(1);
  EXPECT_EQ(tw->log().Count(LogType::Warning), 6);
}

// Every condition mode on a controller built in code: one transition A → B per case.
struct ConditionCase {
  AnimatorParameterType type;
  AnimatorConditionMode mode;
  // If and IfNot look at the parameter's truth alone, so their cases leave this at 0.
  float threshold;
  float value;  // the Float/Int value set, or 0/1 for Bool and Trigger
  bool moves;
};

TEST_F(AnimatorTest, ClipCurvesMoveTheModelWhileTheStatePlaysAndPutItBackAfter) {
  Transform* model = anim->transform().Find("Model");
  ASSERT_NE(model, nullptr);
  Frames(1);
  anim->SetTrigger("fail");
  // One frame enters Fail and 15 play 0.25 s, half way between the keys at 0 and 90 degrees, hence
  // 45.
  Frames(1 + 15);
  EXPECT_NEAR(model->localEulerAngles().x, 45.0f, 2.0f) << "half way through the flinch";
  EXPECT_NEAR(model->localEulerAngles().y, 30.0f, 0.01f);
  // The clip needs 15 more frames to end, and the other 5 run in Idle, which has no curves. The
  // model must therefore return to its scene rotation instead of keeping the clip's last pose.
  Frames(20);
  EXPECT_TRUE(anim->IsInState(0, "Idle"));
  EXPECT_NEAR(model->localEulerAngles().x, 0.0f, 0.01f) << "no state moves it, so it is back at rest";
  EXPECT_TRUE(tw->log().Contains(LogType::Warning, "no child 'Model/Nowhere'")) << "a wrong path warns";
}

// Each state moves its own properties, however often the layer goes back and forth: running
// lifts the model, the flinch turns it, and whichever is not playing is at rest.
TEST_F(AnimatorTest, EachStateMovesItsOwnCurvesAcrossStateChanges) {
  Transform* model = anim->transform().Find("Model");
  ASSERT_NE(model, nullptr);
  anim->SetFloat("velocity", 1.0f);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The first frame may be the one that enters Run and the second plays it. The clip has a
    // single key, so the lift is 1 at whatever time it is sampled.
    Frames(2);
    ASSERT_TRUE(anim->IsInState(0, "Run"));
    EXPECT_NEAR(model->localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(model->localEulerAngles().x, 0.0f, 0.01f);
    anim->SetTrigger("fail");
    // One frame enters Fail and 14 play 0.233 s of it, turning the model by about 42 degrees, well
    // above the 20 asked for below.
    Frames(15);
    ASSERT_TRUE(anim->IsInState(0, "Fail"));
    EXPECT_NEAR(model->localPosition().y, 0.0f, 1e-5f) << "the run's lift is put back";
    EXPECT_GT(model->localEulerAngles().x, 20.0f);
    // 16 frames finish the clip. Velocity is still 1, so the layer passes through Idle back to
    // Run, and the second round starts from a real return rather than a first entry.
    Frames(20);  // the flinch ends; back to idle, and on to running
  }
}

TEST(AnimatorCurves, KeysAreHeldOutsideAndBlendedLinearlyBetween) {
  AnimatorCurve c;
  // Two keys share the time 0.75, which makes a jump there. Half way between 0.25 and 0.75 the
  // blend aims at the first of them, giving (1, 0, -1), while times after it hold the second.
  c.keys = {{0.25f, Vector3(0)}, {0.75f, Vector3(2, 0, -2)}, {0.75f, Vector3(5)}};
  EXPECT_EQ(c.Sample(0.0f), Vector3(0));
  EXPECT_EQ(c.Sample(0.5f), Vector3(1, 0, -1));
  EXPECT_EQ(c.Sample(1.0f), Vector3(5)) << "after the last key";
}

TEST(AnimatorConditions, EachModeComparesAsWritten) {
  using T = AnimatorParameterType;
  using M = AnimatorConditionMode;
  // The cases with value equal to threshold pin Greater and Less as strict comparisons: 0.5
  // against 0.5 does not move.
  const ConditionCase cases[] = {
      {T::Bool, M::If, 0, 1, true},          {T::Bool, M::If, 0, 0, false},
      {T::Bool, M::IfNot, 0, 0, true},       {T::Bool, M::IfNot, 0, 1, false},
      {T::Trigger, M::If, 0, 1, true},       {T::Trigger, M::If, 0, 0, false},
      {T::Float, M::Greater, 0.5f, 0.6f, true}, {T::Float, M::Greater, 0.5f, 0.5f, false},
      {T::Float, M::Less, 0.5f, 0.4f, true}, {T::Float, M::Less, 0.5f, 0.5f, false},
      {T::Int, M::Greater, 2, 3, true},      {T::Int, M::Greater, 2, 2, false},
      {T::Int, M::Less, 2, 1, true},         {T::Int, M::Equals, 3, 3, true},
      {T::Int, M::Equals, 3, 4, false},      {T::Int, M::NotEqual, 3, 4, true},
      {T::Int, M::NotEqual, 3, 3, false},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.type)) + " " + EnumName(c.mode) + " " + std::to_string(c.threshold) +
                 " with " + std::to_string(c.value));
    // Declared before the world so that it is destroyed after it, since the animator inside the
    // world points at this controller.
    AnimatorController ctrl;
    test::TestWorld tw;
    ctrl.parameters = {{"p", c.type, {}}};
    AnimatorLayer layer;
    layer.name = "Base";
    layer.states.resize(2);
    layer.states[0].name = "A";
    layer.states[1].name = "B";
    AnimatorTransition tr;
    tr.from = "A";
    tr.to = "B";
    tr.conditions = {{"p", c.mode, c.threshold}};
    layer.transitions = {tr};
    ctrl.layers = {layer};
    // Comes after the layers are in place, because the transition refers to its states and its
    // parameter by name. An empty result means that nothing was reported about them.
    ASSERT_TRUE(ctrl.Link().empty());

    Animator& a = tw->CreateObject("A").AddComponent<Animator>();
    a.controller = &ctrl;
    // Each type needs its own setter, since a mismatched one would log a warning and fail the
    // count at the end.
    switch (c.type) {
      case T::Bool: a.SetBool("p", c.value != 0); break;
      // A trigger can be raised but has no value to set, so the 0 case leaves it untouched.
      case T::Trigger: if (c.value != 0) a.SetTrigger("p"); break;
      case T::Float: a.SetFloat("p", c.value); break;
      case T::Int: a.SetInteger("p", static_cast<int>(c.value)); break;
    }
    // One frame is enough, because a transition without an exit time is taken as soon as its
    // conditions hold.
    tw.Step(1);
    EXPECT_EQ(a.IsInState(0, "B"), c.moves);
    EXPECT_EQ(tw.log().Count(LogType::Warning), 0);
  }
}

}  // namespace
