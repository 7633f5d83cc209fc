#pragma once
// The headless bot: it plays the island the way a player with a gamepad would. It reads what the
// open deposit stations still need, walks the hero (through the "Horizontal"/"Vertical" axes
// the joystick manager reads) to the nearest resource node that yields a missing material and
// stands there while the probe and the tools do the work, then walks into the station, waits
// while it takes, and walks out and back in for the next step. One line per event that matters
// (gathering batches, deposits, completed steps, tool upgrades, level-ups, unlocks) goes to the
// printer, stamped with the game time. The title screen it passes as a player does, with a
// finger tapping its Play button. Once it has built up for a while it goes through the gate in
// the fence to the camps and fights: it walks into the nearest enemy so the sword swings, backs
// off to the safe side to regenerate when its health runs low, and reports kills, hits taken,
// deaths and respawns.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Ref.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

class Building;
class Entrance;
class Enemy;
class LifeManager;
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
  // Game time spent building up before the bot goes fighting.
  static constexpr float kFightAfter = 300.0f;
  // Below this share of its health the bot backs off; it fights again above the second.
  static constexpr float kRetreatHealth = 0.4f;
  static constexpr float kRecoveredHealth = 0.95f;
  // The gate in the fence between the forges and the camps.
  static constexpr float kFenceZ = 19.0f;
  static constexpr float kGateHalfWidth = 1.5f;
  // Where the bot waits to regenerate, out of every enemy's sight.
  static constexpr float kSafeZ = 10.0f;
  // Close enough to an enemy to stand and let the sword swing.
  static constexpr float kStrikeReach = 1.0f;
  // A walk that has not closed in for this long steps sideways for a moment.
  static constexpr float kBlockedSeconds = 1.0f;
  static constexpr float kDetourSeconds = 0.8f;

  Autoplay(engine::World& world, Printer print);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Once per frame, after World::Step.
  void Tick();

  // What the bot is doing, for tests and logs.
  const char* activity() const;

 private:
  enum class Mode { Idle, ToNode, AtNode, ToTaker, AtTaker, Leaving, Fight, Retreat, ToDungeon, InDungeon };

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
  void WatchWorld();
  bool PlanDungeonVisit();
  void ActToDungeon();
  void ActInDungeon();
  void Unsubscribe();
  void OnInventoryChanged(const InventoryItem& item);
  void FlushBatches(bool all);
  void Scan();
  void ScanTakers();
  void ScanBuildings();
  void Print(const std::string& line) const;
  void TapTitle();
  void LiftFinger();
  void ScanEnemies();
  void WatchHealth();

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
  bool PlanFight();
  void ActFight();
  void ActRetreat();
  // Steers towards `target`, through the gate when the fence stands between.
  void Route(const engine::Vector3& target);
  Enemy* NearestEnemy() const;
  LifeManager* Health() const;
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
  engine::Ref<Enemy> enemy_;
  struct EnemySeen {
    engine::Ref<Enemy> enemy;
    int handle = 0;
  };
  std::vector<EnemySeen> enemies_;
  float lastHp_ = -1.0f;
  bool heroAlive_ = true;
  // While walking round something in the way: until when, and which way.
  float detourUntil_ = 0.0f;
  engine::Vector3 detourDir_{0.0f};
  int detourSide_ = 1;
  float routeCheckAt_ = 0.0f;
  engine::Vector3 routeCheckPos_{0.0f};
  int level_ = 0;
  // The world as last reported: the place, the fog's biome, the lands found.
  int placeSeen_ = -1;
  int biomeSeen_ = -1;
  std::map<int, bool> landsSeen_;
  // The one dungeon visit of a run: where, since when, and whether it is done.
  engine::Ref<Entrance> dungeonDoor_;
  float visitStarted_ = 0.0f;
  bool visited_ = false;
  // A finger is down on the title's Play button, to be lifted after the next frame.
  bool fingerDown_ = false;
  engine::Vector2 fingerAt_{0.0f};
};
