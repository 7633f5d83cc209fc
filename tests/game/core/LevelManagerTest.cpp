// The world hub: travel behind the transition screen, the death sequence, the land and boss
// events, respawn points and the developer actions.
#include <gtest/gtest.h>

#include <vector>

#include "CoreFixtures.h"
#include "core/StateManager.h"
#include "core/UIManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "player/MovementController.h"

using namespace core_test;

namespace {

// Drives the hub through whole travel and death sequences and measures in game time when each
// stage happens. The fixture loads the hub, the hero and a transition animator, steps once, and
// then records every travel event with its time. Timed tests step frame by frame until a state
// appears and compare the time passed with the expected delays. A stage can only be noticed on a
// frame, so each wait may run over by one kFrame, plus a little for float rounding. The other
// tests call the hub directly and check events, respawn points and the store.
constexpr float kFrame = 1.0f / 60.0f;

// The hub, the hero and the screen flow with its transition screen.
std::string TravelScene() {
  // The added text opens with a comma because kHubObjects ends without one; Scene() then wraps the
  // joined list.
  return Scene(std::string(kHubObjects) + R"(,
    {"id": "flow", "name": "StateManager", "components": [
       {"type": "StateManager", "uiManager": {"ref": "flow"}},
       {"type": "UIManager", "transitionAnim": {"ref": "transition"}}]},
    {"id": "transition", "name": "Transition", "components": [{"type": "Animator"}]})");
}

// The controller is declared before tw and so is destroyed after it, which keeps the animator's
// raw pointer to it valid for as long as the world exists.
class LevelManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The transition screen's controller: two triggers that stay set, so the test can see them.
    controller.parameters = {{"Start", engine::AnimatorParameterType::Trigger, {}},
                             {"Open", engine::AnimatorParameterType::Trigger, {}}};
    engine::AnimatorLayer layer;
    layer.name = "Base";
    // The only state has no transitions, so nothing uses up a trigger once it is set.
    layer.states.push_back(engine::AnimatorState{});
    layer.states.back().name = "Shown";
    controller.layers.push_back(layer);

    tw.LoadScene(TravelScene());
    hub = LevelManager::instance;
    hero = MovementController::instance;
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hero, nullptr);
    transition = tw->Find("Transition")->GetComponent<engine::Animator>();
    // Attached before the first step, so the animator already has both triggers when the world
    // starts running.
    transition->controller = &controller;
    torch = tw->Find("Torch", true);
    tw.Step();

    // Added after the step, so only travels caused by a test are recorded. Both vectors grow
    // together: travelTimes[i] belongs to travels[i].
    LevelManager::travel.Add([this](RenderingMode mode) {
      travels.push_back(mode);
      travelTimes.push_back(engine::Time::time);
    });
  }

  // Remains true after the first travel until the trigger is reset, so a test that waits for a
  // second transition has to reset it first.
  bool Covered() { return transition->GetBool("Start"); }
  bool Opened() { return transition->GetBool("Open"); }

  engine::AnimatorController controller;
  test::TestWorld tw;
  LevelManager* hub = nullptr;
  MovementController* hero = nullptr;
  engine::Animator* transition = nullptr;
  SceneObject* torch = nullptr;
  std::vector<RenderingMode> travels;
  std::vector<float> travelTimes;
};

}  // namespace

// Expected timeline for a delay of 1.0 s: transition at 0, teleport and travel event at 1.0,
// control and opening at 1.6. The last 0.6 s come on top of the delay that was passed in.
TEST_F(LevelManagerTest, EnteringADungeonTeleportsAtTheDelayAndGivesControlBackLater) {
  const Vector3 crypt(50, -10, 3);
  hero->active = false;  // as after stepping into an entrance
  // Gives the hero a target, so that its disappearance can be seen when the travel begins.
  hero->SetTargetToGo(true, Vector3(1, 2, 3));
  const float start = engine::Time::time;
  hub->StartTravel(1.0f, RenderingMode::Dungeons, crypt);

  EXPECT_TRUE(hub->inDungeon);
  EXPECT_TRUE(Covered()) << "the transition starts at once";
  EXPECT_FALSE(hero->targetToGo) << "the target arrow is hidden";

  const float teleported = StepUntil(tw, [&] { return !travels.empty(); });
  EXPECT_NEAR(teleported, 1.0f, kFrame + 1e-4f);
  EXPECT_EQ(travels, std::vector<RenderingMode>{RenderingMode::Dungeons});
  EXPECT_EQ(hero->transform().position(), crypt);
  EXPECT_TRUE(torch->activeSelf()) << "the torch is lit in dungeons";
  EXPECT_FALSE(hero->active);
  EXPECT_FALSE(Opened());

  StepUntil(tw, [&] { return hero->active; });
  EXPECT_NEAR(engine::Time::time - travelTimes[0], 0.6f, kFrame + 1e-4f);
  // Two waits follow each other here, the delay and the 0.6 s, and each can run over by a frame,
  // hence the double tolerance.
  EXPECT_NEAR(engine::Time::time - start, 1.6f, 2 * kFrame + 1e-4f);
  EXPECT_TRUE(Opened()) << "the transition opens with the control";
}

// Expected timeline from the hit: died event at 0, transition and loss of control at 0.7, teleport
// at 1.7, control back at 2.3. These are waits of 0.7, 1.0 and 0.6 s in a row.
TEST_F(LevelManagerTest, DeathTravelsHomeOutdoorsAndHandsControlBack) {
  int died = 0;
  float diedAt = -1.0f;
  LevelManager::playerDied.Add([&] {
    ++died;
    diedAt = engine::Time::time;
  });
  hub->SetNextSpawn(2);
  hub->StartTravel(0.0f, RenderingMode::Dungeons, Vector3(70, -5, 0));
  // With a delay of 0, one second also covers the 0.6 s until control returns, so the first
  // journey is over before the hero dies.
  tw.Advance(1.0f);  // standing in a dungeon with the torch lit
  ASSERT_TRUE(torch->activeSelf());
  travels.clear();
  travelTimes.clear();
  // Without these resets Covered() would still hold from the dungeon journey, and the wait below
  // would end at once with a time of 0.
  transition->ResetTrigger("Start");
  transition->ResetTrigger("Open");

  const float hit = engine::Time::time;
  hub->StartRoutine(hub->PlayerDead());
  EXPECT_EQ(died, 1);
  EXPECT_EQ(diedAt, hit) << "the died event is raised at once";
  EXPECT_TRUE(hero->active);

  StepUntil(tw, [&] { return Covered(); });
  EXPECT_NEAR(engine::Time::time - hit, 0.7f, kFrame + 1e-4f);
  EXPECT_FALSE(hero->active) << "the hero is dead during the transition";
  EXPECT_FALSE(torch->activeSelf());
  EXPECT_FALSE(hub->inDungeon);

  StepUntil(tw, [&] { return !travels.empty(); });
  EXPECT_NEAR(engine::Time::time - hit, 1.7f, 2 * kFrame + 1e-4f);
  EXPECT_EQ(travels, std::vector<RenderingMode>{RenderingMode::Outside});
  EXPECT_EQ(hero->transform().position(), Vector3(20, 0, 0)) << "back at the current spawn point";
  EXPECT_FALSE(torch->activeSelf()) << "no torch outdoors";

  StepUntil(tw, [&] { return hero->active; });
  EXPECT_NEAR(engine::Time::time - hit, 2.3f, 2 * kFrame + 1e-4f);
  EXPECT_TRUE(Opened());
  // Runs on well past the end to show that neither the death nor the journey home is repeated.
  tw.Advance(2.0f);
  EXPECT_EQ(died, 1);
  EXPECT_EQ(travels.size(), 1u);
}

TEST_F(LevelManagerTest, ASecondTravelDoesNotCancelTheFirst) {
  hub->StartTravel(1.0f, RenderingMode::Sanctuary, Vector3(5, 0, 0));
  tw.Advance(0.5f);
  hub->StartTravel(1.0f, RenderingMode::Outside, Vector3(9, 0, 0));
  tw.Advance(1.2f);

  EXPECT_EQ(travels, (std::vector<RenderingMode>{RenderingMode::Sanctuary, RenderingMode::Outside}));
  EXPECT_EQ(hero->transform().position(), Vector3(9, 0, 0));
  EXPECT_FALSE(hub->inDungeon);
}

// Land ids run from 0 to 18 with both ends included, which makes 19 events. They are raised inside
// the call, so no frame is needed.
TEST_F(LevelManagerTest, DiscoverAllLandsRaisesEveryLandInOrder) {
  std::vector<int> lands;
  LevelManager::unlockLand.Add([&](int id) { lands.push_back(id); });
  hub->DiscoverAllLands();

  std::vector<int> expected;
  for (int i = 0; i <= 18; ++i) expected.push_back(i);
  EXPECT_EQ(lands, expected);

  // Starts at -1, so an event that is never raised cannot look like a valid boss id.
  int boss = -1;
  LevelManager::bossFight.Add([&](int id) { boss = id; });
  hub->StartBossFight(4);
  EXPECT_EQ(boss, 4);
}

TEST_F(LevelManagerTest, SetNextSpawnMovesTheHerosHomeAndIsSaved) {
  hub->SetNextSpawn(3);
  EXPECT_EQ(hub->playerSpawnIndex, 3);
  EXPECT_EQ(tw.store().GetInt("Player Spawn Point"), 3);
  EXPECT_EQ(hero->startSpawnPos, Vector3(30, 0, 5));
  EXPECT_EQ(hub->SpawnPoint(), Vector3(30, 0, 5));

  // A point the scene does not have would be saved and break every later start.
  for (int bad : {4, -1}) {
    hub->SetNextSpawn(bad);
    EXPECT_EQ(hub->playerSpawnIndex, 3) << bad;
    EXPECT_EQ(tw.store().GetInt("Player Spawn Point"), 3) << bad;
  }
  EXPECT_TRUE(tw.log().Contains(engine::LogType::Warning, "SetNextSpawn(4)"));
}

// The stored 9 stays in playerSpawnIndex, and only SpawnPoint() replaces it with the first point.
// The index is compared without a step, so it is read during loading.
TEST(LevelManagerStart, AStoredSpawnIndexTheSceneLacksFallsBackToTheFirstPoint) {
  test::TestWorld tw;
  tw.store().SetInt("Player Spawn Point", 9);
  tw.LoadScene(HubScene());
  EXPECT_EQ(LevelManager::instance->playerSpawnIndex, 9);
  EXPECT_EQ(LevelManager::instance->SpawnPoint(), Vector3(0, 0, 0));
}

// The reset empties the whole store, including the land and the spawn point saved just before, but
// leaves the index held in memory alone.
TEST_F(LevelManagerTest, DeveloperActions) {
  tw.store().SetInt("Land 3", 1);
  hub->SetNextSpawn(1);
  hub->ResetProgress();
  EXPECT_TRUE(tw.store().Keys().empty());
  EXPECT_TRUE(tw.log().Contains(engine::LogType::Error, "CLOSE AND RE-OPEN THE GAME!"));
  EXPECT_EQ(hub->playerSpawnIndex, 1) << "the running game keeps its state until restarted";

  EXPECT_FALSE(hub->cheatTools);
  hub->ToggleCheatTools();
  EXPECT_TRUE(hub->cheatTools);
  hub->ToggleCheatTools();
  EXPECT_FALSE(hub->cheatTools);
}
