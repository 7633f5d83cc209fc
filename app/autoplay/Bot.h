#pragma once
// What every goal of the autoplay bot shares: the world, the hero and his probe and health, the
// joystick axes it steers him with, the navigator that routes a walk, the progress clock that
// tells a walk or a task that has got stuck, the targets given up for a while, the inventory and
// the transcript printer (each line stamped with the game time).
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "app/autoplay/InventoryLog.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

class GameMaterial;
class InteractionManager;
class LifeManager;
class MovementController;

namespace app {

class Navigator;

class Bot {
 public:
  using Printer = std::function<void(const std::string&)>;

  // No progress for this long gives up the target for kShunSeconds.
  static constexpr float kStuckSeconds = 6.0f;
  static constexpr float kShunSeconds = 30.0f;
  // A walk counts as progress when it brings the hero this much closer.
  static constexpr float kWalkProgress = 0.3f;

  Bot(engine::World& world, Printer print);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  engine::World& world() { return world_; }
  const engine::World& world() const { return world_; }
  // One transcript line, stamped with the game time.
  void Print(const std::string& line) const;

  // ---- the hero ----
  MovementController* Hero();
  InteractionManager* Probe();
  LifeManager* Health() const;
  engine::Vector3 HeroPosition() const;
  // Distance on the ground, heights ignored.
  static float Flat(const engine::Vector3& a, const engine::Vector3& b);

  // ---- walking ----
  // Pushes the joystick straight towards `target`.
  void Steer(const engine::Vector3& target);
  void StopHero();
  // In reach of `target`: stands once the probe has it (or a part of it) in front of the hero,
  // so the sword swings at it, and turns him towards it until then (he may have come up beside
  // it, facing past).
  void Strike(const engine::Transform& target);
  // Walks towards `target` the way the navigator knows (gates, round what stands in the way).
  void Route(const engine::Vector3& target);
  // Routes towards `target` and counts the way closed along the route as progress (Approached):
  // a walk over the bridges may first lead away from a target across the water.
  void WalkTo(const engine::Vector3& target);
  Navigator& navigator() { return *navigator_; }
  void SetNavigator(std::unique_ptr<Navigator> navigator);

  // ---- progress ----
  // A new task or phase: the clock starts now and no distance has been closed yet.
  void RestartProgress();
  void Progressed();
  // Counts as progress when `distance` is kWalkProgress closer than the best so far.
  void Approached(float distance);
  float lastProgress() const { return lastProgress_; }
  float SinceProgress() const;
  bool Stuck() const { return SinceProgress() > kStuckSeconds; }

  // ---- targets given up for a while (nodes, stations, enemies) ----
  bool Shunned(const void* target) const;
  void Shun(const void* target);

  // ---- inventory ----
  InventoryLog& inventory() { return inventory_; }
  int Held(const GameMaterial* material) const { return inventory_.Held(material); }

 private:
  engine::World& world_;
  Printer print_;
  engine::Ref<MovementController> hero_;
  std::unique_ptr<Navigator> navigator_;
  InventoryLog inventory_;

  // The axes as last set.
  engine::Vector2 axes_{0.0f};
  bool moving_ = false;

  float lastProgress_ = 0.0f;
  float bestDistance_ = std::numeric_limits<float>::max();
  std::map<const void*, float> shunned_;  // target → game time it may be tried again
};

}  // namespace app
