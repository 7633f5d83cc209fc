// One physics step of an island-sized scene: 500 dynamic bodies dropped onto 2,000 static
// ground tiles with 200 trigger zones among them, every body and zone listening to its
// contacts. BM_EngineStep runs it through PhysicsWorld (sync, drag, step, write-back, contact
// delivery); BM_BulletStep runs Bullet's own stepSimulation on the same bodies built directly.
// Both run the same fixed window of steps from the drop (falling, impacts, rest, sleep) with
// the same friction and sleeping thresholds, so the times compare like for like; the counters
// (touching pairs, broadphase pairs, sleeping bodies at the end) show that they simulated the
// same thing. Target: engine / Bullet <= 1.3.
//   cmake --preset release && cmake --build build/release --target bench_physics
//   build/release/bench/bench_physics --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>


#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BulletAlone.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/run/Time.h"

namespace {

using namespace engine;

constexpr int kTilesPerSide = 45;  // 2,025 tiles, of which 2,000 are used
constexpr int kTiles = 2000;
constexpr int kBodies = 500;
constexpr int kTriggers = 200;
constexpr float kTile = 2.0f;
constexpr int kSteps = 300;  // six seconds of fixed steps
constexpr float kDt = 0.02f;
// Bullet multiplies the two frictions of a contact; the engine averages its materials' 0.6.
const float kRawFriction = std::sqrt(0.6f);

struct Layout {
  std::vector<Vector3> tiles, triggers, bodies;
  std::vector<bool> sphere;
  std::vector<Vector3> velocity;
};

Layout MakeLayout() {
  Layout l;
  const float origin = -0.5f * kTile * kTilesPerSide;
  for (int i = 0; i < kTiles; ++i)
    l.tiles.emplace_back(origin + kTile * static_cast<float>(i % kTilesPerSide), -0.5f,
                         origin + kTile * static_cast<float>(i / kTilesPerSide));
  for (int i = 0; i < kTriggers; ++i) {
    const Vector3& t = l.tiles[static_cast<size_t>(i * 10 + 4)];  // every other one has a body dropping in
    l.triggers.emplace_back(t.x, 1.0f, t.z);
  }
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < kBodies; ++i) {
    const Vector3& t = l.tiles[static_cast<size_t>(i * 4)];
    l.bodies.emplace_back(t.x + next() - 0.5f, 1.0f + 4.0f * next(), t.z + next() - 0.5f);
    l.sphere.push_back(i % 2 == 0);
    l.velocity.emplace_back(2.0f * next() - 1.0f, 0.0f, 2.0f * next() - 1.0f);
  }
  return l;
}

// Listens to every contact hook, as the game's behaviours do.
class ContactCounter : public Behaviour {
 public:
  int64_t events = 0;
  void OnTriggerEnter(Collider&) override { ++events; }
  void OnTriggerStay(Collider&) override { ++events; }
  void OnTriggerExit(Collider&) override { ++events; }
  void OnCollisionEnter(const Collision& c) override { events += static_cast<int64_t>(c.contacts.size()); }
  void OnCollisionStay(const Collision& c) override { events += static_cast<int64_t>(c.contacts.size()); }
  void OnCollisionExit(const Collision&) override { ++events; }
};

void BM_EngineStep(benchmark::State& state) {
  const Layout l = MakeLayout();
  WorldOptions options;
  options.logToStderr = false;
  World world(std::move(options));
  PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
  for (const Vector3& p : l.tiles) {
    SceneObject& so = world.CreateObject("tile");
    so.transform().setPosition(p);
    so.AddComponent<BoxCollider>().size = {kTile, 1.0f, kTile};
  }
  std::vector<ContactCounter*> counters;
  for (const Vector3& p : l.triggers) {
    SceneObject& so = world.CreateObject("zone");
    so.transform().setPosition(p);
    auto& box = so.AddComponent<BoxCollider>();
    box.size = {3.0f, 2.0f, 3.0f};
    box.isTrigger = true;
    counters.push_back(&so.AddComponent<ContactCounter>());
  }
  std::vector<RigidBody*> bodies;
  for (size_t i = 0; i < l.bodies.size(); ++i) {
    SceneObject& so = world.CreateObject("body");
    so.transform().setPosition(l.bodies[i]);
    if (l.sphere[i])
      so.AddComponent<SphereCollider>().radius = 0.5f;
    else
      so.AddComponent<BoxCollider>();
    auto& rb = so.AddComponent<RigidBody>();
    rb.angularDrag = 0.0f;
    counters.push_back(&so.AddComponent<ContactCounter>());
    bodies.push_back(&rb);
  }
  for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->setVelocity(l.velocity[i]);
  Time::fixedDeltaTime = kDt;
  physics.SyncTransforms();  // the sizes written after AddComponent: rebuilt once, before timing
  for (auto _ : state) physics.FixedStep();
  int64_t events = 0;
  for (ContactCounter* c : counters) events += c->events;
  state.counters["pairs at end"] = static_cast<double>(physics.touchingPairCount());
  state.counters["broadphase at end"] = static_cast<double>(physics.broadphasePairCount());
  state.counters["asleep at end"] = static_cast<double>(std::count_if(bodies.begin(), bodies.end(), [](RigidBody* b) { return b->isSleeping(); }));
  state.counters["hooks/step"] = static_cast<double>(events) / static_cast<double>(state.iterations());
}
// The machine may be busy with other work: the fastest repetition is the steadiest figure.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_EngineStep)->Iterations(kSteps)->Repetitions(7)->ComputeStatistics("min", Fastest)->Unit(benchmark::kMicrosecond);

// The same scene built straight on Bullet, configured as PhysicsWorld configures it.
void BM_BulletStep(benchmark::State& state) {
  const Layout l = MakeLayout();
  bench::BulletAlone bullet;
  btDiscreteDynamicsWorld& dynamics = bullet.dynamics;
  btBoxShape tileShape(btVector3(kTile * 0.5f, 0.5f, kTile * 0.5f));
  btBoxShape zoneShape(btVector3(1.5f, 1.0f, 1.5f));
  btSphereShape ballShape(0.5f);
  btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  auto addStatic = [&](btCollisionShape* shape, const Vector3& p, int flags) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    o->setCollisionFlags(flags);
    o->setFriction(kRawFriction);
    bullet.AddStatic(*o);
    o->forceActivationState(ISLAND_SLEEPING);
    statics.push_back(std::move(o));
  };
  for (const Vector3& p : l.tiles) addStatic(&tileShape, p, btCollisionObject::CF_STATIC_OBJECT);
  for (const Vector3& p : l.triggers)
    addStatic(&zoneShape, p, btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (size_t i = 0; i < l.bodies.size(); ++i) {
    btCollisionShape* shape = l.sphere[i] ? static_cast<btCollisionShape*>(&ballShape) : &boxShape;
    btVector3 inertia;
    shape->calculateLocalInertia(1.0f, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(l.bodies[i].x, l.bodies[i].y, l.bodies[i].z));
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setSleepingThresholds(0.1f, 0.1f);
    rb->setFriction(kRawFriction);
    rb->setLinearVelocity(btVector3(l.velocity[i].x, l.velocity[i].y, l.velocity[i].z));
    dynamics.addRigidBody(rb.get());
    bodies.push_back(std::move(rb));
  }
  for (auto _ : state) dynamics.stepSimulation(kDt, 0, kDt);
  // The engine's touching count, for the last step: both runs simulate the same scene.
  state.counters["pairs at end"] = static_cast<double>(bullet.TouchingPairs());
  state.counters["broadphase at end"] = static_cast<double>(bullet.broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
  state.counters["asleep at end"] = static_cast<double>(std::count_if(bodies.begin(), bodies.end(), [](const auto& b) { return !b->isActive(); }));
  for (auto& rb : bodies) dynamics.removeRigidBody(rb.get());
  for (auto& o : statics) dynamics.removeCollisionObject(o.get());
}
BENCHMARK(BM_BulletStep)->Iterations(kSteps)->Repetitions(7)->ComputeStatistics("min", Fastest)->Unit(benchmark::kMicrosecond);

}  // namespace
