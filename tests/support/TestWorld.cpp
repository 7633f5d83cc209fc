/*
 * Drives a World in equal frames of dt_ seconds, so tests repeat exactly. Step is the one place
 * time moves: it runs the world's frame, then feeds the wall clock whole seconds. Advance turns
 * seconds into frames for it, and the scene loaders pass JSON text to the scene manager.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test {

TestWorld::TestWorld(TestWorldOptions options) : clock_(engine::DateTime(2026, 12, 23, 9, 0, 0)), dt_(1.0f / options.frameRate) {
  engine::WorldOptions w;
  w.store = options.store ? std::move(options.store) : engine::KeyValueStore::InMemory();
  w.assetRoot = options.assetRoot;
  w.seed = options.seed;
  // The world gets a pointer to this member, so Step's changes to the clock reach it.
  w.clock = &clock_;
  w.strictContent = options.strict;
  w.logToStderr = false;
  world_ = std::make_unique<engine::World>(std::move(w));
  // Time is fixed-step here, so scene loads take the same frames on every run.
  world_->sceneManager().SetFixedStep(true);
  log_ = std::make_unique<engine::LogCapture>(world_->log());
}

TestWorld::~TestWorld() {
  // The capture was built on the world's log, so it goes first.
  log_.reset();
  world_.reset();
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    world_->Step(dt_);
    // The wall clock keeps whole seconds: carry the fraction so 60 frames make one second.
    clockCarry_ += dt_;
    // The tiny allowance stops rounding from delaying a second by a frame.
    const double whole = std::floor(clockCarry_ + 1e-9);
    if (whole >= 1.0) {
      clock_.Advance(whole);
      clockCarry_ -= whole;
    }
  }
}

void TestWorld::Advance(float seconds) {
  // Rounds up: at 60 a second, 0.51 s is 30.6, so 31 frames; the 1e-4 keeps 30.00001 at 30.
  const int frames = static_cast<int>(std::ceil(seconds / dt_ - 1e-4));
  Step(frames);
}

engine::Scene* TestWorld::LoadScene(const std::string& json, engine::LoadSceneMode mode, const std::string& name) {
  std::vector<engine::ContentError> problems;
  engine::Scene* s = world_->sceneManager().LoadSceneFromText(name, json, mode, problems);
  // EXPECT lets the test continue, so callers can still receive null.
  EXPECT_TRUE(s != nullptr && problems.empty()) << engine::FormatErrors(problems);
  return s;
}

std::vector<engine::ContentError> TestWorld::TryLoadScene(const std::string& json, const std::string& name) {
  std::vector<engine::ContentError> problems;
  world_->sceneManager().LoadSceneFromText(name, json, engine::LoadSceneMode::Additive, problems);
  return problems;
}

}  // namespace test
