// The screens: the menu, game and finish screens changing through the state manager, the game
// screen stepping aside during conversations, the transition screen's timing and the engine
// settings the state manager applies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "CoreFixtures.h"
#include "core/FinishState.h"
#include "core/GameState.h"
#include "core/MenuState.h"
#include "core/ScreenTransition.h"
#include "core/StateManager.h"
#include "core/UIManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/run/DelayedCalls.h"
#include "engine/run/RoutineScheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/SDKManager.h"
#include "world/DialogueSystem.h"

using namespace core_test;

namespace {

// Drives the screens through the state manager and reads the outcome from which objects are
// active, which buttons are locked, which routines run and how far the transition covers the view.
// Most tests share a fixture that loads one scene holding all the screens, steps it once and keeps
// pointers to the two managers. Time moves as the tests step the world, so measured times are
// allowed about one frame of error. The last two tests build worlds of their own, one for each
// order of creation and one for a scene that is reloaded from disk.
constexpr float kFrame = 1.0f / 60.0f;

// The flow object, the three screens (the finish screen authored hidden), the transition screen
// on the shipped controller, and the dialogue system.
const char* kScreens = R"(
  {"id": "flow", "name": "Flow", "components": [
     {"type": "StateManager", "uiManager": {"ref": "flow"}},
     {"type": "UIManager", "stateType": "Menu", "menuState": {"ref": "menu"}, "gameState": {"ref": "game"},
      "finishState": {"ref": "finish"}, "transitionAnim": {"ref": "transition"},
      "transitionImage": {"ref": "transition"}}]},
  {"id": "menu", "name": "Menu", "rect": {}, "components": [
     {"type": "MenuState", "stateManager": {"ref": "flow"}, "btns": [{"ref": "play"}]}],
   "children": [{"id": "play", "name": "Play", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]}]},
  {"id": "game", "name": "Game", "rect": {}, "components": [
     {"type": "GameState", "miniDisplay": {"ref": "list"}, "btns": [{"ref": "skip"}]}],
   "children": [
     {"id": "skip", "name": "Skip", "active": false, "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]},
     {"id": "list", "name": "MaterialList", "rect": {}}]},
  {"id": "finish", "name": "Finish", "rect": {}, "components": [{"type": "FinishState", "disableOnAwake": true}]},
  {"id": "transition", "name": "Transition", "rect": {}, "components": [
     {"type": "Image", "raycastTarget": false}, {"type": "Animator", "controller": "controllers/ScreenTransition"},
     {"type": "ScreenTransition"}]},
  {"id": "dialogues", "name": "Dialogues", "components": [{"type": "DialogueSystem"}]}
)";

// Each test gets a new fixture with a world of its own. The two raw pointers refer to components
// of the loaded scene, so they hold good while that scene stays loaded.
class ScreenFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.LoadScene(Scene(kScreens));
    // The first frame runs before the test body, so the tests begin with screens that have already
    // started.
    tw.Step();
    flow = StateManager::instance;
    ASSERT_NE(flow, nullptr);
    screens = flow->uiManager.get();
    ASSERT_NE(screens, nullptr);
  }

  // Passing true makes the search include inactive objects, which Shown needs in order to report a
  // hidden screen. The result is dereferenced unchecked, so the name must exist in kScreens.
  SceneObject& Object(const char* name) { return *tw->Find(name, true); }
  bool Shown(const char* name) { return Object(name).activeSelf(); }
  engine::Button& Button(const char* name) { return *Object(name).GetComponent<engine::Button>(); }
  ScreenTransition& Transition() { return *Object("Transition").GetComponent<ScreenTransition>(); }
  // Running routines are counted by the instance id of the behaviour that owns them, which lets a
  // test see a change of screen that is still under way.
  size_t RoutinesOf(const Behaviour& b) { return tw->routines().RunningCount(b.instanceId()); }

  test::TestWorld tw;
  StateManager* flow = nullptr;
  UIManager* screens = nullptr;
};

TEST_F(ScreenFlowTest, ScreensStartAsAuthored) {
  EXPECT_TRUE(Shown("Menu"));
  // The game screen is active together with the menu from the start, so starting the game hides
  // the menu and has no need to show the game screen.
  EXPECT_TRUE(Shown("Game"));
  EXPECT_FALSE(Shown("Finish")) << "the finish screen is authored to start hidden";
  EXPECT_EQ(screens->GetCurrentState(), StateType::Menu);
  EXPECT_EQ(screens->stateMethods.size(), 4u);
}

TEST_F(ScreenFlowTest, StartingTheGameLocksTheMenuAtOnceAndHidesItLater) {
  // Taken before the request, so the difference below covers the whole way out.
  const float start = engine::Time::time;
  flow->StartGame();
  EXPECT_TRUE(screens->win);
  EXPECT_FALSE(Button("Play").interactable()) << "the menu's first button locks at once";
  EXPECT_TRUE(Shown("Menu"));

  const float hidden = StepUntil(tw, [&] { return !Shown("Menu"); });
  // One frame plus a little rounding slack is allowed: with kFrame about 0.0167, anything from
  // roughly 0.283 to 0.317 s passes.
  EXPECT_NEAR(engine::Time::time - start, 0.3f, kFrame + 1e-4f);
  EXPECT_LE(hidden, 0.3f + kFrame);
  EXPECT_TRUE(Shown("Game"));
  EXPECT_EQ(screens->GetCurrentState(), StateType::Menu) << "the reported state is authored, not tracked";
}

TEST_F(ScreenFlowTest, LosingLeavesTheGameScreenAndEntersTheFinishScreenAfterItsWayOut) {
  flow->StartGame();
  // Half a second outlasts the menu's 0.3 s way out, so that change is over before the next one
  // begins.
  tw.Advance(0.5f);
  // The skip button is authored inactive; showing it first means the lock is checked on a button
  // that is on screen.
  Object("Skip").SetActive(true);

  const float start = engine::Time::time;
  flow->FinishGame(false);
  EXPECT_FALSE(screens->win);
  EXPECT_FALSE(Button("Skip").interactable());
  EXPECT_EQ(screens->gameState->animOutTime, 0.3f);
  EXPECT_EQ(RoutinesOf(*screens), 1u) << "the finish screen is entering";

  StepUntil(tw, [&] { return !Shown("Game"); });
  // The count of routines on the UI manager is 1 right after the call and 0 once this wait of
  // about 0.3 s has ended, so the entry finishes no later than the frame in which the game screen
  // is seen hidden.
  EXPECT_NEAR(engine::Time::time - start, 0.3f, kFrame + 1e-4f);
  EXPECT_EQ(RoutinesOf(*screens), 0u) << "the finish screen's entry waits for the game screen's way out";
}

TEST_F(ScreenFlowTest, HoldingTheMouseButtonOnTheMenuStartsTheGameOnce) {
  auto& script = tw->GetSystem<engine::InputSystem>().UseScriptedInput();
  // A second without input is over three times the menu's 0.3 s way out, so a change that started
  // by itself would have hidden the menu or left a delayed call.
  tw.Advance(1.0f);
  EXPECT_EQ(tw->delayedCalls().Count(), 0u) << "nothing happens before a press";

  // The press is scheduled for the coming frame. No release follows, so the button stays down
  // through all the steps below.
  script.MouseDown(script.frame() + 1, 0, {100, 100});
  // Ten frames are about 0.17 s, less than the 0.3 s way out, so the delayed hide is still pending
  // and can be counted. A request made in every held frame would leave more than one call.
  tw.Step(10);  // held for a while: the menu hides after 0.3 s but asks only once
  EXPECT_TRUE(Object("Menu").GetComponent<MenuState>()->clicked);
  EXPECT_EQ(tw->delayedCalls().Count(), 1u) << "one change of screen, one way out";
  tw.Advance(0.3f);
  EXPECT_FALSE(Shown("Menu"));
}

TEST_F(ScreenFlowTest, AConversationHidesTheMaterialListForItsWholeLengthHoweverOftenTheScreenSubscribed) {
  DialogueSystem& dialogues = *DialogueSystem::instance;
  GameState& game = *screens->gameState;
  tw.Advance(0.1f);  // the screen's own subscription, one physics step after it was enabled
  // Init may run more than once, here twice on top of the screen's own subscription. Each event
  // must still hold one listener, or a single conversation would be handled several times.
  game.Init();
  game.Init();
  EXPECT_EQ(dialogues.dialogueStarted.Count(), 1);
  EXPECT_EQ(dialogues.dialogueEnded.Count(), 1);

  dialogues.dialogueStarted.Invoke();
  EXPECT_FALSE(Shown("MaterialList"));
  // No end event is sent during these two seconds, which shows that the list waits for the event
  // and does not return after some delay.
  tw.Advance(2.0f);
  EXPECT_FALSE(Shown("MaterialList"));
  dialogues.dialogueEnded.Invoke();
  EXPECT_TRUE(Shown("MaterialList"));

  // A hidden screen hears nothing, and listens again one physics step after it is shown.
  Object("Game").SetActive(false);
  // Unsubscribing happens at once when the screen is hidden, with no step in between. The start
  // event sent next therefore reaches nobody and the list stays as the last conversation left it.
  EXPECT_EQ(dialogues.dialogueStarted.Count(), 0);
  dialogues.dialogueStarted.Invoke();
  EXPECT_TRUE(Shown("MaterialList"));
  Object("Game").SetActive(true);
  EXPECT_EQ(dialogues.dialogueStarted.Count(), 0);
  tw.Advance(engine::Time::fixedDeltaTime);
  EXPECT_EQ(dialogues.dialogueStarted.Count(), 1);
}

TEST_F(ScreenFlowTest, TheDialogueSkipButtonIsShownAndHiddenThroughTheStateManager) {
  // Skip starts out inactive, so the first check sees a real change and the second sees it undone.
  flow->SetDialogueSkipButton(true);
  EXPECT_TRUE(Shown("Skip"));
  flow->SetDialogueSkipButton(false);
  EXPECT_FALSE(Shown("Skip"));
}

TEST_F(ScreenFlowTest, TheTransitionCoversTheViewAndUncoversItOnRequest) {
  EXPECT_EQ(Transition().Coverage(), 0.0f);
  flow->StartTransition();
  tw.Advance(0.25f);
  // A quarter of a second is half of the closing time. At an even pace one frame is 0.0167 / 0.5,
  // about 0.033 of the way, so the tolerance of 0.05 absorbs a start that comes one frame late.
  EXPECT_NEAR(Transition().Coverage(), 0.5f, 0.05f);
  tw.Advance(0.25f + kFrame);  // the animator takes the trigger in its next frame
  EXPECT_EQ(Transition().Coverage(), 1.0f);
  tw.Advance(2.0f);
  EXPECT_EQ(Object("Transition").GetComponent<engine::Image>()->color.a, 1.0f) << "held shut until asked";

  flow->EndTransition();
  tw.Advance(0.25f);
  EXPECT_NEAR(Transition().Coverage(), 0.5f, 0.05f);
  // Together with the 0.25 s above this makes 0.55 s, three frames more than the half second that
  // opening takes.
  tw.Advance(0.3f);
  EXPECT_EQ(Transition().Coverage(), 0.0f);
  EXPECT_EQ(Object("Transition").GetComponent<engine::Image>()->color.a, 0.0f);
}

TEST_F(ScreenFlowTest, OverlappingTravelsOpenOnceAndLeaveNoTriggerBehind) {
  // A travel started 0.2 s into another: two covers, and the two arrivals 0.2 s apart.
  flow->StartTransition();
  tw.Advance(0.2f);
  flow->StartTransition();
  // This ends 1.6 s after the first travel began. Two covers of half a second each would fit in
  // that time even one after the other, so the view must be shut by now.
  tw.Advance(1.4f);
  ASSERT_EQ(Transition().Coverage(), 1.0f);
  flow->EndTransition();
  float last = Transition().Coverage();
  bool closesNeverAgain = true;
  // The 120 frames are two seconds, enough for the view to open, close and open again if the
  // second request were to restart the movement.
  for (int frame = 0; frame < 120; ++frame) {
    // Frame 12 is 0.2 s after the first arrival, the same gap as between the two departures, and
    // falls while the view is still opening.
    if (frame == 12) flow->EndTransition();
    tw.Step();
    const float now = Transition().Coverage();
    // Coverage may fall or stay, and one rise clears the flag for good. The final value alone
    // would miss a view that closed briefly and opened again.
    closesNeverAgain = closesNeverAgain && now <= last;
    last = now;
  }
  EXPECT_TRUE(closesNeverAgain) << "the view opens in one movement, without closing again";
  EXPECT_EQ(Transition().Coverage(), 0.0f);

  flow->StartTransition();
  // Closing takes half a second, which leaves a full second in which a left-over trigger would
  // start to open the view.
  tw.Advance(1.5f);
  EXPECT_EQ(Transition().Coverage(), 1.0f) << "no trigger was left over to open the next travel early";
}

// Every component that sets the frame rate on creation: the last one created decides.
TEST(StateManagerSettings, AppliesTheEngineSettingsAndTheLastFrameRateSetterWins) {
  struct Case {
    const char* objects;
    int frameRate;
  };
  // The second and third rows hold the same two components in opposite order: StateManager sets
  // 60, SDKManager sets 90, and the later object in the scene decides. The expected rates
  // alternate, so a value left over from the row before would fail the check.
  const Case cases[] = {
      {R"({"id": "a", "components": [{"type": "StateManager"}]})", 60},
      {R"({"id": "a", "components": [{"type": "StateManager"}]}, {"id": "b", "components": [{"type": "SDKManager"}]})",
       90},
      {R"({"id": "b", "components": [{"type": "SDKManager"}]}, {"id": "a", "components": [{"type": "StateManager"}]})",
       60},
  };
  for (const Case& c : cases) {
    test::TestWorld tw;
    tw.LoadScene(Scene(c.objects));
    EXPECT_EQ(engine::Application::targetFrameRate, c.frameRate) << c.objects;
    EXPECT_EQ(engine::Application::vSyncCount, 0);
    EXPECT_EQ(tw->tweens().Capacity(), 2000u);
  }
}

// Back to the menu covers the view and, a second later, loads the active scene afresh.
TEST(StateManagerFlow, NextLevelCoversTheViewAndReloadsTheActiveScene) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("isleforge-flow-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "scenes");
  std::filesystem::create_directories(root / "controllers");
  // The world below gets this directory as its asset root, so the controller named in kScreens has
  // to be copied into it. The source path is relative, so the test must run from the directory
  // that contains assets. Overwriting matters when a file is already there, because copy_file
  // would otherwise throw.
  std::filesystem::copy_file("assets/controllers/ScreenTransition.json", root / "controllers/ScreenTransition.json",
                             std::filesystem::copy_options::overwrite_existing);
  // The temporary stream is closed at the end of this statement, so the whole scene is on disk
  // before it is loaded.
  std::ofstream(root / "scenes/Isle.json") << Scene(kScreens);
  {
    test::TestWorldOptions o;
    o.assetRoot = root.string();
    test::TestWorld tw(std::move(o));
    std::vector<engine::ContentError> problems;
    ASSERT_TRUE(tw->sceneManager().LoadScene("Isle", engine::LoadSceneMode::Single, problems))
        << engine::FormatErrors(problems);
    tw.Step();
    // Kept to tell the old menu object from the new one. After the reload the pointer is compared
    // and not dereferenced, since its object belongs to the replaced scene.
    SceneObject* before = tw->Find("Menu");
    auto* transition = tw->Find("Transition")->GetComponent<ScreenTransition>();

    const float start = engine::Time::time;
    StateManager::instance->NextLevel();
    // Half a second for the cover, plus the frame in which the animator takes the trigger.
    tw.Advance(0.5f + 1.0f / 60.0f);
    EXPECT_EQ(transition->Coverage(), 1.0f);
    // About 0.92 s have now passed since the request, still short of the one second.
    tw.Advance(0.4f);
    EXPECT_EQ(tw->Find("Menu"), before) << "not reloaded before a second has passed";

    // The reload is asked for at 1 s and, in fixed-step time, done in the frame after.
    tw.Advance(0.1f + 1.0f / 60.0f);
    EXPECT_NE(tw->Find("Menu"), before);
    EXPECT_GE(engine::Time::time - start, 1.0f);
    ASSERT_NE(tw->activeScene(), nullptr);
    EXPECT_EQ(tw->activeScene()->name(), "Isle");
    // A scene added on top of the old one would leave two UI managers.
    EXPECT_EQ(tw->FindAll<UIManager>().size(), 1u) << "the old scene is replaced";
  }
  std::filesystem::remove_all(root);
}

}  // namespace
