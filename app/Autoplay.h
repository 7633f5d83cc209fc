#pragma once
// The headless bot: it plays the island the way a player with a gamepad would. It reads what the
// open deposit stations still need, walks the hero (through the "Horizontal"/"Vertical" axes
// the joystick manager reads) to the nearest resource node that yields a missing material and
// stands there while the probe and the tools do the work, then walks into the station, waits
// while it takes, and walks out and back in for the next step. One line per event that matters
// (gathering batches, deposits, completed steps, tool upgrades, level-ups, unlocks) goes to the
// printer, stamped with the game time. The title screen it passes as a player does, with a
// finger tapping its Play button.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

class Building;
class FarmableMaterial;
class GameMaterial;
class InteractionManager;
class MaterialManager;
class MaterialTaker;
class MovementController;
struct InventoryItem;

class Autoplay {
 public:
  using Printer = std::function<void(const std::string&)>;

  // No progress for this long gives up the target for kShunSeconds.
  static constexpr float kReach = 0.9f;  // from the hero to a node he can strike
  static constexpr float kStuckSeconds = 6.0f;
  static constexpr float kShunSeconds = 30.0f;
  // A gathering or deposit batch is reported once the amount has been still for this long.
  static constexpr float kBatchQuietSeconds = 1.5f;
  // At a station: nothing taken for this long means it has all it will get for now.
  static constexpr float kTakerIdleSeconds = 2.5f;
  // How far beyond a station the hero walks to leave its volume.
  static constexpr float kLeaveDistance = 4.0f;
  // World scans (unlocks, level, station steps) run this often.
  static constexpr float kScanInterval = 0.25f;

  Autoplay(engine::World& world, Printer print);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Once per frame, after World::Step.
  void Tick();

  // What the bot is doing, for tests and logs.
  const char* activity() const;

 private:
  enum class Mode { Idle, ToNode, AtNode, ToTaker, AtTaker, Leaving };

  struct TakerSeen {
    engine::Ref<MaterialTaker> taker;
    int step = 0;
    bool completed = false;
  };
  struct BuildingSeen {
    engine::Ref<Building> building;
    bool active = false;
  };
  struct Batch {
    int amount = 0;
    float lastChange = 0.0f;
  };

  // ---- events ----
  void Subscribe();
  void Unsubscribe();
  void OnInventoryChanged(const InventoryItem& item);
  void FlushBatches(bool all);
  void Scan();
  void ScanTakers();
  void ScanBuildings();
  void Print(const std::string& line) const;
  void TapTitle();
  void LiftFinger();

  // ---- planning ----
  void Replan();
  bool PlanForTaker(MaterialTaker& taker);
  FarmableMaterial* NearestNode(const GameMaterial* material) const;
  bool CanStrike(const FarmableMaterial& node) const;
  bool Alive(const FarmableMaterial& node) const;
  bool Shunned(const void* target) const;
  void Shun(const void* target);
  int Held(const GameMaterial* material) const;
  bool StepCovered(const MaterialTaker& taker) const;
  bool HoldsSomeNeed(const MaterialTaker& taker) const;

  // ---- acting ----
  void Act();
  void ActToNode();
  void ActAtNode();
  void ActToTaker();
  void ActAtTaker();
  void ActLeaving();
  void Steer(const engine::Vector3& target);
  void StopHero();
  void Progressed();
  bool Stuck() const;
  void SetMode(Mode mode);
  engine::Vector3 HeroPosition() const;
  static float Flat(const engine::Vector3& a, const engine::Vector3& b);
  MovementController* Hero();
  InteractionManager* Probe();
  std::string TakerName(const MaterialTaker& taker) const;

  engine::World& world_;
  Printer print_;

  engine::Ref<MovementController> hero_;
  engine::Ref<MaterialManager> inventory_;
  int inventoryHandle_ = 0;
  int swordHandle_ = 0;
  int axeHandle_ = 0;
  int pickaxeHandle_ = 0;

  Mode mode_ = Mode::Idle;
  engine::Ref<FarmableMaterial> node_;
  engine::Ref<MaterialTaker> taker_;
  const GameMaterial* gathering_ = nullptr;
  int gatherGoal_ = 0;
  engine::Vector3 leaveTo_{0.0f};
  int takerStep_ = 0;
  int nodeHealth_ = 0;
  float bestDistance_ = 0.0f;
  float lastProgress_ = 0.0f;
  float nextScan_ = 0.0f;

  // The axes as last set.
  engine::Vector2 axes_{0.0f};
  bool moving_ = false;

  std::map<std::string, int> known_;  // material name → amount last seen
  std::map<std::string, Batch> gained_;
  std::map<std::string, Batch> given_;
  std::map<const void*, float> shunned_;  // target → game time it may be tried again
  std::vector<TakerSeen> takers_;
  std::vector<BuildingSeen> buildings_;
  int level_ = 0;
  // A finger is down on the title's Play button, to be lifted after the next frame.
  bool fingerDown_ = false;
  engine::Vector2 fingerAt_{0.0f};
};
