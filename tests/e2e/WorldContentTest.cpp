// The shipped world: every scene file loads strictly and cleanly, and booting the game the way the
// executable does brings in the island with the hero, its resource nodes and its stations.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "buildings/AxeForge.h"
#include "buildings/BaseCampfire.h"
#include "buildings/FarmableMaterial.h"
#include "buildings/ItemDrawFeel.h"
#include "buildings/PickaxeForge.h"
#include "buildings/SwordForge.h"
#include "core/DynamicSceneLoader.h"
#include "core/GameMaterial.h"
#include "core/SceneLoader.h"
#include "engine/reflect/ContentError.h"
#include "core/UIManager.h"
#include "player/AttributeManager.h"
#include "player/HandObjectManager.h"
#include "player/MovementController.h"
#include "support/TestWorld.h"

namespace {

// Every entry of the given type, one per line, for failure messages.
std::string Entries(test::TestWorld& tw, engine::LogType type) {
  std::string out;
  for (const auto& e : tw.log().entries())
    if (e.type == type) out += e.message + "\n";
  return out;
}

TEST(WorldContent, EverySceneOfTheWorldLoadsStrictlyWithoutProblems) {
  for (const std::string& scene :
       {std::string("Boot"), std::string(SceneLoader::kStaticScene), std::string(SceneLoader::kDynamicScene)}) {
    test::TestWorld tw;
    std::vector<engine::ContentError> problems;
    EXPECT_TRUE(tw->sceneManager().LoadScene(scene, engine::LoadSceneMode::Single, problems))
        << scene << ":\n" << engine::FormatErrors(problems);
    EXPECT_TRUE(problems.empty()) << scene << ":\n" << engine::FormatErrors(problems);
    tw.Step(2);
    EXPECT_EQ(tw.log().Count(engine::LogType::Error), 0) << scene << ":\n" << Entries(tw, engine::LogType::Error);
    EXPECT_EQ(tw.log().Count(engine::LogType::Exception), 0) << scene << ":\n" << Entries(tw, engine::LogType::Exception);
    EXPECT_EQ(tw.log().Count(engine::LogType::Warning), 0) << scene << ":\n" << Entries(tw, engine::LogType::Warning);
  }
}

TEST(WorldContent, BootingBringsInTheIslandWithItsHeroNodesAndStations) {
  test::TestWorld tw;
  std::vector<engine::ContentError> problems;
  ASSERT_TRUE(tw->sceneManager().LoadScene("Boot", engine::LoadSceneMode::Single, problems))
      << engine::FormatErrors(problems);

  // The scenes are read on a worker thread, so the frames are bounded and so is the real time.
  constexpr int kMaxFrames = 20000;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int frames = 0;
  while (!tw.log().Contains(engine::LogType::Warning, DynamicSceneLoader::kLoadingDoneMessage) && frames < kMaxFrames &&
         std::chrono::steady_clock::now() < until) {
    tw.Step();
    ++frames;
    std::this_thread::yield();
  }
  ASSERT_TRUE(tw.log().Contains(engine::LogType::Warning, DynamicSceneLoader::kLoadingDoneMessage))
      << "after " << frames << " frames:\n" << Entries(tw, engine::LogType::Error);
  tw.Step(30);
  EXPECT_EQ(tw.log().Count(engine::LogType::Error), 0) << Entries(tw, engine::LogType::Error);
  EXPECT_EQ(tw.log().Count(engine::LogType::Exception), 0) << Entries(tw, engine::LogType::Exception);

  SceneObject* hero = tw->Find("Hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->tag(), "Player");
  EXPECT_NE(hero->GetComponent<MovementController>(), nullptr);

  int trees = 0;
  for (ItemDrawFeel* node : tw->FindAll<ItemDrawFeel>())
    if (node->material && node->material->name() == "Wood" && node->GetComponent<FarmableMaterial>()) ++trees;
  EXPECT_GE(trees, 1);

  EXPECT_NE(tw->FindFirst<SwordForge>(), nullptr);
  EXPECT_NE(tw->FindFirst<AxeForge>(), nullptr);
  EXPECT_NE(tw->FindFirst<PickaxeForge>(), nullptr);
  EXPECT_NE(tw->FindFirst<BaseCampfire>(), nullptr);

  // The managers that point at the hero or the screens reach them: a sharper sword hits harder,
  // and the end of loading refreshed the screen manager's canvas.
  auto* attributes = tw->FindFirst<AttributeManager>();
  auto* hands = hero->GetComponent<HandObjectManager>();
  ASSERT_NE(attributes, nullptr);
  ASSERT_NE(hands, nullptr);
  const float bluntDamage = attributes->GetCurrentSwordDamage();
  hands->UpgradeSword(1);
  EXPECT_GT(attributes->GetCurrentSwordDamage(), bluntDamage);
  const auto* loader = tw->FindFirst<DynamicSceneLoader>(true);
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->uIManager.get(), tw->FindFirst<UIManager>());
  EXPECT_NE(loader->uIManager.get(), nullptr);
}

}  // namespace
