// The first road in one fixture: a finger on the joystick steers the hero to a tree; the probe
// puts the axe in his hand, the swings cut the tree down, and the wood lands in the inventory
// and in the store file, where the next start finds it.
#include <gtest/gtest.h>

#include "ResourceNodeFixtures.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "game/player/HeroFixtures.h"

namespace {

TEST(HeroCutsTree, SteeredByTouchToATreeHeCutsItDownAndTheWoodIsSaved) {
  farm_test::TempStoreFile file("road");
  int wood = 0;
  {
    test::TestWorldOptions o;
    o.store = file.Open();
    test::TestWorld tw(std::move(o));
    auto& script = tw->GetSystem<engine::InputSystem>().UseScriptedInput();
    hero_test::HeroOptions hero;
    hero.position = Vector3(0, 0, -4);
    farm_test::Node tree;
    tree.health = 4;
    tree.scale = 3.0f;  // tall enough for the swing to reach
    tree.canRespawn = false;
    tree.specialName = "Road Tree";
    farm_test::Json treeJson = farm_test::NodeJson(tree);
    // The probe only looks at the interactable layer.
    treeJson["layer"] = 9;
    const std::string hub = R"({"id": "inventory", "name": "Inventory", "components": [
        {"type": "MaterialManager"}, {"type": "ExperienceBar"}, {"type": "AudioManager"},
        {"type": "ParticleFeelManager"}]})";
    tw.LoadScene(hero_test::HeroScene(hero, hub + "," + treeJson.dump()));
    tw.Step();
    hero_test::HeroParts parts(tw.world());

    // A finger lands on the joystick and pushes up the screen: forward, towards the tree.
    const int start = script.frame() + 1;
    script.TouchDown(start, 0, Vector2(200, 300));
    for (int i = 1; i <= 5; ++i) script.TouchMove(start + i, 0, Vector2(200, 300 + 40 * i));
    script.TouchUp(start + 60, 0, Vector2(200, 500));
    tw.Step(65);
    EXPECT_GT(parts.hero->transform().position().z, -2.0f) << "the hero did not walk to the tree";
    EXPECT_EQ(parts.probe->currentInteraction, InteractionManager::InteractionType::cut);

    // He stands at the tree and swings until it is down.
    for (int i = 0; i < 60 * 20 && MaterialManager::instance->inventory.AmountOf("Wood") < 4; ++i) tw.Step();
    wood = MaterialManager::instance->inventory.AmountOf("Wood");
    EXPECT_GE(wood, 4);
    EXPECT_LT(tw->Find("tree")->GetComponent<FarmableMaterial>()->health, 4);
  }
  // The next start reads the wood and the felled tree back from the file.
  test::TestWorldOptions o;
  o.store = file.Open();
  test::TestWorld again(std::move(o));
  EXPECT_EQ(again.store().GetInt("Wood"), wood);
  ASSERT_TRUE(again.store().HasKey("Road Tree"));
  EXPECT_LT(again.store().GetInt("Road Tree"), 4);
}

}  // namespace
