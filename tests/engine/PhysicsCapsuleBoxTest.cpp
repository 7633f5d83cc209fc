// Capsules against boxes (every walker on the ground): the exact contact agrees with Bullet's
// general convex search over a table of poses and random ones, the manifold gets the point in
// either order of the pair and between compounds' parts, and a dropped capsule settles where it
// did before.
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/CapsuleBoxCollision.h"

using namespace engine;

namespace {

std::unique_ptr<btCapsuleShape> MakeCapsule(int axis, btScalar radius, btScalar halfHeight) {
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, 2 * halfHeight);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, 2 * halfHeight);
  return std::make_unique<btCapsuleShape>(radius, 2 * halfHeight);
}

// A box whose margin is zero, so that Bullet's search sees the same sharp-edged box.
std::unique_ptr<btBoxShape> MakeSharpBox(const btVector3& half) {
  auto box = std::make_unique<btBoxShape>(half);
  box->setMargin(0);
  return box;
}

// Bullet's general answer for the pair, with the box as the second shape.
CapsuleBoxContact Reference(const btCapsuleShape& capsule, const btTransform& capsulePose, const btBoxShape& box,
                            const btTransform& boxPose) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(&capsule, &box, &simplex, &epa);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = capsulePose;
  input.m_transformB = boxPose;
  input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
  btPointCollector out;
  gjk.getClosestPoints(input, out, nullptr);
  EXPECT_TRUE(out.m_hasResult);
  return {out.m_normalOnBInWorld, out.m_pointInWorld, out.m_distance};
}

// How far the capsule must move along `normal` (world, from the box) to just clear the box.
btScalar PushToClear(const btCapsuleShape& capsule, const btTransform& capsulePose, const btBoxShape& box,
                     const btTransform& boxPose, const btVector3& normal) {
  const btVector3 n = normal * boxPose.getBasis();  // into the box's frame
  const btVector3 c = boxPose.invXform(capsulePose.getOrigin());
  const btVector3 d = (capsulePose.getBasis().getColumn(capsule.getUpAxis()) * boxPose.getBasis()) * capsule.getHalfHeight();
  const btScalar boxReach = box.getHalfExtentsWithMargin().dot(n.absolute());
  return boxReach - std::min((c - d).dot(n), (c + d).dot(n)) + capsule.getRadius();
}

btTransform Pose(const btVector3& at, const btVector3& axis = btVector3(0, 1, 0), btScalar degrees = 0) {
  return btTransform(btQuaternion(axis.normalized(), btRadians(degrees)), at);
}

struct PoseCase {
  std::string name;
  btVector3 boxHalf;
  btTransform boxPose;
  int axis;
  btScalar radius, halfHeight;
  btTransform capsulePose;
  bool onePoint;  // the nearest point is unique (not a capsule level with a face)
};

std::string NameOf(const ::testing::TestParamInfo<PoseCase>& info) { return info.param.name; }

class CapsuleBoxPoses : public ::testing::TestWithParam<PoseCase> {};

void ExpectOnSurface(const CapsuleBoxContact& got, const btBoxShape& box, const btTransform& boxPose);

void ExpectSameContact(const CapsuleBoxContact& got, const CapsuleBoxContact& want, bool onePoint, const btBoxShape& box,
                       const btTransform& boxPose) {
  EXPECT_NEAR(got.distance, want.distance, 2e-3f);
  EXPECT_NEAR(got.normal.length(), 1.0f, 1e-5f);
  EXPECT_GT(got.normal.dot(want.normal), 0.999f) << "normal " << got.normal.x() << " " << got.normal.y() << " "
                                                 << got.normal.z() << " against " << want.normal.x() << " "
                                                 << want.normal.y() << " " << want.normal.z();
  if (onePoint) {
    EXPECT_LT((got.pointOnBox - want.pointOnBox).length(), 5e-3f);
  }
  ExpectOnSurface(got, box, boxPose);
}

// Wherever it is, the point is on the box's surface.
void ExpectOnSurface(const CapsuleBoxContact& got, const btBoxShape& box, const btTransform& boxPose) {
  const btVector3 local = boxPose.invXform(got.pointOnBox);
  const btVector3 h = box.getHalfExtentsWithMargin();
  const btScalar out = std::max({std::abs(local.x()) - h.x(), std::abs(local.y()) - h.y(), std::abs(local.z()) - h.z()});
  EXPECT_NEAR(out, 0.0f, 1e-4f);
}

TEST_P(CapsuleBoxPoses, MatchesBulletsConvexSearch) {
  const PoseCase& c = GetParam();
  auto capsule = MakeCapsule(c.axis, c.radius, c.halfHeight);
  auto box = MakeSharpBox(c.boxHalf);
  const CapsuleBoxContact got = CapsuleBoxCollision::Closest(*capsule, c.capsulePose, *box, c.boxPose);
  ExpectSameContact(got, Reference(*capsule, c.capsulePose, *box, c.boxPose), c.onePoint, *box, c.boxPose);
}

const btVector3 kSlab(2.0f, 0.5f, 3.0f);
const btVector3 kBlock(2.0f, 1.0f, 3.0f);
const btTransform kAtOrigin = Pose(btVector3(0, 0, 0));
const btVector3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

INSTANTIATE_TEST_SUITE_P(
    Table, CapsuleBoxPoses,
    ::testing::Values(
        PoseCase{"SeparatedAbove", kSlab, kAtOrigin, 1, 0.4f, 0.6f, Pose({0.3f, 2.0f, -0.2f}), true},
        PoseCase{"RestingOnTop", kSlab, kAtOrigin, 1, 0.4f, 0.6f, Pose({0.3f, 1.49f, -0.2f}), true},
        PoseCase{"LyingFlatOnTop", kSlab, kAtOrigin, 1, 0.4f, 0.6f, Pose({0.5f, 0.89f, 1.0f}, kZ, 90), false},
        PoseCase{"LyingAlongZ", kSlab, kAtOrigin, 2, 0.3f, 0.8f, Pose({-0.5f, 0.82f, 0.0f}), false},
        PoseCase{"TiltedAgainstAnEdge", kSlab, kAtOrigin, 1, 0.4f, 0.6f, Pose({2.6f, 1.2f, 0.5f}, kZ, 30), true},
        PoseCase{"TiltedIntoAnEdge", kSlab, kAtOrigin, 1, 0.4f, 0.6f, Pose({2.3f, 1.0f, 0.5f}, kZ, 30), true},
        PoseCase{"AgainstACorner", kSlab, kAtOrigin, 0, 0.3f, 0.5f,
                 Pose({2.5f, 1.1f, 3.4f}, btVector3(1, 1, 0), 40), true},
        PoseCase{"TouchingASide", kSlab, kAtOrigin, 1, 0.4f, 0.6f, Pose({2.4f, 0.0f, 1.0f}), false},
        PoseCase{"RotatedBox", kSlab, Pose({1, -1, 2}, btVector3(1, 3, 1), 35), 1, 0.4f, 0.6f,
                 Pose({1.3f, 0.6f, 2.4f}, kX, 20), true},
        PoseCase{"CoreHalfSunk", kSlab, kAtOrigin, 1, 0.4f, 0.6f, Pose({0.2f, 0.5f, 0.1f}), true},
        PoseCase{"LyingDeepInside", kBlock, kAtOrigin, 0, 0.2f, 0.5f, Pose({0.0f, 0.7f, 0.3f}), false},
        PoseCase{"UprightDeepInside", kBlock, kAtOrigin, 1, 0.2f, 0.3f, Pose({1.6f, -0.1f, 0.0f}), false},
        PoseCase{"AcrossAnUprightEdge", kBlock, kAtOrigin, 0, 0.2f, 0.5f, Pose({1.9f, 0.0f, 2.9f}, kY, 45), true},
        PoseCase{"SphereNearACorner", kSlab, kAtOrigin, 1, 0.5f, 0.0f, Pose({2.3f, 0.9f, -3.2f}), true},
        PoseCase{"SphereInside", kBlock, kAtOrigin, 1, 0.5f, 0.0f, Pose({1.8f, 0.2f, 0.4f}), true}),
    NameOf);

TEST(CapsuleBoxCollision, DegenerateCoresOnAFaceOrAtTheCentreGiveAFaceNormal) {
  struct Case {
    const char* name;
    btScalar halfHeight;
    btVector3 at;
    btVector3 normal;
    btScalar distance;
  };
  auto box = MakeSharpBox(kBlock);
  for (const Case& c : {Case{"sphere on the top face", 0.0f, {0.3f, 1.0f, 0.2f}, {0, 1, 0}, -0.5f},
                        Case{"sphere at the centre", 0.0f, {0, 0, 0}, {0, 1, 0}, -1.5f},
                        Case{"capsule standing on the face", 0.4f, {0.3f, 1.4f, 0.2f}, {0, 1, 0}, -0.5f},
                        Case{"capsule on a side face", 0.4f, {2.0f, 0.0f, 0.5f}, {1, 0, 0}, -0.5f}}) {
    SCOPED_TRACE(c.name);
    auto capsule = MakeCapsule(1, 0.5f, c.halfHeight);
    const CapsuleBoxContact got = CapsuleBoxCollision::Closest(*capsule, Pose(c.at), *box, kAtOrigin);
    EXPECT_NEAR(got.distance, c.distance, 1e-5f);
    EXPECT_GT(got.normal.dot(c.normal), 0.99999f);
  }
}

TEST(CapsuleBoxCollision, RandomPosesMatchBulletsConvexSearch) {
  std::mt19937 rng(20270103);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), size(0.2f, 2.0f);
  for (int i = 0; i < 400; ++i) {
    const btVector3 half(size(rng), size(rng), size(rng));
    const btTransform boxPose = Pose(btVector3(unit(rng), unit(rng), unit(rng)) * 5,
                                     btVector3(unit(rng), unit(rng), unit(rng)) + btVector3(0, 0, 1e-3f), 180 * unit(rng));
    const int axis = i % 3;
    const btScalar radius = 0.5f * size(rng), halfHeight = i % 7 == 0 ? 0.0f : size(rng);
    // Near the box, from well apart to deep inside.
    const btVector3 at = boxPose * (btVector3(unit(rng) * half.x(), unit(rng) * half.y(), unit(rng) * half.z()) * 1.6f);
    const btTransform capsulePose = Pose(at, btVector3(unit(rng), unit(rng), unit(rng)) + btVector3(1e-3f, 0, 0), 180 * unit(rng));
    auto capsule = MakeCapsule(axis, radius, halfHeight);
    auto box = MakeSharpBox(half);
    const CapsuleBoxContact got = CapsuleBoxCollision::Closest(*capsule, capsulePose, *box, boxPose);
    const CapsuleBoxContact want = Reference(*capsule, capsulePose, *box, boxPose);
    SCOPED_TRACE("pose " + std::to_string(i));
    // Bullet's answer is exact while the cores are apart and an estimate once they cross, one
    // that now and then misses the least push (or the crossing). Whatever the pose, our normal
    // must clear the capsule by exactly our distance, and by no more than Bullet's normal would.
    const btScalar ours = PushToClear(*capsule, capsulePose, *box, boxPose, got.normal);
    EXPECT_NEAR(ours, -got.distance, 1e-3f);
    EXPECT_LE(ours, PushToClear(*capsule, capsulePose, *box, boxPose, want.normal) + 1e-3f);
    ExpectOnSurface(got, *box, boxPose);
    if (got.distance > -radius + 0.01f && want.distance > -radius + 0.01f) {
      EXPECT_NEAR(got.distance, want.distance, 1e-4f);
    }
  }
}

// A bare Bullet world, with or without the exact pair registered.
struct Scene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btMotionState>> states;

  explicit Scene(bool exact) {
    if (exact) CapsuleBoxCollision::Register(dispatcher);
    world.setGravity(btVector3(0, -9.81f, 0));
  }
  ~Scene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  template <class S>
  S* Keep(std::unique_ptr<S> s) {
    S* raw = s.get();
    shapes.push_back(std::move(s));
    return raw;
  }
  btRigidBody* Add(btCollisionShape* shape, const btTransform& pose, btScalar mass) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    states.push_back(std::make_unique<btDefaultMotionState>(pose));
    bodies.push_back(std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, states.back().get(), shape, inertia)));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }
};

// The one contact the manifold between a and b holds, as seen from a: its point on a, on b, and
// the normal pointing from b to a.
struct Seen {
  int count = 0;
  btVector3 onA, onB, normal;
  btScalar distance = 0;
};

Seen ContactBetween(Scene& s, const btCollisionObject* a, const btCollisionObject* b) {
  s.world.performDiscreteCollisionDetection();
  Seen seen;
  for (int i = 0; i < s.dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = s.dispatcher.getManifoldByIndexInternal(i);
    const bool forward = m->getBody0() == a && m->getBody1() == b;
    if (!forward && !(m->getBody0() == b && m->getBody1() == a)) continue;
    for (int p = 0; p < m->getNumContacts(); ++p, ++seen.count) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      seen.onA = forward ? pt.m_positionWorldOnA : pt.m_positionWorldOnB;
      seen.onB = forward ? pt.m_positionWorldOnB : pt.m_positionWorldOnA;
      seen.normal = forward ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
      seen.distance = pt.getDistance();
    }
  }
  return seen;
}

TEST(CapsuleBoxCollision, ManifoldGetsTheContactInEitherOrderAndBetweenParts) {
  // The capsule sinks 0.05 into the top of the box near its edge.
  const btTransform capsuleAt = Pose({1.8f, 0.5f + 0.35f + 0.6f, 0.0f});
  for (const bool boxFirst : {false, true}) {
    for (const bool asPart : {false, true}) {
      SCOPED_TRACE(std::string(boxFirst ? "box first" : "capsule first") + (asPart ? ", capsule a part" : ""));
      Scene s(true);
      btBoxShape* boxShape = s.Keep(std::make_unique<btBoxShape>(kSlab));
      btCapsuleShape* capsuleShape = s.Keep(MakeCapsule(1, 0.4f, 0.6f));
      btCollisionShape* walker = capsuleShape;
      btTransform walkerAt = capsuleAt;
      if (asPart) {
        // As the game's walkers: the capsule sits above the body's origin.
        auto compound = std::make_unique<btCompoundShape>();
        compound->addChildShape(Pose({0, 0.85f, 0}), capsuleShape);
        walker = s.Keep(std::move(compound));
        walkerAt.getOrigin() -= btVector3(0, 0.85f, 0);
      }
      btRigidBody* box = boxFirst ? s.Add(boxShape, kAtOrigin, 0) : nullptr;
      btRigidBody* capsule = s.Add(walker, walkerAt, 1);
      if (!boxFirst) box = s.Add(boxShape, kAtOrigin, 0);
      const Seen seen = ContactBetween(s, capsule, box);
      ASSERT_EQ(seen.count, 1);
      EXPECT_NEAR(seen.distance, -0.05f, 1e-4f);
      EXPECT_GT(seen.normal.dot(btVector3(0, 1, 0)), 0.9999f);
      EXPECT_LT((seen.onB - btVector3(1.8f, 0.5f, 0.0f)).length(), 1e-4f);
      EXPECT_LT((seen.onA - btVector3(1.8f, 0.45f, 0.0f)).length(), 1e-4f);
    }
  }
}

TEST(CapsuleBoxCollision, BoxEdgesAreSharpEvenBetweenParts) {
  // Over the edge of a box with a wide margin the convex search rounds the edge off and sees a
  // gap; the exact pair sees the capsule sunk into the sharp edge, whole or as a part.
  const btVector3 half(1, 1, 1);
  const btScalar out = (0.5f - 0.06f) / std::sqrt(2.0f);  // the core 0.44 off the edge, diagonally
  const btTransform at = Pose({1.0f + out, 1.0f + out, 0});
  for (const bool asPart : {false, true}) {
    SCOPED_TRACE(asPart ? "a part" : "whole");
    for (const bool exact : {false, true}) {
      Scene s(exact);
      btBoxShape* boxShape = s.Keep(std::make_unique<btBoxShape>(half));
      boxShape->setMargin(0.3f);
      btCapsuleShape* capsuleShape = s.Keep(MakeCapsule(2, 0.5f, 0.5f));
      btCollisionShape* walker = capsuleShape;
      if (asPart) {
        auto compound = std::make_unique<btCompoundShape>();
        compound->addChildShape(kAtOrigin, capsuleShape);
        walker = s.Keep(std::move(compound));
      }
      btRigidBody* box = s.Add(boxShape, kAtOrigin, 0);
      btRigidBody* capsule = s.Add(walker, at, 1);
      const btScalar sunk = CapsuleBoxCollision::Closest(*capsuleShape, at, *boxShape, kAtOrigin).distance;
      ASSERT_LT(sunk, -0.05f);
      const Seen seen = ContactBetween(s, capsule, box);
      if (exact) {
        ASSERT_EQ(seen.count, 1);
        EXPECT_NEAR(seen.distance, sunk, 1e-5f);
      } else {
        EXPECT_EQ(seen.count, 0);
      }
    }
  }
}

// Where a capsule dropped on a box comes to rest: the body's height after two seconds.
btScalar RestHeight(bool exact, int axis, bool asPart) {
  Scene s(exact);
  btBoxShape* ground = s.Keep(std::make_unique<btBoxShape>(btVector3(5, 0.5f, 5)));
  s.Add(ground, Pose({0, -0.5f, 0}), 0);
  btCapsuleShape* capsuleShape = s.Keep(MakeCapsule(axis, 0.3f, 0.6f));
  btCollisionShape* walker = capsuleShape;
  btScalar lift = 0;
  if (asPart) {
    auto compound = std::make_unique<btCompoundShape>();
    compound->addChildShape(Pose({0, 0.85f, 0}), capsuleShape);
    walker = s.Keep(std::move(compound));
    lift = 0.85f;
  }
  btRigidBody* body = s.Add(walker, Pose({0.2f, 2.0f, -0.3f}), 1);
  body->setAngularFactor(btVector3(0, 0, 0));  // walkers stay upright
  for (int i = 0; i < 100; ++i) s.world.stepSimulation(0.02f, 1, 0.02f);
  return body->getWorldTransform().getOrigin().y() + lift;
}

TEST(CapsuleBoxCollision, DroppedCapsuleRestsWhereTheConvexSearchLeftIt) {
  struct Case {
    const char* name;
    int axis;
    bool asPart;
    btScalar restingCentre;  // the capsule's centre on the ground
  };
  for (const Case& c : {Case{"standing", 1, false, 0.9f}, Case{"lying", 0, false, 0.3f},
                        Case{"standing as a part", 1, true, 0.9f}}) {
    SCOPED_TRACE(c.name);
    const btScalar before = RestHeight(false, c.axis, c.asPart);
    const btScalar now = RestHeight(true, c.axis, c.asPart);
    EXPECT_NEAR(now, before, 2e-3f);
    EXPECT_NEAR(now, c.restingCentre, 0.02f);
  }
}

}  // namespace
