// A frame of the shipped island with a hundred enemies chasing the hero, beside the same frame
// without them; the first should cost at most twice the second. Headless, and in a window; and
// the physics floor under the chase: what Bullet alone spends on the same hundred bodies.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "BenchWindow.h"
#include "BulletAlone.h"
#include "app/GameWindow.h"
#include "core/DynamicSceneLoader.h"
#include "enemies/Enemy.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/run/Time.h"
#include "player/LifeManager.h"

#include "ShippedBoot.h"

using bench::Boot;
using bench::kFrame;
using bench::NewWorld;

namespace {

constexpr int kChasers = 100;

double Median(const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s[s.size() / 2];
}

// `chasers` copies of the shipped skeleton in a ring around the hero, all chasing him; he
// cannot be hurt, so every frame after is the same frame. Two seconds are stepped so the crowd
// has closed in round him. False (and the bench skipped) when the world lacks either.
bool StartChase(engine::World& world, benchmark::State& state, int chasers, std::vector<Enemy*>& enemies) {
  LifeManager* hero = LifeManager::instance;
  engine::SceneObject* skeleton = world.Find("Skeleton 1");
  if (!hero || !skeleton) {
    state.SkipWithError("no hero or skeleton on the island");
    return false;
  }
  hero->invulnerable = true;
  for (int i = 0; i < chasers; ++i) {
    engine::SceneObject& copy = world.Instantiate(*skeleton);
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(chasers);
    const float r = 4.0f + static_cast<float>(i % 5);
    copy.transform().setPosition(hero->transform().position() + engine::Vector3(r * std::sin(a), 0.0f, r * std::cos(a)));
    enemies.push_back(copy.GetComponent<Enemy>());
  }
  world.Step(kFrame);
  for (Enemy* e : enemies) {
    e->SetTarget(&hero->transform());
    e->Chase(true, false);
  }
  for (int i = 0; i < 120; ++i) world.Step(kFrame);
  return true;
}

void CountChase(benchmark::State& state, engine::World& world, const std::vector<Enemy*>& enemies) {
  int chasing = 0;
  for (Enemy* e : enemies) chasing += e->chase || e->IsAlive();
  state.counters["chasing"] = chasing;
  state.counters["objects"] = static_cast<double>(world.objectCount());
  auto& physics = world.GetSystem<engine::PhysicsWorld>();
  state.counters["bodies"] = static_cast<double>(physics.bodyCount());
  state.counters["broadphase pairs"] = static_cast<double>(physics.broadphasePairCount());
  state.counters["touching pairs"] = static_cast<double>(physics.touchingPairCount());
}

void Frame(benchmark::State& state, int chasers) {
  auto world = NewWorld();
  engine::LogCapture log(world->log());
  if (!Boot(*world, log)) {
    state.SkipWithError("the island did not load");
    return;
  }
  std::vector<Enemy*> enemies;
  if (!StartChase(*world, state, chasers, enemies)) return;
  for (auto _ : state) {
    LifeManager::instance->invulnerable = true;
    world->Step(kFrame);
  }
  CountChase(state, *world, enemies);
}

// The same frame as a player sees it: stepped and drawn into a window, finished on the GL side.
void WindowFrame(benchmark::State& state, int chasers) {
  app::GameWindow window;
  if (!bench::OpenWindow(window, state)) return;
  auto world = NewWorld();
  engine::LogCapture log(world->log());
  window.Attach(*world);
  if (!Boot(*world, log)) {
    state.SkipWithError("the island did not load");
    return;
  }
  std::vector<Enemy*> enemies;
  if (!StartChase(*world, state, chasers, enemies)) return;
  for (int i = 0; i < 60; ++i) {
    world->Step(kFrame);
    window.Render(*world);
  }
  glFinish();
  // The main thread alone: the game's own share of a window frame, without the rasteriser's workers.
  const double cpu0 = bench::CpuSeconds(RUSAGE_THREAD);
  for (auto _ : state) {
    LifeManager::instance->invulnerable = true;
    world->Step(kFrame);
    window.Render(*world);
    glFinish();
  }
  state.counters["main thread ms"] =
      benchmark::Counter((bench::CpuSeconds(RUSAGE_THREAD) - cpu0) * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["draw calls"] = window.drawCalls();
  CountChase(state, *world, enemies);
}

void BM_IslandFrameWithoutChasers(benchmark::State& state) { Frame(state, 0); }
void BM_IslandFrameWithHundredChasers(benchmark::State& state) { Frame(state, kChasers); }

BENCHMARK(BM_IslandFrameWithoutChasers)->Unit(benchmark::kMicrosecond)->ComputeStatistics("median", Median)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_IslandFrameWithHundredChasers)->Unit(benchmark::kMicrosecond)->ComputeStatistics("median", Median)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// Needs a display (xvfb-run for Mesa's software rasteriser); skips without one.
void BM_WindowFrameWithoutChasers(benchmark::State& state) { WindowFrame(state, 0); }
void BM_WindowFrameWithHundredChasers(benchmark::State& state) { WindowFrame(state, kChasers); }

BENCHMARK(BM_WindowFrameWithoutChasers)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_WindowFrameWithHundredChasers)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The floor under the chase: the same hundred skeleton capsules chasing a standing hero on one
// ground box, built straight on Bullet as PhysicsWorld configures it, with none of the game
// (no triggers, animators, contact delivery or sync). Timed per fixed step (a 1/60 s frame has
// 0.83 of them). With "apart" set the skeletons pass through each other (a collision filter of
// their own), so no pile forms: what Bullet spends on the hundred when all they touch is the
// ground and the hero.
void BM_BulletPileOfHundred(benchmark::State& state) {
  const bool apart = state.range(0) != 0;
  constexpr int kSkeletonFilter = 64;
  bench::BulletAlone bullet;
  btDiscreteDynamicsWorld& dynamics = bullet.dynamics;
  const float friction = std::sqrt(0.6f);  // Bullet multiplies; the game averages 0.6 and 0.6
  btBoxShape groundShape(btVector3(50.0f, 0.5f, 50.0f));
  btCollisionObject ground;
  ground.setCollisionShape(&groundShape);
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  ground.setFriction(friction);
  bullet.AddStatic(ground);
  // The skeleton's capsule (radius 0.35, 1.7 tall, turning only about y) and the hero's (0.3,
  // 1.8 tall, not turning), as their prefabs have them.
  btCapsuleShape skeletonShape(0.35f, 1.0f), heroShape(0.3f, 1.2f);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto add = [&](btCapsuleShape* shape, btVector3 at, btVector3 turns, bool skeleton) {
    btVector3 inertia;
    shape->calculateLocalInertia(1.0f, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setFriction(friction);
    rb->setAngularFactor(turns);
    rb->forceActivationState(DISABLE_DEACTIVATION);
    if (apart && skeleton)
      dynamics.addRigidBody(rb.get(), kSkeletonFilter, btBroadphaseProxy::AllFilter ^ kSkeletonFilter);
    else
      dynamics.addRigidBody(rb.get());
    bodies.push_back(std::move(rb));
  };
  add(&heroShape, btVector3(0, 0.9f, 0), btVector3(0, 0, 0), false);
  for (int i = 0; i < kChasers; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kChasers);
    const float r = 4.0f + static_cast<float>(i % 5);
    add(&skeletonShape, btVector3(r * std::sin(a), 0.86f, r * std::cos(a)), btVector3(0, 1, 0), true);
  }
  // The skeleton's chase step: its facing blends towards the flat offset to the hero, and it
  // walks that way at 2.6, keeping (scaled) vertical speed.
  std::vector<btVector3> forward(bodies.size(), btVector3(0, 0, 1));
  auto step = [&] {
    bodies[0]->setLinearVelocity(btVector3(0, bodies[0]->getLinearVelocity().y(), 0));
    for (size_t i = 1; i < bodies.size(); ++i) {
      btRigidBody& rb = *bodies[i];
      btVector3 to = bodies[0]->getWorldTransform().getOrigin() - rb.getWorldTransform().getOrigin();
      to.setY(0);
      const btVector3 blend = forward[i].lerp(to, 0.02f * 7.0f);
      if (blend.length2() > 1e-8f) forward[i] = blend.normalized();
      // Passing through each other, they would all end inside the hero; they stop in reach.
      const float speed = apart && to.length2() < 1.0f ? 0.0f : 2.6f;
      float vy = rb.getLinearVelocity().y() * speed;
      if (vy > 1.0f) vy = 0.0f;
      rb.setLinearVelocity(btVector3(forward[i].x() * speed, vy, forward[i].z() * speed));
    }
    dynamics.stepSimulation(0.02f, 0, 0.02f);
  };
  for (int i = 0; i < 100; ++i) step();  // two seconds: the pile has formed
  for (auto _ : state) step();
  state.counters["touching pairs"] = static_cast<double>(bullet.TouchingPairs());
  state.counters["broadphase pairs"] = static_cast<double>(bullet.broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
  for (auto& rb : bodies) dynamics.removeRigidBody(rb.get());
  dynamics.removeCollisionObject(&ground);
}
BENCHMARK(BM_BulletPileOfHundred)->ArgName("apart")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->ComputeStatistics("median", Median)
    ->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
