// Overlap and ray queries: what they find, in which order, what masks and the trigger flag
// hide, and that they see transforms moved since the last step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class PhysicsQueryTest : public ::testing::Test {
 protected:
  BoxCollider& Box(const std::string& name, const Vector3& at, const Vector3& size = {1, 1, 1}, int layer = 0) {
    SceneObject& so = tw->CreateObject(name);
    so.setLayer(layer);
    so.transform().setPosition(at);
    auto& b = so.AddComponent<BoxCollider>();
    b.size = size;
    return b;
  }
  static std::vector<std::string> Names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->name());
    return out;
  }
  using Names_ = std::vector<std::string>;
  test::TestWorld tw;
};

TEST_F(PhysicsQueryTest, OverlapBoxListsCollidersInCreationOrderAndHonoursMaskAndTriggers) {
  // Created right to left, so neither position nor broadphase order matches creation order.
  Box("first", {3, 0, 0});
  Box("second", {1, 0, 0}, {1, 1, 1}, 8);
  Box("third", {-1, 0, 0}).isTrigger = true;
  Box("fourth", {-3, 0, 0});
  Box("outside", {0, 5, 0});
  SceneObject& holder = tw->CreateObject("holder");  // a body whose collider sits on a child, off centre
  holder.transform().setPosition({0, 0, 3});
  holder.AddComponent<RigidBody>().isKinematic = true;
  SceneObject& part = tw->CreateObject("part", &holder.transform());
  part.AddComponent<SphereCollider>().center = {0, 0, -1};  // world (0, 0, 2)

  const Vector3 half(4, 0.6f, 2.2f);
  EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, half)), (Names_{"first", "second", "third", "fourth", "part"}));
  EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, half, Quaternion(1, 0, 0, 0), LayerMask(~(1u << 8)))),
            (Names_{"first", "third", "fourth", "part"}));
  EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, half, Quaternion(1, 0, 0, 0), LayerMask::Everything(), false)),
            (Names_{"first", "second", "fourth", "part"}));
  // Turned a quarter about y, the same box reaches along z instead of x.
  EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, half, math::Euler(0, 90, 0))), (Names_{"second", "third", "part"}));
}

TEST_F(PhysicsQueryTest, QueriesSeeTransformsMovedSinceTheLastStep) {
  BoxCollider& wall = Box("wall", {0, 0, 0});
  RigidBody& body = Box("crate", {10, 0, 0}).sceneObject().AddComponent<RigidBody>();
  body.useGravity = false;
  tw.Step();
  wall.transform().setPosition({0, 0, 50});
  body.transform().setPosition({0, 0, -50});
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f).empty());
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 50}, 1.0f)), (Names_{"wall"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, -50}, 1.0f)), (Names_{"crate"}));
  wall.setEnabled(false);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 50}, 1.0f).empty());
  wall.size = {1, 1, 30};  // a changed size is picked up as well
  wall.setEnabled(true);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 36}, 0.5f)), (Names_{"wall"}));
}

// A behaviour that queries, moves a collider and queries again within one Update: the second
// query must not be answered from what the first one synced.
class Prober : public Behaviour {
 public:
  Collider* target = nullptr;
  std::vector<size_t> hitsAtOrigin;
  void Update() override {
    hitsAtOrigin.push_back(Physics::OverlapSphere({0, 0, 0}, 0.5f).size());
    target->transform().setPosition({0, 0, 0});
    hitsAtOrigin.push_back(Physics::OverlapSphere({0, 0, 0}, 0.5f).size());
    target->sceneObject().setLayer(2);  // "Ignore Raycast": out of default queries at once
    hitsAtOrigin.push_back(Physics::OverlapSphere({0, 0, 0}, 0.5f).size());
  }
};

TEST_F(PhysicsQueryTest, AColliderMovedInAFrameIsFoundByTheNextQueryOfThatFrame) {
  BoxCollider& crate = Box("crate", {0, 0, 20});
  tw.Step();
  auto& prober = tw->CreateObject("prober").AddComponent<Prober>();
  prober.target = &crate;
  tw.Step();
  EXPECT_EQ(prober.hitsAtOrigin, (std::vector<size_t>{0, 1, 0}));
}

TEST_F(PhysicsQueryTest, RaycastReturnsTheNearestHitAndRaycastAllSortsByDistance) {
  Box("far", {0, 0, 10});
  Box("near", {0, 0, 5}, {1, 1, 1}, 8);
  Box("zone", {0, 0, 2}).isTrigger = true;

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, Physics::kInfinity, Physics::kDefaultQueryLayers, &hit));
  EXPECT_EQ(hit.collider->name(), "zone");
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::kDefaultQueryLayers, &hit, false));
  EXPECT_EQ(hit.collider->name(), "near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, LayerMask(~(1u << 8)), &hit, false));
  EXPECT_EQ(hit.collider->name(), "far");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 1.4f));  // stops short of everything
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));

  std::vector<std::string> order;
  for (const RaycastHit& h : Physics::RaycastAll({0, 0, 20}, {0, 0, -1})) order.push_back(h.collider->name());
  EXPECT_EQ(order, (Names_{"far", "near", "zone"}));
}

TEST_F(PhysicsQueryTest, ColliderBoundsAndClosestPointFollowScaleAndRotation) {
  SceneObject& so = tw->CreateObject("beam");
  so.transform().setPosition({1, 2, 3});
  so.transform().setEulerAngles({0, 90, 0});
  so.transform().setLocalScale({2, 1, 1});
  auto& box = so.AddComponent<BoxCollider>();
  box.size = {2, 1, 1};  // 4 long along local x, which the turn lays along world -z
  const Bounds b = box.bounds();
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
  EXPECT_NEAR(b.extents.z, 2.0f, 1e-4f);
  const Vector3 p = box.ClosestPoint({1, 2, 10});
  EXPECT_NEAR(p.z, 5.0f, 1e-4f);
  EXPECT_EQ(box.ClosestPoint({1, 2, 3}), Vector3(1, 2, 3));  // inside: the point itself
  // The simulation uses the same scaled shape.
  EXPECT_EQ(Names(Physics::OverlapSphere({1, 2, 4.9f}, 0.05f)), (Names_{"beam"}));
  EXPECT_TRUE(Physics::OverlapSphere({1, 2, 5.2f}, 0.05f).empty());
}

}  // namespace
