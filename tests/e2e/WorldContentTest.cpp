// The shipped world: every scene file loads strictly and cleanly, and booting the game the way the
// executable does brings in the island with the hero, its resource nodes and its stations.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "buildings/AxeForge.h"
#include "buildings/BaseCampfire.h"
#include "buildings/BuildingInfo.h"
#include "buildings/Building.h"
#include "buildings/FarmableMaterial.h"
#include "buildings/ItemDrawFeel.h"
#include "buildings/PickaxeForge.h"
#include "buildings/SwordForge.h"
#include "core/DynamicSceneLoader.h"
#include "core/GameMaterial.h"
#include "core/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/ContentError.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "core/MaterialManager.h"
#include "core/UIManager.h"
#include "player/AttributeManager.h"
#include "player/ExperienceBar.h"
#include "player/HandObjectManager.h"
#include "player/MovementController.h"
#include "support/TestWorld.h"
#include "ShippedWorld.h"

namespace {

using e2e::Boot;
using e2e::Entries;

// Each scene loads into a world of its own, so objects or log entries left by one cannot cause or
// hide a failure in the next. The load result and the problem list are checked separately, then
// two frames run so that whatever the scene logs once it is stepped counts too; a single warning
// is enough to fail.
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
  ASSERT_TRUE(Boot(tw));
  EXPECT_EQ(tw.log().Count(engine::LogType::Error), 0) << Entries(tw, engine::LogType::Error);
  EXPECT_EQ(tw.log().Count(engine::LogType::Exception), 0) << Entries(tw, engine::LogType::Exception);

  SceneObject* hero = tw->Find("Hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->tag(), "Player");
  EXPECT_NE(hero->GetComponent<MovementController>(), nullptr);

  // A node counts only if its material is Wood and a FarmableMaterial sits on the same object. A
  // node without a material is skipped before its name is read.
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
  // Read before the upgrade, since the test compares two readings. The upgrade goes to the hero's
  // hands and the damage is asked of the attributes, so a higher number shows that the two are
  // connected.
  const float bluntDamage = attributes->GetCurrentSwordDamage();
  hands->UpgradeSword(1);
  EXPECT_GT(attributes->GetCurrentSwordDamage(), bluntDamage);
  const auto* loader = tw->FindFirst<DynamicSceneLoader>(true);
  ASSERT_NE(loader, nullptr);
  // Equality alone would also hold if both sides were null, which is why the next check is needed.
  EXPECT_EQ(loader->uIManager.get(), tw->FindFirst<UIManager>());
  EXPECT_NE(loader->uIManager.get(), nullptr);
}

// The hero does all the work here: the test never strikes the tree itself, only places him and
// runs frames. He stays on the same spot throughout, so the same strikes that fell the tree also
// show that it gives nothing while down and yields again afterwards.
TEST(WorldContent, AFelledNodeGivesNothingUntilItGrowsBack) {
  test::TestWorld tw;
  ASSERT_TRUE(Boot(tw));
  SceneObject* tree = tw->Find("Tree 1", true);
  ASSERT_NE(tree, nullptr);
  auto* node = tree->GetComponent<FarmableMaterial>();
  auto* model = tree->GetComponent<engine::MeshRenderer>();
  auto* trunk = tree->GetComponent<engine::Collider>();
  // Mesh and health are remembered before the first strike, as the reference for both the worn
  // stages and the regrowth. Models are told apart by mesh pointer.
  const engine::Mesh* fullModel = model->mesh;
  const int fullHealth = node->health;

  // The hero stands just in front of the pine, facing it, and lets his axe work.
  auto* hero = tw->FindFirst<MovementController>();
  // The hero goes 1.1 units to the -z side of the tree, so the unturned rotation set below, which
  // looks along +z, has him facing it.
  const Vector3 at = tree->transform().position() - Vector3(0.0f, 0.0f, 1.1f);
  hero->TeleportToDestination(at, false);
  hero->forwardRotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  hero->transform().setRotation(hero->forwardRotation);
  auto wood = [] { return MaterialManager::instance->inventory.AmountOf("Wood"); };

  // The worn model has to be sampled every frame because it shows only on the way down. The health
  // condition keeps the stump, which is also a different mesh, from passing for a worn tree.
  bool sawWorn = false;
  for (int f = 0; f < 60 * 60 && node->health > FarmableMaterial::kDepletedHealth; ++f) {
    tw.Step();
    sawWorn = sawWorn || (model->mesh != fullModel && node->health > FarmableMaterial::kDepletedHealth);
  }
  // The loop ends either with the tree felled or after 3600 frames; this tells the two apart
  // before the checks that rely on a stump.
  ASSERT_EQ(node->health, FarmableMaterial::kDepletedHealth) << "the axe never felled the tree";
  EXPECT_TRUE(sawWorn) << "the tree showed no worn model on the way down";
  EXPECT_NE(model->mesh, fullModel) << "a felled tree shows its stump";
  EXPECT_FALSE(trunk->enabled());

  // Standing on, he gets nothing more until the tree grows back.
  tw.Step(2);
  // The baseline is taken two frames after the felling, so wood credited in those frames is not
  // mistaken for a gain from the stump.
  const int felledWith = wood();
  // Stops about two seconds short of the respawn: a delay of 10 would advance 8. The node must
  // still be depleted then, and the loop below allows 240 frames for it to return.
  tw.Advance(node->delayToRespawn - 2.0f);
  EXPECT_EQ(wood(), felledWith);
  EXPECT_EQ(node->health, FarmableMaterial::kDepletedHealth);

  // Leaves on the first frame the health is back, because the hero is still in reach and later
  // strikes would lower it below the full value compared next.
  for (int f = 0; f < 60 * 4 && node->health == FarmableMaterial::kDepletedHealth; ++f) tw.Step();
  EXPECT_EQ(node->health, fullHealth);
  EXPECT_EQ(model->mesh, fullModel);
  EXPECT_TRUE(trunk->enabled());
  tw.Advance(5.0f);
  EXPECT_GT(wood(), felledWith) << "the grown-back tree takes strikes again";
}

// The names follow the order in which the campfire unlocks, one building per call. As each must
// still be inactive at the start of its turn, the Tent's turn also proves that unlocking the Hut
// did not bring it in early.
TEST(WorldContent, TheCampfireBringsInTheHutThenTheTentGrowingFromNothingToFullSize) {
  test::TestWorld tw;
  ASSERT_TRUE(Boot(tw));
  auto* campfire = tw->FindFirst<BaseCampfire>();
  ASSERT_NE(campfire, nullptr);
  for (const char* name : {"Hut", "Tent"}) {
    SCOPED_TRACE(name);
    // The second argument matters: the building has to be found while it is still inactive, as
    // asserted below.
    SceneObject* building = tw->Find(name, true);
    ASSERT_NE(building, nullptr);
    Transform& model = building->GetComponent<Building>()->buildingMesh->transform();
    ASSERT_FALSE(building->activeSelf());
    ASSERT_EQ(model.localScale(), Vector3(0.0f));

    campfire->UnlockNextBuilding();
    // Six frames are meant to land in the middle of the growth, where the scale is strictly
    // between 0 and 1. A much longer wait would miss it.
    tw.Step(6);
    EXPECT_TRUE(building->activeSelf());
    EXPECT_GT(model.localScale().y, 0.0f) << "it grows";
    EXPECT_LT(model.localScale().y, 1.0f) << "from nothing";
    tw.Advance(1.5f);
    EXPECT_LT(glm::length(model.localScale() - Vector3(1.0f)), 1e-4f) << "and stands at full size";
  }
}

TEST(WorldContent, ALevelUpShowsTheLevelUpPanelAndPutsItAwayAgain) {
  test::TestWorld tw;
  ASSERT_TRUE(Boot(tw));
  auto* bar = tw->FindFirst<ExperienceBar>();
  ASSERT_NE(bar, nullptr);
  SceneObject* panel = bar->panel.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->transform().localScale(), Vector3(0.0f)) << "hidden until a level-up";

  // Copied before the experience is given, because the bar's own level changes. The amount is the
  // curve's value for this level, and the result must be exactly one level higher.
  const int level = bar->level;
  bar->GainExperience(ExperienceBar::ExperienceCurve(level), Vector3(0.0f));
  // The level need not change within the call above, so up to 1200 frames are allowed for it.
  for (int f = 0; f < 60 * 20 && bar->level == level; ++f) tw.Step();
  ASSERT_EQ(bar->level, level + 1);
  tw.Advance(0.5f);
  EXPECT_TRUE(panel->activeInHierarchy()) << "the panel is up";
  EXPECT_EQ(panel->transform().localScale(), Vector3(1.0f));
  // Each number is named on its row, to its left, so the player knows what grew.
  for (auto [label, text, number] : {std::tuple{"HP Label", "Health", "HP Now"}, std::tuple{"Damage Label", "Damage", "Damage Now"}}) {
    SceneObject* l = tw->Find(label);
    SceneObject* n = tw->Find(number);
    ASSERT_TRUE(l && n) << label;
    EXPECT_EQ(l->GetComponent<engine::Text>()->text, text);
    EXPECT_FALSE(n->GetComponent<engine::Text>()->text.empty());
    const engine::Rect lr = engine::RectTransform::Of(&l->transform())->GetWorldRect();
    const engine::Rect nr = engine::RectTransform::Of(&n->transform())->GetWorldRect();
    // The label's right edge may pass the number's left edge by at most one unit: a label ending
    // at 120 fits a number starting at 119.5, but not one starting at 118.
    EXPECT_LE(lr.xMax(), nr.x + 1.0f) << label;
    EXPECT_NEAR(lr.y, nr.y, 1.0f) << label;
  }
  tw.Advance(3.0f);
  // The panel is hidden by its scale, so that is what is checked, not whether it is active.
  EXPECT_EQ(panel->transform().localScale(), Vector3(0.0f)) << "and put away again";
}

TEST(WorldContent, EveryStationPanelFacesTheCameraHoweverItsBuildingOrPersonIsTurned) {
  // The lumber mill, the armory and Marta stand turned; the camera always looks along +z.
  test::TestWorld tw;
  ASSERT_TRUE(Boot(tw));
  std::vector<BuildingInfo*> panels = tw->FindAll<BuildingInfo>();
  // Without a minimum, a world with no panels would pass the loop without checking anything.
  ASSERT_GE(panels.size(), 8u);
  for (BuildingInfo* panel : panels) {
    // Used only to name the culprit in a failure. It relies on each panel lying two levels below
    // its owner.
    const std::string& owner = panel->transform().parent()->parent()->sceneObject().name();
    const Vector3 forward = panel->transform().rotation() * Vector3(0.0f, 0.0f, 1.0f);
    const Vector3 up = panel->transform().rotation() * Vector3(0.0f, 1.0f, 0.0f);
    // A sideways turn shows up in x. The looser 0.3 on z leaves room for a backward or forward
    // tilt: 60 degrees gives 0.5 and passes, 75 gives about 0.26 and fails. Rolling leaves forward
    // unchanged, so up is checked as well.
    EXPECT_NEAR(forward.x, 0.0f, 1e-3f) << owner;
    EXPECT_GT(forward.z, 0.3f) << owner << ": seen from behind or edge-on";
    EXPECT_GT(up.y, 0.3f) << owner;
  }
}

}  // namespace
