// Bodies whose one solid collider sits away from the body's origin (a skeleton's capsule stands
// 0.85 above its feet): the body turns and falls about the collider's centre, while its
// transform, position(), moves and teleports all speak of the origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Notes which of its own colliders met which other collider.
class TouchProbe : public Behaviour {
 public:
  std::vector<std::pair<const Collider*, const Collider*>> entered;
  void OnCollisionEnter(const Collision& c) override { entered.emplace_back(c.thisCollider, c.collider); }
};

// One solid part whose lowest point is level with the body's origin.
struct Part {
  const char* name;
  Vector3 center;  // the part's centre relative to the body, before the body turns
  RigidBodyConstraints constraints;
  Collider& (*build)(SceneObject& body, World& w);
  // Raises the part by `dy` relative to its body, the way its kind allows.
  void (*raise)(Collider& part, float dy);
};

const Part kParts[] = {
    {"capsule standing 0.85 up", {0, 0.85f, 0}, RigidBodyConstraints::FreezeRotationX | RigidBodyConstraints::FreezeRotationZ,
     [](SceneObject& body, World&) -> Collider& {
       auto& c = body.AddComponent<CapsuleCollider>();
       c.center = {0, 0.85f, 0};
       c.radius = 0.4f;
       c.height = 1.7f;
       return c;
     },
     [](Collider& c, float dy) { c.center = c.center.get() + Vector3(0.0f, dy, 0.0f); }},
    {"box on a child turned 90 degrees about y", {0.5f, 0.5f, 0}, RigidBodyConstraints::None,
     [](SceneObject& body, World& w) -> Collider& {
       SceneObject& child = w.CreateObject("plank", &body.transform());
       child.transform().setLocalPosition({0.5f, 0.5f, 0});
       child.transform().setLocalEulerAngles({0, 90, 0});
       auto& c = child.AddComponent<BoxCollider>();
       c.size = {2, 1, 0.5f};
       return c;
     },
     [](Collider& c, float dy) { c.transform().setLocalPosition(c.transform().localPosition() + Vector3(0, dy, 0)); }},
    {"sphere off to the side", {1, 0.5f, 0}, RigidBodyConstraints::None,
     [](SceneObject& body, World&) -> Collider& {
       auto& c = body.AddComponent<SphereCollider>();
       c.center = {1, 0.5f, 0};
       c.radius = 0.5f;
       return c;
     },
     [](Collider& c, float dy) { c.center = c.center.get() + Vector3(0.0f, dy, 0.0f); }},
};

const Quaternion kTurn = math::Euler(0, 30, 0);

class PhysicsOffsetPartTest : public ::testing::Test {
 protected:
  // A fresh world for every part: 50 frames a second, one physics step each.
  struct Scene {
    test::TestWorld tw{[] {
      test::TestWorldOptions o;
      o.frameRate = 50.0f;
      return o;
    }()};
    Collider* ground = nullptr;
    Collider* part = nullptr;
    RigidBody* body = nullptr;
    TouchProbe* probe = nullptr;

    Scene(const Part& p, const Vector3& at, bool gravity) {
      SceneObject& g = tw->CreateObject("ground");
      g.transform().setPosition({0, -0.5f, 0});  // top at y = 0
      auto& box = g.AddComponent<BoxCollider>();
      box.size = {20, 1, 20};
      ground = &box;
      SceneObject& so = tw->CreateObject("body");
      so.transform().setPosition(at);
      so.transform().setRotation(kTurn);
      part = &p.build(so, tw.world());
      probe = &so.AddComponent<TouchProbe>();
      body = &so.AddComponent<RigidBody>();
      body->useGravity = gravity;
      body->constraints = p.constraints;
    }
    PhysicsWorld& physics() { return tw->GetSystem<PhysicsWorld>(); }
    // Whether the simulation has the part at `center` (not merely its transforms).
    bool PartIsAt(const Vector3& center) {
      const auto found = physics().OverlapSphere(center, 0.02f);
      return std::find(found.begin(), found.end(), part) != found.end();
    }
  };
};

void ExpectSameTurn(const Quaternion& a, const Quaternion& b, float tolerance, const std::string& what) {
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, tolerance) << what;
}

TEST_F(PhysicsOffsetPartTest, AtRestTheTransformStaysAndTheSimulationHoldsThePartWhereItIs) {
  for (const Part& p : kParts) {
    const Vector3 at(3, 2, -1);
    Scene s(p, at, false);
    s.tw.Step(30);
    const Transform& t = s.body->transform();
    EXPECT_LT(glm::length(t.position() - at), 1e-5f) << p.name;
    ExpectSameTurn(t.rotation(), kTurn, 1e-6f, p.name);
    EXPECT_LT(glm::length(s.body->position() - t.position()), 1e-6f) << p.name;
    ExpectSameTurn(s.body->rotation(), t.rotation(), 1e-6f, p.name);
    EXPECT_TRUE(s.PartIsAt(at + kTurn * p.center)) << p.name;
  }
}

// Gravity pulls at the part's centre, straight above its lowest point: it lands without a turn,
// on the collider that really touched.
TEST_F(PhysicsOffsetPartTest, FallingItLandsOnThePartsBottomWithoutTurning) {
  for (const Part& p : kParts) {
    const Vector3 at(2, 1.5f, 1);
    Scene s(p, at, true);
    s.tw.Step(100);
    const Transform& t = s.body->transform();
    EXPECT_NEAR(t.position().y, 0.0f, 0.02f) << p.name;
    EXPECT_NEAR(t.position().x, at.x, 0.01f) << p.name;
    EXPECT_NEAR(t.position().z, at.z, 0.01f) << p.name;
    ExpectSameTurn(t.rotation(), kTurn, 1e-4f, p.name);
    ASSERT_FALSE(s.probe->entered.empty()) << p.name;
    EXPECT_EQ(s.probe->entered.front().first, s.part) << p.name;
    EXPECT_EQ(s.probe->entered.front().second, s.ground) << p.name;
  }
}

TEST_F(PhysicsOffsetPartTest, MovesAndTeleportsPutTheOriginWhereAsked) {
  for (const Part& p : kParts) {
    Scene s(p, {0, 3, 0}, false);
    RigidBody& rb = *s.body;
    rb.MovePosition({1, 4, 2});  // a dynamic body is placed there
    s.tw.Step();
    EXPECT_LT(glm::length(rb.transform().position() - Vector3(1, 4, 2)), 1e-5f) << p.name;

    rb.setPosition({-2, 3, 5});
    EXPECT_LT(glm::length(rb.transform().position() - Vector3(-2, 3, 5)), 1e-6f) << p.name;
    EXPECT_LT(glm::length(rb.position() - Vector3(-2, 3, 5)), 1e-5f) << p.name;
    // A new turn is about the origin: the origin stays, the part swings round it.
    const Quaternion q = math::Euler(0, -70, 0);
    rb.setRotation(q);
    EXPECT_LT(glm::length(rb.position() - Vector3(-2, 3, 5)), 1e-5f) << p.name;
    EXPECT_TRUE(s.PartIsAt(Vector3(-2, 3, 5) + q * p.center)) << p.name;
    s.tw.Step(5);
    EXPECT_LT(glm::length(rb.transform().position() - Vector3(-2, 3, 5)), 1e-5f) << p.name;
    ExpectSameTurn(rb.transform().rotation(), q, 1e-6f, p.name);

    // Kinematic, it sweeps there with the speed of the move.
    rb.isKinematic = true;
    for (int i = 1; i <= 10; ++i) {
      rb.MovePosition(Vector3(-2, 3, 5) + Vector3(0.05f * static_cast<float>(i), 0, 0));
      s.tw.Step();
    }
    EXPECT_LT(glm::length(rb.transform().position() - Vector3(-1.5f, 3, 5)), 1e-5f) << p.name;
    EXPECT_NEAR(rb.velocity().x, 2.5f, 1e-3f) << p.name;
    EXPECT_TRUE(s.PartIsAt(Vector3(-1.5f, 3, 5) + q * p.center)) << p.name;
  }
}

TEST_F(PhysicsOffsetPartTest, APartRaisedOnItsBodyIsFollowedAndTheBodySettlesLower) {
  for (const Part& p : kParts) {
    const Vector3 at(0, 0.5f, 0);
    Scene s(p, at, true);
    s.tw.Step(60);
    ASSERT_NEAR(s.body->transform().position().y, 0.0f, 0.02f) << p.name;
    const Vector3 rested = s.body->transform().position();
    p.raise(*s.part, 1.0f);
    s.tw.Step();
    // The part went up with nothing under it; the body's origin did not jump.
    EXPECT_LT(glm::length(s.body->transform().position() - rested), 0.05f) << p.name;
    s.tw.Step(100);
    EXPECT_NEAR(s.body->transform().position().y, -1.0f, 0.02f) << p.name;  // the part's bottom on the ground
    EXPECT_TRUE(s.PartIsAt(s.body->transform().position() + kTurn * (p.center + Vector3(0, 1, 0)))) << p.name;
  }
}

}  // namespace
