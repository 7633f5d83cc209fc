// Rigid bodies: the drag and gravity integration against its closed form, forces by mode,
// frozen axes, and transforms moved by code (kinematic bodies follow them, dynamic bodies are
// teleported).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

test::TestWorldOptions OneStepPerFrame() {
  test::TestWorldOptions o;
  o.frameRate = 50.0f;  // Time::fixedDeltaTime is 0.02
  return o;
}

class PhysicsBodyTest : public ::testing::Test {
 protected:
  RigidBody& Ball(const Vector3& at, float mass = 1.0f) {
    SceneObject& so = tw->CreateObject("ball");
    so.transform().setPosition(at);
    so.AddComponent<SphereCollider>().radius = 0.5f;
    auto& rb = so.AddComponent<RigidBody>();
    rb.mass = mass;
    return rb;
  }
  test::TestWorld tw{OneStepPerFrame()};
};

// Per step: v <- (v + g dt) k with k = 1 / (1 + drag dt), then x <- x + v dt. After N steps
// from v0:  v_n = k^n v0 + g dt k (1 - k^n) / (1 - k), and with S = k (1 - k^N) / (1 - k),
//           x_N = dt (v0 S + g dt k / (1 - k) (N - S)).
TEST_F(PhysicsBodyTest, ImpulseWithDragUnderGravityMatchesTheClosedForm) {
  const float mass = 2.0f, drag = 0.5f, dt = 0.02f;
  const int n = 50;  // one second
  const Vector3 impulse(4.0f, 6.0f, -2.0f);
  RigidBody& rb = Ball({0, 100, 0}, mass);
  rb.drag = drag;
  const Vector3 start = rb.transform().position();
  rb.AddForce(impulse, ForceMode::Impulse);
  tw.Step(n);

  const double k = 1.0 / (1.0 + drag * dt);
  const double s = k * (1.0 - std::pow(k, n)) / (1.0 - k);
  auto travel = [&](double v0, double g) { return dt * (v0 * s + g * dt * k / (1.0 - k) * (n - s)); };
  const Vector3 v0 = impulse / mass;
  const Vector3 expected(static_cast<float>(travel(v0.x, 0.0)), static_cast<float>(travel(v0.y, -9.81)),
                         static_cast<float>(travel(v0.z, 0.0)));
  const Vector3 moved = rb.transform().position() - start;
  EXPECT_NEAR(glm::length(moved), glm::length(expected), 0.02f * glm::length(expected));
  EXPECT_LT(glm::length(moved - expected), 0.02f * glm::length(expected));
  // Without drag it would have gone v0.x * 1 s along x: drag really slowed it.
  EXPECT_LT(moved.x, 0.9f * v0.x);
}

TEST_F(PhysicsBodyTest, ForceModesScaleByMassAndTimeAsDocumented) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one step, mass 2, push of 10 along x, no gravity
  };
  for (const Case c : {Case{ForceMode::Force, 10.0f / 2.0f * 0.02f}, Case{ForceMode::Acceleration, 10.0f * 0.02f},
                       Case{ForceMode::Impulse, 10.0f / 2.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
    RigidBody& rb = Ball({0, 0, 0}, 2.0f);
    rb.useGravity = false;
    rb.transform().setPosition({static_cast<float>(static_cast<int>(c.mode)) * 10.0f, 50, 0});
    rb.AddForce({10, 0, 0}, c.mode);
    tw.Step();
    EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST_F(PhysicsBodyTest, FrozenAxesKeepNoMotion) {
  RigidBody& rb = Ball({0, 10, 0});
  rb.constraints = RigidBodyConstraints::FreezePositionY | RigidBodyConstraints::FreezeRotation;
  rb.AddForce({1, 0, 0}, ForceMode::VelocityChange);
  rb.AddTorque({0, 5, 0}, ForceMode::VelocityChange);
  tw.Step(25);
  EXPECT_NEAR(rb.transform().position().y, 10.0f, 1e-5f);  // gravity does not pull it down
  EXPECT_NEAR(rb.transform().position().x, 0.5f, 1e-3f);    // x is free
  EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-6f);
}

TEST_F(PhysicsBodyTest, KinematicBodyFollowsItsTransformAndIsNeverPushed) {
  SceneObject& platform = tw->CreateObject("platform");
  platform.AddComponent<BoxCollider>().size = {4, 1, 4};
  RigidBody& kin = platform.AddComponent<RigidBody>();
  kin.isKinematic = true;
  RigidBody& ball = Ball({0, 1.0f, 0});
  tw.Step(20);
  EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f);  // resting on the platform

  platform.transform().setPosition({10, 0, 0});  // code moves it: a teleport
  EXPECT_NEAR(kin.position().x, 10.0f, 1e-6f);   // seen at once
  tw.Step();
  EXPECT_EQ(platform.transform().position(), Vector3(10, 0, 0));  // the step did not move it back
  EXPECT_NEAR(kin.velocity().x, 0.0f, 1e-6f);                     // a teleport carries no speed
  EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-3f);        // and dragged nothing along
  tw.Step(25);
  EXPECT_LT(ball.transform().position().y, 0.0f);  // the ball fell once its floor was gone
  EXPECT_EQ(platform.transform().position(), Vector3(10, 0, 0));
}

TEST_F(PhysicsBodyTest, KinematicMovePushesWhatIsInTheWay) {
  SceneObject& pusher = tw->CreateObject("pusher");
  pusher.AddComponent<BoxCollider>();
  RigidBody& kin = pusher.AddComponent<RigidBody>();
  kin.isKinematic = true;
  RigidBody& ball = Ball({1.2f, 0, 0});
  ball.useGravity = false;
  for (int i = 1; i <= 20; ++i) {
    kin.MovePosition({0.05f * static_cast<float>(i), 0, 0});
    tw.Step();
  }
  EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(kin.velocity().x, 2.5f, 1e-3f);  // 0.05 per 0.02 s step
  EXPECT_GT(ball.transform().position().x, 1.9f);
}

// The holder of a trigger (a kinematic body with no solid part, like an enemy's sight) is kept
// out of Bullet's world, which is invisible from here: its trigger follows it and meets bodies,
// its moves have their speed, and once it gains a solid part it pushes like any kinematic body.
TEST_F(PhysicsBodyTest, KinematicHolderOfATriggerMovesItAndPushesOnceItHasASolidPart) {
  SceneObject& holder = tw->CreateObject("holder");
  RigidBody& kin = holder.AddComponent<RigidBody>();
  kin.isKinematic = true;
  SceneObject& sight = tw->CreateObject("sight", &holder.transform());
  auto& area = sight.AddComponent<SphereCollider>();
  area.isTrigger = true;
  area.radius = 1.0f;
  RigidBody& ball = Ball({3, 0, 0});
  ball.useGravity = false;
  auto& physics = tw->GetSystem<PhysicsWorld>();
  for (int i = 1; i <= 20; ++i) {
    kin.MovePosition({0.1f * static_cast<float>(i), 0, 0});
    tw.Step();
  }
  EXPECT_NEAR(holder.transform().position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(kin.velocity().x, 5.0f, 1e-3f);  // 0.1 per 0.02 s step
  EXPECT_EQ(physics.touchingPairCount(), 1u);  // the ball is inside the moved sight
  // The sphere was made solid and turned into a trigger a line later: none of it pushes.
  EXPECT_NEAR(ball.transform().position().x, 3.0f, 1e-5f);

  holder.AddComponent<BoxCollider>();
  for (int i = 1; i <= 20; ++i) {
    kin.MovePosition({2.0f + 0.1f * static_cast<float>(i), 0, 0});
    tw.Step();
  }
  EXPECT_GT(ball.transform().position().x, 4.4f);
}

TEST_F(PhysicsBodyTest, CodeMovesTeleportADynamicBodyAndKeepItsVelocity) {
  RigidBody& rb = Ball({0, 0, 0});
  rb.useGravity = false;
  rb.setVelocity({1, 0, 0});
  tw.Step(5);
  rb.transform().setPosition({0, 0, 20});
  tw.Step();
  EXPECT_NEAR(rb.transform().position().z, 20.0f, 1e-5f);
  EXPECT_NEAR(rb.transform().position().x, 0.02f, 1e-5f);
  rb.setPosition({-5, 0, 0});  // through the body: transform and simulation at once
  EXPECT_EQ(rb.transform().position(), Vector3(-5, 0, 0));
  EXPECT_EQ(rb.position(), Vector3(-5, 0, 0));
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

// A body pressed against one side of a block and moved to its other side keeps none of the first
// side's contact: Bullet carries a pair's points along with the bodies while their boxes still
// overlap, and a point moved along its normal stays a "valid" penetration however deep, so the
// solver would drag the body back through the block. (Far moves meet it too, until Bullet gets
// round to dropping the pair, which in a busy world takes a few steps.)
TEST_F(PhysicsBodyTest, ABodyMovedAcrossABlockItPressedOnIsNotPulledBackThroughIt) {
  SceneObject& block = tw->CreateObject("block");
  block.transform().setPosition({3, 0, 0});
  block.AddComponent<BoxCollider>().size = Vector3(4, 4, 4);  // faces at x = 1 and x = 5
  struct Move {
    const char* how;
    bool throughBody;
  };
  for (const Move& m : {Move{"by its body", true}, Move{"by its transform", false}}) {
    SCOPED_TRACE(m.how);
    SceneObject& walker = tw->CreateObject("walker");  // upright, as the hero and enemies are
    auto& capsule = walker.AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 2.0f;
    RigidBody& rb = walker.AddComponent<RigidBody>();
    rb.useGravity = false;
    rb.constraints = RigidBodyConstraints::FreezeRotation;
    for (int i = 0; i < 10; ++i) {  // walking into the block
      rb.setVelocity({3, 0, 0});
      tw.Step();
    }
    ASSERT_NEAR(rb.position().x, 0.5f, 0.05f) << "against the near face";
    const Vector3 across(5.5f, 0, 0);  // touching the far face
    if (m.throughBody)
      rb.setPosition(across);
    else
      rb.transform().setPosition(across);
    rb.setVelocity({0, 0, 0});
    tw.Step(10);
    EXPECT_NEAR(rb.position().x, 5.5f, 0.02f);
    tw->DestroyImmediate(walker);
  }
}

}  // namespace
