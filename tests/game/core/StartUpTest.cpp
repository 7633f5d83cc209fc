// Start-up: the boot scene waits, brings in the static scene in its place and the dynamic scene
// on top while the loading bar follows the second load, and the dynamic scene's loader then
// restores the lands and the HUD in order. Scenes are real files read by the engine's
// loads (one frame each in fixed-step time); the tests hold a load at its last step where they
// need to look at it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <unistd.h>

#include "CoreFixtures.h"
#include "core/DynamicSceneLoader.h"
#include "core/SceneLoader.h"
#include "core/UIManager.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "player/ExperienceBar.h"
#include "player/TouchJoypadManager.h"
#include "services/SDKManager.h"
#include "world/DialogueSystem.h"
#include "world/Land.h"

using namespace core_test;
using Velmo::TouchJoypadSystem::TouchJoypadManager;

namespace {

// What the world looked like when a land was restored, or when loading was reported done.
struct Moment {
  std::string who;
  int dialogueListeners = -1;
  bool transitionImageOn = false;
};
std::vector<Moment> moments;

Moment Now(const std::string& who) {
  Moment m;
  m.who = who;
  if (DialogueSystem::instance) m.dialogueListeners = DialogueSystem::instance->dialogueStarted.Count();
  if (SceneObject* t = World::Current()->Find("Transition", true))
    m.transitionImageOn = t->GetComponent<engine::Image>()->enabled();
  return m;
}

// A land that notes when it is restored.
class ProbeLand : public Land {
 public:
  void Init() override { moments.push_back(Now(name())); }
};

// The boot loader with the progress it reads held at a chosen figure.
class ProbeSceneLoader : public SceneLoader {
 public:
  std::optional<float> reported;

 protected:
  float LoadProgress(const engine::AsyncOperation& load) const override {
    return reported ? *reported : SceneLoader::LoadProgress(load);
  }
};

}  // namespace

REFLECT_TYPE(ProbeLand, Land) {}
REFLECT_TYPE(ProbeSceneLoader, SceneLoader) {}

namespace {

const char* kBoot = R"({"objects": [
  {"id": "boot", "name": "Boot Screen", "rect": {}, "components": [
     {"type": "Canvas"}, {"type": "ProbeSceneLoader", "loadBar": {"ref": "bar"}}],
   "children": [{"id": "bar", "name": "Bar", "rect": {}, "components": [
     {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25}]}]},
  {"id": "touch", "name": "Touch", "components": [{"type": "TouchJoypadManager"}]},
  {"id": "services", "name": "Services", "components": [{"type": "SDKManager"}]},
  {"id": "logo", "name": "Boot Logo"}]})";

// The hub, copies of the two one-per-game managers, and two lands, one of them switched off.
const char* kStatic = R"({"objects": [
  {"id": "hub", "name": "LevelManager", "components": [
     {"type": "SaveManager"}, {"type": "LevelManager", "saveManager": {"ref": "hub"}}, {"type": "MaterialManager"}]},
  {"id": "touch", "name": "Touch Copy", "components": [{"type": "TouchJoypadManager"}]},
  {"id": "services", "name": "Services Copy", "components": [{"type": "SDKManager"}]},
  {"id": "a", "name": "Land A", "components": [{"type": "ProbeLand"}]},
  {"id": "off", "name": "Land Off", "active": false, "components": [{"type": "ProbeLand"}]}]})";

// The loader, two more lands (one off), the screens with the HUD, the transition screen and the
// dialogue system.
const char* kDynamic = R"({"objects": [
  {"id": "loader", "name": "DynamicSceneLoader", "components": [
     {"type": "DynamicSceneLoader", "uIManager": {"ref": "flow"}}]},
  {"id": "b", "name": "Land B", "components": [{"type": "ProbeLand"}]},
  {"id": "c", "name": "Land C", "active": false, "components": [{"type": "ProbeLand"}]},
  {"id": "flow", "name": "Flow", "components": [
     {"type": "StateManager", "uiManager": {"ref": "flow"}},
     {"type": "UIManager", "gameState": {"ref": "game"}, "transitionImage": {"ref": "transition"}}]},
  {"id": "hud", "name": "HUD", "rect": {}, "components": [{"type": "Canvas"}], "children": [
     {"id": "game", "name": "Game", "rect": {}, "components": [{"type": "GameState", "miniDisplay": {"ref": "list"}}],
      "children": [
        {"id": "list", "name": "MaterialList", "rect": {}, "components": [
           {"type": "MiniDisplay", "MiniDisplayElementObj": {"ref": "row"}}]},
        {"id": "row", "name": "Row", "active": false, "rect": {}, "components": [{"type": "MiniDisplayElement"}]},
        {"id": "xp", "name": "Experience", "rect": {}, "components": [{"type": "ExperienceBar"}]}]},
     {"id": "transition", "name": "Transition", "rect": {}, "components": [{"type": "Image"}]}]},
  {"id": "dialogues", "name": "Dialogues", "components": [{"type": "DialogueSystem"}]}]})";

class StartUpTest : public ::testing::Test {
 protected:
  StartUpTest()
      : root_(std::filesystem::temp_directory_path() / ("isleforge-startup-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(root_ / "scenes");
    Write(SceneLoader::kStaticScene, kStatic);
    Write(SceneLoader::kDynamicScene, kDynamic);
    moments.clear();
  }
  ~StartUpTest() override {
    tw_.reset();
    std::filesystem::remove_all(root_);
  }

  void Write(const std::string& scene, const std::string& json) {
    std::ofstream(root_ / "scenes" / (scene + ".json")) << json;
  }

  void Boot() {
    test::TestWorldOptions o;
    o.assetRoot = root_.string();
    tw_ = std::make_unique<test::TestWorld>(std::move(o));
    tw().store().SetInt(ExperienceBar::SaveStrings::lvl, 3);
    tw().LoadScene(kBoot, engine::LoadSceneMode::Single, "Boot");
    loader = tw()->Find("Boot Screen")->GetComponent<ProbeSceneLoader>();
    bar = tw()->Find("Bar")->GetComponent<engine::Image>();
    tw()->log().AddListener([](const engine::LogEntry& e) {
      if (e.message == DynamicSceneLoader::kLoadingDoneMessage) moments.push_back(Now("done"));
    });
  }

  test::TestWorld& tw() { return *tw_; }
  engine::AsyncOperation& Load() { return *loader->currentLoad(); }

  // Holds the current load and runs the one frame in which its file is read; it then waits for
  // activation at 0.9.
  void HoldReadLoad() {
    Load().allowSceneActivation = false;
    tw().Step();
    ASSERT_EQ(Load().progress(), SceneLoader::kLoadedProgress);
  }

  // Lets the held load activate, which it does in the next frame.
  void Release() {
    // Held by a shared pointer: once it is done, the loader moves on to its next load and lets go
    // of this one.
    const std::shared_ptr<engine::AsyncOperation> load = loader->currentLoad();
    load->allowSceneActivation = true;
    tw().Step();
    ASSERT_TRUE(load->isDone());
  }

  // Boots and runs up to the moment the dynamic scene's file has been read.
  void RunToHeldDynamicLoad() {
    Boot();
    StepUntil(tw(), [&] { return loader->currentLoad() != nullptr; });
    HoldReadLoad();
    Release();
    ASSERT_EQ(Load().sceneName(), SceneLoader::kDynamicScene);
    HoldReadLoad();
  }

  std::filesystem::path root_;
  std::unique_ptr<test::TestWorld> tw_;
  ProbeSceneLoader* loader = nullptr;
  engine::Image* bar = nullptr;
};

TEST_F(StartUpTest, BootWaitsThenReplacesItselfWithTheStaticSceneWithoutMovingTheBar) {
  Boot();
  const float waited = StepUntil(tw(), [&] { return loader->currentLoad() != nullptr; });
  EXPECT_NEAR(waited, 0.4f, 1.0f / 60.0f + 1e-4f);
  EXPECT_EQ(Load().sceneName(), SceneLoader::kStaticScene);

  HoldReadLoad();  // the static load has come as far as it reports before activation
  tw().Step(3);
  EXPECT_EQ(bar->fillAmount(), 0.25f) << "the bar does not follow the static scene's load";
  EXPECT_EQ(tw()->Find("Land A"), nullptr);

  Release();
  EXPECT_NE(tw()->Find("Land A"), nullptr);
  EXPECT_EQ(tw()->Find("Boot Logo"), nullptr) << "the boot scene is replaced";
  EXPECT_EQ(tw()->Find("Boot Screen"), &loader->sceneObject()) << "the loader survives";
  EXPECT_EQ(Load().sceneName(), SceneLoader::kDynamicScene) << "the dynamic load follows at once";
}

TEST_F(StartUpTest, LaterCopiesOfTheOnePerGameManagersDestroyThemselves) {
  Boot();
  TouchJoypadManager* touch = TouchJoypadManager::instance;
  SDKManager* services = SDKManager::instance;
  ASSERT_NE(touch, nullptr);
  ASSERT_NE(services, nullptr);
  StepUntil(tw(), [&] { return loader->currentLoad() != nullptr; });
  HoldReadLoad();
  Release();
  tw().Step();

  EXPECT_EQ(TouchJoypadManager::instance, touch);
  EXPECT_EQ(SDKManager::instance, services);
  EXPECT_EQ(tw()->Find("Touch Copy", true), nullptr);
  EXPECT_EQ(tw()->Find("Services Copy", true), nullptr);
  EXPECT_NE(tw()->Find("Touch"), nullptr) << "the first copies survive the replacing load";
  EXPECT_NE(tw()->Find("Services"), nullptr);
}

TEST_F(StartUpTest, TheBarShowsTheDynamicLoadsProgressOverItsReportedRange) {
  RunToHeldDynamicLoad();
  tw().Step();
  EXPECT_EQ(bar->fillAmount(), 1.0f) << "the engine's 0.9 before activation is a full bar";

  struct Case {
    float progress;
    float fill;
  };
  for (const Case c : {Case{0.45f, 0.5f}, Case{0.0f, 0.0f}, Case{0.9f, 1.0f}, Case{0.18f, 0.2f}}) {
    loader->reported = c.progress;
    tw().Step();
    EXPECT_NEAR(bar->fillAmount(), c.fill, 1e-6f) << "progress " << c.progress;
  }
  EXPECT_NEAR(SceneLoader::BarFill(1.0f), 1.0f / 0.9f, 1e-6f) << "the mapping itself is not clamped";

  Release();
  EXPECT_NEAR(bar->fillAmount(), 0.2f, 1e-6f) << "the bar is not filled up when loading ends";
  EXPECT_FALSE(loader->sceneObject().activeSelf()) << "the boot screen goes";
  EXPECT_NE(tw()->Find("Boot Screen", true), nullptr) << "and stays, inactive";
}

TEST_F(StartUpTest, LoadDoneRestoresTheActiveLandsFirstThenTheHudThenTheCanvas) {
  RunToHeldDynamicLoad();
  Release();

  const std::vector<std::string> order{"Land A", "Land B", "done"};
  std::vector<std::string> seen;
  for (const Moment& m : moments) seen.push_back(m.who);
  ASSERT_EQ(seen, order) << "inactive lands are neither gathered nor restored";
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(moments[i].dialogueListeners, 0) << moments[i].who << " comes before the game screen";
    EXPECT_TRUE(moments[i].transitionImageOn) << moments[i].who << " comes before the canvas refresh";
  }
  const Moment& done = moments[2];
  EXPECT_EQ(done.dialogueListeners, 1) << "the game screen follows the conversations";
  EXPECT_FALSE(done.transitionImageOn) << "the canvas is refreshed before loading is reported done";
  EXPECT_TRUE(tw().log().Contains(engine::LogType::Warning, "LOADING DONE"));
  EXPECT_EQ(ExperienceBar::instance->level, 3);

  auto* loaderAtEnd = tw()->Find("DynamicSceneLoader")->GetComponent<DynamicSceneLoader>();
  EXPECT_EQ(loaderAtEnd->lands.size(), 2u);

  tw().Step();
  EXPECT_TRUE(tw()->Find("Transition")->GetComponent<engine::Image>()->enabled()) << "back after one frame";
  tw().Advance(1.0f);
  EXPECT_EQ(DialogueSystem::instance->dialogueStarted.Count(), 1) << "the screen's own subscription adds nothing";
  EXPECT_EQ(moments.size(), 3u) << "loading is done once";
}

TEST_F(StartUpTest, WithoutItsLoaderTheDynamicSceneLeavesTheBootScreenUp) {
  Write(SceneLoader::kDynamicScene, R"({"objects": [{"id": "x", "name": "Somewhere"}]})");
  RunToHeldDynamicLoad();
  Release();
  tw().Step();
  EXPECT_TRUE(loader->sceneObject().activeSelf());
  EXPECT_TRUE(tw().log().Contains(engine::LogType::Error, "DynamicSceneLoader"));
  EXPECT_FALSE(tw().log().Contains("LOADING DONE"));
}

}  // namespace
