#pragma once
// A World for tests: in-memory store, fixed clock, seeded random, captured log, fixed frames.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/run/Time.h"

namespace test {

struct TestWorldOptions {
  uint64_t seed = 1234;
  bool strict = true;
  float frameRate = 60.0f;
  std::unique_ptr<engine::KeyValueStore> store;  // null: in-memory
  std::string assetRoot;                         // empty: the shipped assets

  // The defaults with the given store.
  static TestWorldOptions WithStore(std::unique_ptr<engine::KeyValueStore> store) {
    TestWorldOptions o;
    o.store = std::move(store);
    return o;
  }
};

class TestWorld {
 public:
  explicit TestWorld(TestWorldOptions options = {});
  ~TestWorld();

  engine::World& world() { return *world_; }
  engine::World* operator->() { return world_.get(); }
  engine::FixedClock& clock() { return clock_; }
  engine::LogCapture& log() { return *log_; }
  engine::KeyValueStore& store() { return world_->store(); }
  float frameTime() const { return dt_; }

  void Step(int frames = 1);
  // Runs whole frames until `seconds` of game time have passed.
  void Advance(float seconds);
  // Builds a scene from JSON text; fails the test with every problem when it does not load.
  engine::Scene* LoadScene(const std::string& json, engine::LoadSceneMode mode = engine::LoadSceneMode::Additive,
                           const std::string& name = "fixture");
  // Same, but returns the problems instead of failing.
  std::vector<engine::ContentError> TryLoadScene(const std::string& json, const std::string& name = "fixture");

 private:
  engine::FixedClock clock_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::LogCapture> log_;
  float dt_;
  double clockCarry_ = 0.0;
};

}  // namespace test
