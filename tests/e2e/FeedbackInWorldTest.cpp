// What a player sees when he works the shipped island: a strike's gain rising over the node with
// the material's icon while its pieces fly to him from the pool, the needed tool's icon over a
// node his tool is too weak for, and the sound switch of the settings behind the pause screen.
#include <gtest/gtest.h>

#include <string>

#include "ShippedWorld.h"
#include "buildings/ItemDrawFeel.h"
#include "buildings/MaterialParticle.h"
#include "buildings/ParticleFeelManager.h"
#include "core/GameMaterial.h"
#include "core/MaterialManager.h"
#include "core/PauseScreen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/MovementController.h"
#include "presentation/AudioManager.h"
#include "presentation/RwrdTxtScript.h"
#include "presentation/SettingsScreen.h"

namespace {

// Puts the hero just in front of the named node, facing it, so the probe picks its tool.
SceneObject* StandBefore(test::TestWorld& tw, const std::string& node, float distance) {
  SceneObject* target = tw->Find(node, true);
  if (!target) return nullptr;
  auto* hero = tw->FindFirst<MovementController>();
  hero->TeleportToDestination(target->transform().position() - Vector3(0.0f, 0.0f, distance), false);
  hero->forwardRotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  hero->transform().setRotation(hero->forwardRotation);
  return target;
}

// Steps until one of the node's reward texts shows (at most ten seconds); null if none did.
RwrdTxtScript* WaitForText(test::TestWorld& tw, SceneObject& node) {
  for (int f = 0; f < 60 * 10; ++f) {
    tw.Step();
    for (const Ref<RwrdTxtScript>& text : node.GetComponent<ItemDrawFeel>()->rewardText)
      if (text && text->IsAnimating()) return text.get();
  }
  return nullptr;
}

}  // namespace

TEST(FeedbackInWorld, AStrikeShowsItsGainWithTheMaterialIconAndFliesItToTheHero) {
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  SceneObject* tree = StandBefore(tw, "Tree 1", 1.1f);
  ASSERT_NE(tree, nullptr);
  const size_t pieces = tw->FindAll<MaterialParticle>(true).size();

  RwrdTxtScript* shown = WaitForText(tw, *tree);
  ASSERT_NE(shown, nullptr) << "no gain text over the tree";
  const int wood = MaterialManager::instance->inventory.AmountOf("Wood");
  EXPECT_EQ(shown->text->text, "+" + std::to_string(wood));
  EXPECT_EQ(shown->rend->sprite, engine::Resources::Load<GameMaterial>("GameMaterial/Wood")->sprite);
  EXPECT_FALSE(shown->fail->activeSelf());

  int flying = 0;
  for (const Ref<MaterialParticle>& piece : ParticleFeelManager::instance->pool()) flying += piece->playing ? 1 : 0;
  EXPECT_EQ(flying, wood) << "one piece of wood in the air per unit gained";
  EXPECT_EQ(tw->FindAll<MaterialParticle>(true).size(), pieces) << "the fly-ins come from the pool";
}

TEST(FeedbackInWorld, AStrikeWithTooLowAToolShowsTheToolNeeded) {
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  SceneObject* rock = StandBefore(tw, "Iron Rock 4", 1.4f);
  ASSERT_NE(rock, nullptr);

  RwrdTxtScript* shown = WaitForText(tw, *rock);
  ASSERT_NE(shown, nullptr) << "no failure text over the iron rock";
  EXPECT_TRUE(shown->fail->activeSelf());
  EXPECT_FALSE(shown->rend->sceneObject().activeSelf());
  EXPECT_EQ(shown->failRend->sprite, engine::Resources::Load<engine::Sprite>("sprites/Pickaxe"));
  EXPECT_EQ(MaterialManager::instance->inventory.AmountOf("Iron"), 0);
}

TEST(FeedbackInWorld, ThePauseScreenLeadsToTheSoundSwitchAndBack) {
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  e2e::Tap(tw, "Play");
  tw.Advance(0.5f);
  e2e::PressKey(tw, engine::KeyCode::Escape);
  ASSERT_TRUE(PauseScreen::instance && PauseScreen::instance->paused());

  e2e::Tap(tw, "Settings Button");
  SceneObject* settings = tw->Find("Settings");
  ASSERT_NE(settings, nullptr) << "the settings button opens the settings";
  auto label = [&] { return tw->Find("Sound Label")->GetComponent<engine::Text>()->text; };
  EXPECT_EQ(label(), SettingsScreen::kSoundOn);
  e2e::Tap(tw, "Sound");
  EXPECT_FALSE(AudioManager::instance->IsSoundEnabled());
  EXPECT_EQ(label(), SettingsScreen::kSoundOff);
  EXPECT_EQ(tw.store().GetInt(AudioManager::kSoundKey, 1), 0) << "the choice is in the save";

  e2e::Tap(tw, "Back");
  EXPECT_FALSE(settings->activeSelf());
  EXPECT_TRUE(PauseScreen::instance->panel->activeSelf()) << "back on the pause screen";
  e2e::Tap(tw, "Resume");
  EXPECT_FALSE(PauseScreen::instance->paused());
}
