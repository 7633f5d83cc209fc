// The physics settings asset (layer names, ignored layer pairs, gravity) and physics content in
// scene data: constraints by name, materials inline or by asset, and what the materials do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The fixture writes a settings file and a rubber material into a temporary asset folder, then
// opens a world on that folder. Its tests ask for the physics system first, since the settings are
// checked only once it exists, and then load scenes from JSON text and step the world until bodies
// have fallen, landed or bounced. The final test needs no world: it checks the rule for combining
// two materials as plain arithmetic.
class PhysicsSettingsTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test programs running side by side from deleting each
  // other's files.
  PhysicsSettingsTest() : root(fs::temp_directory_path() / ("isleforge-physics-" + std::to_string(::getpid()))) {
    Write("settings/Physics.json", R"({"type": "PhysicsSettings", "gravity": [0, -20, 0],
      "layers": [{"index": 8, "name": "Hero"}, {"index": 9, "name": "Ghost"}],
      "ignoredPairs": [{"a": "Hero", "b": "Ghost"}]})");
    Write("materials/Rubber.json",
          R"({"type": "PhysicMaterial", "bounciness": 1, "bounceCombine": "Maximum", "dynamicFriction": 0.2})");
    test::TestWorldOptions o;
    // At 50 frames a second, Step(100) covers two seconds.
    o.frameRate = 50.0f;
    o.assetRoot = root.string();
    tw = std::make_unique<test::TestWorld>(std::move(o));
  }
  ~PhysicsSettingsTest() override {
    // The world has to go before its asset folder. Left to the member destructors, it would
    // outlive the remove_all below.
    tw.reset();
    fs::remove_all(root);
  }
  void Write(const std::string& rel, const std::string& text) {
    // An ofstream does not create missing directories, so the parent is made first.
    fs::create_directories((root / rel).parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement.
    std::ofstream(root / rel) << text;
  }
  PhysicsWorld& Physics() { return tw->world().GetSystem<PhysicsWorld>(); }

  fs::path root;
  std::unique_ptr<test::TestWorld> tw;
};

TEST_F(PhysicsSettingsTest, SettingsNameLayersIgnorePairsAndSetGravity) {
  PhysicsWorld& physics = Physics();
  EXPECT_EQ(Layers::Find("Hero"), 8);
  EXPECT_EQ(physics.gravity(), Vector3(0, -20, 0));
  EXPECT_FALSE(physics.GetLayerCollision(8, 9));
  // The settings list the pair once, so the lookup has to work in both orders.
  EXPECT_FALSE(physics.GetLayerCollision(9, 8));
  EXPECT_TRUE(physics.GetLayerCollision(8, 8));

  // Layer names are usable in content once the physics world exists; a hero falls through a
  // ghost floor and lands on an ordinary one.
  tw->LoadScene(R"({"objects": [
    {"id": "ghostFloor", "layer": 9, "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
    {"id": "floor", "position": [0, -5.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
    {"id": "hero", "layer": 8, "position": [0, 1, 0], "components": [{"type": "SphereCollider"}, {"type": "RigidBody"}]}
  ]})");
  tw->Step(100);
  // The floor's top is at -5.5 + 0.5 = -5 and the sphere's radius is 0.5, so it rests at -4.5.
  // Stopped by the ghost floor, it would rest at 0.5 instead. The fall of 5.5 at gravity 20 takes
  // about 0.74 seconds, well within the two simulated.
  EXPECT_NEAR(tw->world().Find("hero")->transform().position().y, -4.5f, 0.02f);
}

TEST_F(PhysicsSettingsTest, LayerNamesAreResetWhenTheWorldGoes) {
  // The result is dropped: the call is made so that the physics world exists and has registered
  // the layer names.
  Physics();
  EXPECT_EQ(Layers::Find("Hero"), 8);
  tw.reset();
  EXPECT_FALSE(Layers::Find("Hero").has_value());
}

TEST_F(PhysicsSettingsTest, ContentReadsConstraintsAndMaterialsInlineOrByAsset) {
  Physics();
  tw->LoadScene(R"({"objects": [
    {"id": "floor", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "size": [20, 1, 20], "material": {"bounciness": 0, "bounceCombine": "Minimum"}}]},
    {"id": "dead", "position": [-3, 2, 0], "components": [
      {"type": "SphereCollider"}, {"type": "RigidBody", "constraints": ["FreezePositionX", "FreezeRotation"]}]},
    {"id": "bouncy", "position": [3, 2, 0], "components": [
      {"type": "SphereCollider", "material": "materials/Rubber"}, {"type": "RigidBody", "mass": 2}]}
  ]})");
  World& w = tw->world();
  auto* dead = w.Find("dead")->GetComponent<RigidBody>();
  EXPECT_EQ(dead->constraints, RigidBodyConstraints::FreezePositionX | RigidBodyConstraints::FreezeRotation);
  auto* floor = w.Find("floor")->GetComponent<BoxCollider>();
  ASSERT_TRUE(floor->hasOwnMaterial());
  EXPECT_EQ(floor->material->bounceCombine, PhysicMaterialCombine::Minimum);
  auto* rubber = w.Find("bouncy")->GetComponent<SphereCollider>()->material;
  ASSERT_NE(rubber, nullptr);
  EXPECT_EQ(rubber->assetPath(), "materials/Rubber");

  // Copies keep both forms: the asset is shared, an inline material is copied.
  SceneObject& floorCopy = w.Instantiate(*w.Find("floor"));
  auto* copiedFloor = floorCopy.GetComponent<BoxCollider>();
  ASSERT_TRUE(copiedFloor->hasOwnMaterial());
  EXPECT_NE(copiedFloor->material, floor->material);
  EXPECT_EQ(copiedFloor->material->bounceCombine, PhysicMaterialCombine::Minimum);
  SceneObject& deadCopy = w.Instantiate(*w.Find("dead"));
  EXPECT_EQ(deadCopy.GetComponent<RigidBody>()->constraints, dead->constraints);
  SceneObject& bouncyCopy = w.Instantiate(*w.Find("bouncy"));
  EXPECT_EQ(bouncyCopy.GetComponent<SphereCollider>()->material, rubber);
  for (SceneObject* copy : {&floorCopy, &deadCopy, &bouncyCopy}) w.DestroyImmediate(*copy);  // before they push

  // Rubber's Maximum outranks the floor's Minimum: the ball keeps bouncing, the plain one
  // stops dead.
  float highestAfterFirstBounce = -1;
  // The ball starts at y = 2, so its height counts only after it has come down near its resting
  // height of 0.5. Without this flag the starting height alone would pass the check for 1.5.
  bool landed = false;
  for (int i = 0; i < 150; ++i) {
    tw->Step();
    const float y = w.Find("bouncy")->transform().position().y;
    if (y < 0.6f) landed = true;
    if (landed) highestAfterFirstBounce = std::max(highestAfterFirstBounce, y);
  }
  EXPECT_GT(highestAfterFirstBounce, 1.5f);
  EXPECT_NEAR(w.Find("dead")->transform().position().y, 0.5f, 0.02f);
}

// The expectations climb through the rules in order of strength: Average, Minimum, Multiply,
// Maximum. In each mixed pair the stronger rule is applied to both values, whichever side it is
// on: min(0.2, 0.6) = 0.2, then 0.5 * 0.6 = 0.3, then max(0.5, 0.6) = 0.6.
TEST(PhysicMaterialCombine, TheStrongerRuleDecides) {
  using C = PhysicMaterialCombine;
  EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, C::Average, 0.6f, C::Average), 0.4f);
  EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, C::Average, 0.6f, C::Minimum), 0.2f);
  EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.5f, C::Minimum, 0.6f, C::Multiply), 0.3f);
  EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.5f, C::Maximum, 0.6f, C::Multiply), 0.6f);
}

}  // namespace
