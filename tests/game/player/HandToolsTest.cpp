// The interaction probe and the hand: what is in front of the hero picks the tool, the hit
// volume opens around the swings and tells struck nodes the tool's level, and the tools grow
// level by level, saved and reported.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeroFixtures.h"
#include "buildings/FarmableMaterial.h"
#include "buildings/InteractableObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "presentation/AudioManager.h"

using namespace hero_test;
using Interaction = InteractionManager::InteractionType;

namespace {

// A resource node (or, without tables, an enemy) beside the hero's path, in reach of his probe
// and his hand but not of his body. `yield` is its draw table by tool level; each strike takes
// the tool's level in health.
std::string Node(const std::string& id, const char* interaction, float z, const std::string& yield = "") {
  const std::string tables =
      yield.empty() ? "" : fmt::format(R"(,
      "itemDrawFeel": {{"ref": "{0}"}}, "farmableMaterial": {{"ref": "{0}"}},
      "OnHit": [{{"target": {{"ref": "{0}"}}, "component": "FarmableMaterial", "method": "ReceivedHit"}}],
      "OnHitFail": [{{"target": {{"ref": "{0}"}}, "component": "InteractableObject", "method": "ShowPickaxeForge"}}]}},
     {{"type": "ItemDrawFeel", "range": {1}}},
     {{"type": "FarmableMaterial", "health": 50, "delayToRespawn": 100, "range": [[1, 1], [2, 2], [3, 3], [4, 4]]}})",
                                       id, yield);
  return fmt::format(R"(
    {{"id": "{0}", "name": "{0}", "layer": {1}, "position": [0.9, 1, {2}], "components": [
       {{"type": "BoxCollider", "size": [1, 2, 1]}},
       {{"type": "InteractableObject", "interaction": "{3}"{4}]}})",
                     id, kInteractableLayer, z, interaction, yield.empty() ? "}" : tables);
}

const std::string kAnyLevelYields = "[[1, 1], [1, 1], [1, 1], [1, 1]]";

FarmableMaterial& Farm(engine::World& w, const char* id) { return *w.Find(id)->GetComponent<FarmableMaterial>(); }

// Steps until `done` holds (at most `limit` seconds); false when it never did.
template <class F>
bool StepUntil(test::TestWorld& tw, F done, float limit = 5.0f) {
  const float start = engine::Time::time;
  while (!done()) {
    if (engine::Time::time - start > limit) return false;
    tw.Step();
  }
  return true;
}

}  // namespace

TEST(HandTools, WalkingFromATreeIntoAnEnemySwapsTheAxeForTheSwordWithoutAnEmptyHand) {
  test::TestWorld tw;
  tw.LoadScene(HeroScene({}, Node("tree", "cut", 1.5f, kAnyLevelYields) + "," + Node("enemy", "attack", 4.0f)));
  HeroParts p(tw.world());
  std::vector<Interaction> changes;
  p.probe->OnInteractionChanged.Add([&](Interaction i) { changes.push_back(i); });

  tw.Step();
  EXPECT_EQ(p.probe->currentInteraction, Interaction::cut);
  EXPECT_EQ(p.hands->activeObj, HandObjectManager::kAxeIndex);
  EXPECT_TRUE(p.Tool(0).activeSelf());
  EXPECT_EQ(p.weapon->sceneObject().tag(), "PlayerTool");
  EXPECT_EQ(p.weapon->damage, 1.0f) << "a new game's axe";
  EXPECT_EQ(p.weapon->col->size, Vector3(1.2f, 0.6f, 1.0f));

  // Walk on along +z: for a few frames both are in the box and the tree, found first, decides.
  std::vector<int> held;
  while (p.hero->transform().position().z < 3.0f) {
    p.Push({0.0f, 1.0f});
    tw.Step();
    held.push_back(p.hands->activeObj);
  }
  EXPECT_EQ(changes, (std::vector<Interaction>{Interaction::cut, Interaction::attack}));
  EXPECT_EQ(std::count(held.begin(), held.end(), -1), 0) << "the hand was never empty";
  EXPECT_EQ(p.hands->activeObj, HandObjectManager::kSwordIndex);
  EXPECT_FALSE(p.Tool(0).activeSelf());
  EXPECT_TRUE(p.Tool(1).activeSelf());
  EXPECT_EQ(p.weapon->sceneObject().tag(), "PlayerWeapon");
  EXPECT_EQ(p.weapon->damage, 2.0f) << "the level-0 sword's damage";
  EXPECT_EQ(p.weapon->knockback, 3.0f);
  EXPECT_EQ(p.weapon->col->size, Vector3(1.4f, 0.6f, 1.6f));
  EXPECT_EQ(p.weapon->col->center, Vector3(0.0f, 0.0f, 0.3f));
  EXPECT_TRUE(p.animator->GetBool("attacking"));
  EXPECT_TRUE(p.animator->GetBool("cutting")) << "only an empty front clears the swing";

  // Past the enemy nothing is in front any more.
  while (p.hero->transform().position().z < 6.0f) {
    p.Push({0.0f, 1.0f});
    tw.Step();
  }
  EXPECT_EQ(changes.back(), Interaction::none);
  EXPECT_FALSE(p.animator->GetBool("attacking"));
  EXPECT_FALSE(p.animator->GetBool("cutting"));
  EXPECT_EQ(p.hands->activeObj, -1);
}

TEST(HandTools, OutOfControlTheHandIsEmptyAndBackInControlTheSameTargetPutsTheToolBack) {
  enum class Loss { knockback, pause, walk };
  struct Case {
    const char* name;
    const char* interaction;
    Loss loss;
    int tool;
    const char* swing;
  };
  for (const Case c : {Case{"tree, knockback", "cut", Loss::knockback, HandObjectManager::kAxeIndex, "cutting"},
                       Case{"tree, pause", "cut", Loss::pause, HandObjectManager::kAxeIndex, "cutting"},
                       Case{"tree, walk", "cut", Loss::walk, HandObjectManager::kAxeIndex, "cutting"},
                       Case{"enemy, knockback", "attack", Loss::knockback, HandObjectManager::kSwordIndex, "attacking"},
                       Case{"enemy, walk", "attack", Loss::walk, HandObjectManager::kSwordIndex, "attacking"}}) {
    SCOPED_TRACE(c.name);
    test::TestWorld tw;
    tw.LoadScene(HeroScene({}, Node("target", c.interaction, 1.5f)));
    HeroParts p(tw.world());
    tw.Step();
    ASSERT_EQ(p.hands->activeObj, c.tool);

    switch (c.loss) {
      case Loss::knockback:
        p.hero->Knockback(Vector3(0.0f), false);
        p.body->setVelocity(Vector3(0.0f));  // thrown against something: he stays where he stood
        break;
      case Loss::pause: p.hero->Cinematic(0.5f); break;
      case Loss::walk: p.hero->MovePlayerToDestination(nullptr, false, 0.5f); break;
    }
    tw.Step(5);
    EXPECT_EQ(p.hands->activeObj, -1) << "out of control the hand is empty";
    EXPECT_FALSE(p.animator->GetBool(c.swing));
    const Interaction front = std::string(c.interaction) == "cut" ? Interaction::cut : Interaction::attack;
    EXPECT_EQ(p.probe->currentInteraction, front) << "what is in front is still tracked";

    if (c.loss == Loss::walk) p.hero->EnableController();  // the walk's end gives control back
    ASSERT_TRUE(StepUntil(tw, [&] { return p.hero->active; }));
    tw.Step();
    EXPECT_EQ(p.hands->activeObj, c.tool) << "the same target puts the tool back in his hand";
    EXPECT_TRUE(p.animator->GetBool(c.swing));
  }
}

TEST(HandTools, EachStrikeDealsTheToolLevelPlusOne) {
  struct Case {
    const char* interaction;
    const char* key;
    int storedLevel;  // -1: a new game
    int tool;
  };
  for (const Case c : {Case{"cut", "axe", -1, 0}, Case{"cut", "axe", 2, 0}, Case{"mine", "pickaxe", -1, 2},
                       Case{"mine", "pickaxe", 3, 2}}) {
    SCOPED_TRACE(fmt::format("{} at level {}", c.key, c.storedLevel));
    test::TestWorld tw;
    if (c.storedLevel >= 0) tw.store().SetInt(c.key, c.storedLevel);
    tw.LoadScene(HeroScene({}, Node("node", c.interaction, 1.5f, kAnyLevelYields)));
    HeroParts p(tw.world());
    FarmableMaterial& node = Farm(tw.world(), "node");
    const int level = std::max(c.storedLevel, 0);

    ASSERT_TRUE(StepUntil(tw, [&] { return node.health < 50; }));
    EXPECT_EQ(p.hands->activeObj, c.tool);
    EXPECT_EQ(node.damage, level + 1);
    EXPECT_EQ(node.health, 50 - (level + 1));
    // The tool shows its level's model and trail colour.
    const HandObject& tool = p.hands->objects[static_cast<size_t>(c.tool)];
    EXPECT_EQ(tool.renderer->mesh, tool.types[static_cast<size_t>(level)]);
    EXPECT_EQ(tool.obj->GetComponent<engine::TrailRenderer>()->colorGradient.Evaluate(0.5f),
              p.hands->trailColor[static_cast<size_t>(level)].Evaluate(0.5f));

    // The swing opens the volume once per pass, so the next pass strikes again.
    ASSERT_TRUE(StepUntil(tw, [&] { return node.health < 50 - (level + 1); }, 1.5f));
    EXPECT_EQ(node.health, 50 - 2 * (level + 1));
  }
}

TEST(HandTools, AStrikeTooWeakForTheNodeFailsWithTheTriggerAndTheSound) {
  test::TestWorld tw;
  auto& audio = tw->GetSystem<engine::AudioSystem>().UseRecordingBackend();
  // The rock needs a level-2 pickaxe; the hero's is a new game's.
  tw.LoadScene(HeroScene({}, Node("rock", "mine", 1.5f, "[[0, 0], [1, 1]]") + R"(,
    {"id": "audio", "name": "AudioManager", "components": [{"type": "AudioManager"}]})"));
  auto failClip = engine::AudioClip::Create("fail", std::vector<float>(441, 0.1f));
  AudioManager::instance->failSound = failClip.get();
  HeroParts p(tw.world());
  FarmableMaterial& rock = Farm(tw.world(), "rock");
  auto& marker = *tw->Find("rock")->GetComponent<InteractableObject>();

  ASSERT_TRUE(StepUntil(tw, [&] { return marker.once; })) << "the fail event reached its listener";
  EXPECT_EQ(rock.health, 50) << "no hit event";
  EXPECT_EQ(rock.damage, 1);
  tw.Step();
  EXPECT_TRUE(p.animator->IsInState(HandObjectManager::kSwingLayer, "Fail"));
  int failSounds = 0;
  for (const engine::AudioCall& call : audio.Calls(engine::AudioCallKind::Play)) failSounds += call.clip == "fail";
  EXPECT_EQ(failSounds, 1);

  // The bounce over, the hero swings on.
  ASSERT_TRUE(StepUntil(tw, [&] { return p.animator->IsInState(HandObjectManager::kSwingLayer, "Cutting"); }, 1.0f));
}

TEST(HandTools, TheHitVolumeOpensWithTheFirstSwingAndClosesAfterTheSwingThatFollowsDeselection) {
  test::TestWorld tw;
  tw.LoadScene(HeroScene({}, Node("tree", "cut", 1.5f, kAnyLevelYields)));
  HeroParts p(tw.world());
  const int swing = HandObjectManager::kSwingLayer;
  EXPECT_FALSE(p.handCollider->enabled());

  tw.Step();
  ASSERT_TRUE(p.animator->IsPlayingClip(swing)) << "the first swing frame";
  EXPECT_TRUE(p.handCollider->enabled());

  // The swing's own events close the volume after each impact and open it at the next one.
  ASSERT_TRUE(StepUntil(tw, [&] { return !p.handCollider->enabled(); }, 1.0f));
  EXPECT_NEAR(std::fmod(p.animator->GetNormalizedTime(swing), 1.0f), 0.6f / 0.8f, 0.05f);
  EXPECT_TRUE(p.Tool(0).activeSelf());

  // The tree goes; the hand empties late in the swing, which still lands.
  tw->Find("tree")->transform().setPosition(Vector3(50, 0, 50));
  tw.Step();
  EXPECT_EQ(p.hands->activeObj, -1);
  EXPECT_TRUE(p.handCollider->enabled()) << "opened at once for the swing under way";
  int frames = 0;
  while (p.animator->IsPlayingClip(swing) && frames < 60) {
    EXPECT_TRUE(p.handCollider->enabled());
    EXPECT_TRUE(p.Tool(0).activeSelf()) << "the axe stays until the swing ends";
    tw.Step();
    ++frames;
  }
  ASSERT_FALSE(p.animator->IsPlayingClip(swing));
  EXPECT_FALSE(p.handCollider->enabled()) << "closed in the frame the swing ended";

  // The axe shrinks away in 0.2 s and stays hidden.
  tw.Advance(0.2f + kFrame);
  EXPECT_FALSE(p.Tool(0).activeSelf());
  EXPECT_EQ(p.Tool(0).transform().localScale(), Vector3(0.0f));
  tw.Advance(1.0f);
  EXPECT_FALSE(p.handCollider->enabled());
}

TEST(HandTools, IndexedUpgradesJumpOrStepAndRaiseTheirEvent) {
  struct Case {
    int level;
    int index;
    int expected;  // -1: unchanged, no event
  };
  // The axe has four levels (0 to 3).
  for (const Case c : {Case{1, 3, 3}, Case{2, 3, 3}, Case{3, 3, -1}, Case{0, 2, 2}, Case{2, 1, 3}, Case{0, 9, 3}}) {
    SCOPED_TRACE(fmt::format("UpgradeAxe({}) at level {}", c.index, c.level));
    test::TestWorld tw;
    tw.store().SetInt("axe", c.level);
    tw.LoadScene(HeroScene());
    HeroParts p(tw.world());
    tw.Step();
    std::vector<int> events;
    HandObjectManager::axeUpgraded.Add([&](int l) { events.push_back(l); });

    p.hands->UpgradeAxe(c.index);
    const HandObject& axe = p.hands->objects[0];
    if (c.expected < 0) {
      EXPECT_EQ(axe.currentType, c.level);
      EXPECT_TRUE(events.empty());
      EXPECT_FALSE(tw.log().Contains("Axe Upgraded"));
      continue;
    }
    EXPECT_EQ(axe.currentType, c.expected);
    EXPECT_EQ(events, std::vector<int>{c.expected});
    EXPECT_EQ(tw.store().GetInt("axe"), c.expected);
    EXPECT_EQ(axe.renderer->mesh, axe.types[static_cast<size_t>(c.expected)]);
    EXPECT_TRUE(tw.log().Contains("Axe Upgraded to level " + std::to_string(c.expected)));
  }
}

TEST(HandTools, EveryToolGrowsSavesAndReportsAndOnlyTheIndexedFormRaisesTheEvent) {
  test::TestWorld tw;
  tw.LoadScene(HeroScene());
  HeroParts p(tw.world());
  tw.Step();
  std::vector<std::string> events;
  HandObjectManager::axeUpgraded.Add([&](int l) { events.push_back("axe " + std::to_string(l)); });
  HandObjectManager::swordUpgraded.Add([&](int l) { events.push_back("sword " + std::to_string(l)); });
  HandObjectManager::pickaxeUpgraded.Add([&](int l) { events.push_back("pickaxe " + std::to_string(l)); });

  p.hands->UpgradeAxe();
  p.hands->UpgradeSword();
  p.hands->UpgradePickaxe();
  EXPECT_TRUE(events.empty()) << "the developer forms raise nothing";
  p.hands->UpgradeAxe(1);
  p.hands->UpgradeSword(1);
  p.hands->UpgradePickaxe(3);
  EXPECT_EQ(events, (std::vector<std::string>{"axe 2", "sword 2", "pickaxe 3"}));

  for (const char* report : {"Axe Upgraded to level 1", "Sword Upgraded to level 1", "Pickaxe Upgraded to level 1",
                             "Axe Upgraded to level 2", "Sword Upgraded to level 2", "Pickaxe Upgraded to level 3"})
    EXPECT_TRUE(tw.log().Contains(report)) << report;
  EXPECT_EQ(tw.store().GetInt("axe"), 2);
  EXPECT_EQ(tw.store().GetInt("sword"), 2);
  EXPECT_EQ(tw.store().GetInt("pickaxe"), 3);

  // The sword at its last level (three models) grows no more.
  p.hands->UpgradeSword();
  p.hands->UpgradeSword(5);
  EXPECT_EQ(p.hands->objects[1].currentType, 2);
  EXPECT_FALSE(tw.log().Contains("Sword Upgraded to level 3"));

  // A stronger sword hits harder the next time the hero meets an enemy.
  tw.LoadScene(Scene(Node("enemy", "attack", 1.5f)));
  tw.Step();
  EXPECT_EQ(p.weapon->damage, 9.0f);
  EXPECT_EQ(p.weapon->knockback, 8.0f);
}
