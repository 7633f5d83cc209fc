/*
 * Drives the hero with a state machine stepped once per frame. Tick first renews the inventory
 * subscription and lifts the title finger, then reports changes, and last lets Act run the handler
 * of the current mode. Handlers move the hero by writing input axes and change state through
 * SetMode; when a target is reached, lost or given up, Replan picks the next one, trying a fight
 * first, then the dungeon, then stations, then free gathering. The reporting side keeps last seen
 * values and prints when they change. Inventory callbacks serve both sides, as they also show
 * whether gathering or depositing still gets anywhere.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "buildings/Building.h"
#include "buildings/Entrance.h"
#include "core/FogManager.h"
#include "core/RenderingManager.h"
#include "world/Land.h"
#include "buildings/FarmableMaterial.h"
#include "buildings/InteractableObject.h"
#include "buildings/ItemDrawFeel.h"
#include "buildings/MaterialTaker.h"
#include "core/GameMaterial.h"
#include "core/MenuState.h"
#include "core/MaterialManager.h"
#include "enemies/Enemy.h"
#include "enemies/MushroomEnemy.h"
#include "enemies/SkeletonMiniBossEnemy.h"
#include "enemies/SlimeEnemy.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/run/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "player/ExperienceBar.h"
#include "player/HandObjectManager.h"
#include "player/InteractionManager.h"
#include "player/LifeManager.h"
#include "player/MovementController.h"

using engine::Time;
using engine::Vector2;
using engine::Vector3;

namespace {

// Below this change of direction the axes are left as they are.
constexpr float kSteerTolerance = 0.02f;
// A walk counts as progress when it brings the hero this much closer.
constexpr float kWalkProgress = 0.3f;
// The finger that taps the title screen.
constexpr int kTitleFinger = 0;

// A null material is filed under "?", so its changes are still counted, though all such materials
// share one entry.
std::string MaterialName(const GameMaterial* m) { return m ? m->name() : std::string("?"); }

// The tool a node's interaction puts in the hand, or -1 for none.
int ToolFor(InteractionManager::InteractionType interaction) {
  // The result is used as an index into the hand's tool levels. CanStrike turns -1 into a refusal,
  // so nodes with other interactions are not picked as targets.
  switch (interaction) {
    case InteractionManager::InteractionType::cut: return HandObjectManager::kAxeIndex;
    case InteractionManager::InteractionType::mine: return HandObjectManager::kPickaxeIndex;
    default: return -1;
  }
}

// The kind of an enemy as the transcript names it.
const char* KindOf(const Enemy& e) {
  // dynamic_cast also matches a base class, so the narrower mini-boss has to be asked for before
  // the plain skeleton.
  if (dynamic_cast<const SkeletonMiniBossEnemy*>(&e)) return "mini-boss";
  if (dynamic_cast<const SkeletonEnemy*>(&e)) return "skeleton";
  if (dynamic_cast<const SlimeEnemy*>(&e)) return "slime";
  if (dynamic_cast<const MushroomEnemy*>(&e)) return "mushroom";
  return "enemy";
}

// The feel set on the interactable wins over one attached to the node itself. The result can be
// null; CanStrike checks for that before NearestNode reads the material.
const ItemDrawFeel* YieldOf(const FarmableMaterial& node) {
  const InteractableObject* target = node.GetComponent<InteractableObject>();
  if (target && target->itemDrawFeel) return target->itemDrawFeel.get();
  return node.GetComponent<ItemDrawFeel>();
}

}  // namespace

Autoplay::Autoplay(engine::World& world, Printer print) : world_(world), print_(std::move(print)) {
  // The three events are static and the callbacks hold `this`, so each handle is kept and the
  // destructor must remove it, or a later upgrade would call into a dead object.
  swordHandle_ = HandObjectManager::swordUpgraded.Add([this](int l) { Print("sword upgraded to " + std::to_string(l)); });
  axeHandle_ = HandObjectManager::axeUpgraded.Add([this](int l) { Print("axe upgraded to " + std::to_string(l)); });
  pickaxeHandle_ =
      HandObjectManager::pickaxeUpgraded.Add([this](int l) { Print("pickaxe upgraded to " + std::to_string(l)); });
}

Autoplay::~Autoplay() {
  // Each kill callback also holds `this`. Enemies that are already gone leave an empty Ref and are
  // skipped.
  for (EnemySeen& seen : enemies_)
    if (Enemy* e = seen.enemy.get()) e->enemyKilled.Remove(seen.handle);
  HandObjectManager::swordUpgraded.Remove(swordHandle_);
  HandObjectManager::axeUpgraded.Remove(axeHandle_);
  HandObjectManager::pickaxeUpgraded.Remove(pickaxeHandle_);
  Unsubscribe();
}

const char* Autoplay::activity() const {
  // With no default case a compiler can warn when a new mode has no text here.
  switch (mode_) {
    case Mode::Idle: return "idle";
    case Mode::ToNode: return "walking to a node";
    case Mode::AtNode: return "gathering";
    case Mode::ToTaker: return "walking to a station";
    case Mode::AtTaker: return "depositing";
    case Mode::Leaving: return "leaving a station";
    case Mode::Fight: return "fighting";
    case Mode::Retreat: return "backing off to heal";
    case Mode::ToDungeon: return "walking to a dungeon";
    case Mode::InDungeon: return "leaving the dungeon";
  }
  return "idle";
}

void Autoplay::Tick() {
  // The order matters. LiftFinger runs before Scan, so a press made by TapTitle stays down until
  // the next Tick and the two touch actions fall into different frames. Reports run even without a
  // hero, as on the title screen. Hero() fills hero_, which the const helpers read, and
  // WatchHealth comes before Act so that a death resets the mode before a handler runs.
  Subscribe();
  LiftFinger();
  if (Time::time >= nextScan_) {
    nextScan_ = Time::time + kScanInterval;
    Scan();
  }
  FlushBatches(false);
  WatchWorld();
  if (!Hero()) return;
  WatchHealth();
  Act();
}

// ---- events ----

void Autoplay::Subscribe() {
  MaterialManager* current = MaterialManager::instance;
  // Called every frame, this notices when the manager instance is replaced and moves the
  // subscription over. With no manager before or now, it also ends here.
  if (inventory_.get() == current) return;
  Unsubscribe();
  if (!current) return;
  inventory_ = current;
  // Seeds the known amounts so that stock already held is not reported as gathered. The keys must
  // equal the material names, since OnInventoryChanged looks them up that way.
  for (const auto& entry : current->inventory) known_[entry.key] = entry.item.amount;
  inventoryHandle_ = current->OnInventoryItemValueUpdate.Add([this](const InventoryItem& i) { OnInventoryChanged(i); });
}

void Autoplay::Unsubscribe() {
  // Also runs from the destructor and before a first subscription, when there may be no manager to
  // remove the handle from.
  if (MaterialManager* m = inventory_.get()) m->OnInventoryItemValueUpdate.Remove(inventoryHandle_);
  inventory_.reset();
  inventoryHandle_ = 0;
}

void Autoplay::OnInventoryChanged(const InventoryItem& item) {
  const std::string name = MaterialName(item.relatedMaterial);
  // A material not seen before starts from 0, so its whole amount counts as gained. With 5 known,
  // an update to 8 adds 3 to the gained batch; a later update to 6 adds 2 to the given batch. Any
  // decrease is booked as given, whatever caused it.
  const int delta = item.amount - known_[name];
  known_[name] = item.amount;
  if (delta == 0) return;
  Batch& batch = delta > 0 ? gained_[name] : given_[name];
  batch.amount += std::abs(delta);
  batch.lastChange = Time::time;
  // Each gain restarts the stuck clock, so a node that keeps yielding is not given up.
  if (delta > 0 && mode_ == Mode::AtNode) Progressed();
}

void Autoplay::FlushBatches(bool all) {
  auto flush = [&](std::map<std::string, Batch>& batches, const char* verb) {
    for (auto& [name, batch] : batches) {
      // Gains of 2 at 10.0 s, 10.8 s and 11.6 s become one line of 6, printed on the first tick
      // from about 13.1 s. With `all` set, the quiet time is not waited for.
      if (batch.amount == 0 || (!all && Time::time - batch.lastChange < kBatchQuietSeconds)) continue;
      Print(std::string(verb) + " " + std::to_string(batch.amount) + " " + name + " (inventory " +
            std::to_string(known_[name]) + ")");
      // The entry stays in the map with its lastChange, because ActAtTaker still reads that time
      // after the batch was printed.
      batch.amount = 0;
    }
  };
  flush(gained_, "gathered");
  flush(given_, "deposited");
}

void Autoplay::Scan() {
  // TapTitle sits in the scan, so a tap that did not take is tried again at a later scan for as
  // long as the title is still unclicked.
  TapTitle();
  ScanTakers();
  ScanBuildings();
  ScanEnemies();
  const int level = ExperienceBar::instance ? ExperienceBar::instance->level : 1;
  // level_ is 0 until the first scan, so the level a run starts with is not announced as a gain.
  if (level_ != 0 && level > level_) Print("hero reached level " + std::to_string(level));
  level_ = level;
}

void Autoplay::ScanTakers() {
  for (MaterialTaker* taker : world_.FindAll<MaterialTaker>()) {
    auto seen = std::find_if(takers_.begin(), takers_.end(), [&](const TakerSeen& s) { return s.taker.get() == taker; });
    // Besides the completed flag, a station that is not ready and has no need outstanding counts
    // as done. The check for more than zero materials matters: the loop below would find nothing
    // missing in an empty list and call it done.
    const bool done = taker->completed || (!taker->ready && taker->GetTotalMaterialsNeeded() > 0 &&
                                           [&] {
                                             for (int i = 0; i < taker->GetTotalMaterialsNeeded(); ++i)
                                               if (taker->GetCurrentAmountNeeded(i) > 0) return false;
                                             return true;
                                           }());
    // A station's first sighting is recorded without a line, so work finished before the bot
    // looked is not reported.
    if (seen == takers_.end()) {
      takers_.push_back({engine::Ref<MaterialTaker>(taker), taker->CurrentStep(), done});
      continue;
    }
    // A step's needs met, or (seen late) a step further on: either way one step was finished.
    if ((done && !seen->completed) || (!done && taker->CurrentStep() > seen->step && !seen->completed))
      Print("step completed at " + TakerName(*taker));
    // Storing both values keeps one finished step to one line. If step 0 is seen done, it prints;
    // when the next scan finds step 1 open, the stored completed flag blocks a second line and is
    // then cleared.
    seen->step = taker->CurrentStep();
    seen->completed = done;
  }
}

void Autoplay::ScanBuildings() {
  for (Building* building : world_.FindAll<Building>(true)) {
    auto seen = std::find_if(buildings_.begin(), buildings_.end(),
                             [&](const BuildingSeen& s) { return s.building.get() == building; });
    // Being unlocked is not enough; the object must also be active in the scene. A building that
    // goes inactive and comes back is therefore announced again.
    const bool in = building->unlocked && building->sceneObject().activeInHierarchy();
    if (seen == buildings_.end()) {
      buildings_.push_back({engine::Ref<Building>(building), in});
      continue;
    }
    if (in && !seen->active) Print("building unlocked: " + building->sceneObject().name());
    seen->active = in;
  }
}

void Autoplay::TapTitle() {
  // One press at a time: nothing new is pushed until LiftFinger has released the last one.
  if (fingerDown_) return;
  MenuState* title = world_.FindFirst<MenuState>();
  if (!title || title->clicked || title->btns.empty() || !title->btns.front()) return;
  auto* area = dynamic_cast<engine::RectTransform*>(&title->btns.front()->transform());
  if (!area) return;
  // The point is stored so that the finger goes up exactly where it went down, even if the button
  // moves in between.
  fingerAt_ = area->GetWorldRect().center();
  world_.GetSystem<engine::InputSystem>().PushTouch(kTitleFinger, fingerAt_, engine::TouchAction::Down);
  fingerDown_ = true;
  Print("tapped Play on the title screen");
}

void Autoplay::LiftFinger() {
  if (!fingerDown_) return;
  world_.GetSystem<engine::InputSystem>().PushTouch(kTitleFinger, fingerAt_, engine::TouchAction::Up);
  fingerDown_ = false;
}

void Autoplay::Print(const std::string& line) const {
  if (!print_) return;
  // The width of six keeps the lines aligned up to 9999.9 s; 12.34 s prints as "[  12.3s] ".
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%6.1fs] ", static_cast<double>(Time::time));
  print_(stamp + line);
}

// ---- planning ----

int Autoplay::Held(const GameMaterial* material) const {
  // Without an inventory, or for a null material, the hero counts as holding nothing.
  const MaterialManager* m = inventory_.get();
  return m && material ? m->inventory.AmountOf(material->name()) : 0;
}

bool Autoplay::StepCovered(const MaterialTaker& taker) const {
  const int n = taker.GetTotalMaterialsNeeded();
  // Tells a covered step from one with nothing missing. The latter returns false, so PlanForTaker
  // does not send the hero to a station that would take nothing. Example: with 5 wood and 3 stone
  // missing, holding 5 and 2 is not enough. The caller must make sure that CurrentStep() is a
  // valid index, as Replan does.
  bool anything = false;
  for (int i = 0; i < n; ++i) {
    const int missing = taker.GetCurrentAmountNeeded(i);
    if (missing <= 0) continue;
    anything = true;
    if (Held(taker.steps[static_cast<size_t>(taker.CurrentStep())].needs[static_cast<size_t>(i)].relatedMaterial) <
        missing)
      return false;
  }
  return anything;
}

// The weaker test beside StepCovered: one unit of one missing material is enough. PlanForTaker
// falls back on it when no node is left to gather from.
bool Autoplay::HoldsSomeNeed(const MaterialTaker& taker) const {
  const int n = taker.GetTotalMaterialsNeeded();
  for (int i = 0; i < n; ++i)
    if (taker.GetCurrentAmountNeeded(i) > 0 &&
        Held(taker.steps[static_cast<size_t>(taker.CurrentStep())].needs[static_cast<size_t>(i)].relatedMaterial) > 0)
      return true;
  return false;
}

bool Autoplay::Alive(const FarmableMaterial& node) const {
  return node.isActiveAndEnabled() && node.health > FarmableMaterial::kDepletedHealth;
}

bool Autoplay::CanStrike(const FarmableMaterial& node) const {
  const InteractableObject* target = node.GetComponent<InteractableObject>();
  const ItemDrawFeel* yield = YieldOf(node);
  MovementController* hero = hero_.get();
  const HandObjectManager* hands = hero ? hero->GetComponent<HandObjectManager>() : nullptr;
  // A node without an interactable or a yield, or a hero without hands, cannot be worked, so it is
  // refused before anything is dereferenced.
  if (!target || !yield || !hands) return false;
  const int tool = ToolFor(target->interaction);
  if (tool < 0) return false;
  // Strikes count tool levels from 1; a stored level (any int a save may hold) past the yield
  // table cannot strike.
  const int stored = hands->Level(tool);
  // The sign is tested before the cast, since a negative level would turn into a huge size_t. A
  // table of three rows accepts the stored levels 0, 1 and 2.
  if (stored < 0 || static_cast<size_t>(stored) >= yield->range.size()) return false;
  const Vector2Int& range = yield->range[static_cast<size_t>(stored)];
  return range.y > 0;
}

bool Autoplay::Shunned(const void* target) const {
  auto it = shunned_.find(target);
  // Entries are not erased; they simply stop counting once their time has passed. The pointer
  // serves as a key and is not dereferenced, so the target may be gone by then.
  return it != shunned_.end() && Time::time < it->second;
}

// Shunning a target again starts its 30 s afresh.
void Autoplay::Shun(const void* target) { shunned_[target] = Time::time + kShunSeconds; }

FarmableMaterial* Autoplay::NearestNode(const GameMaterial* material) const {
  FarmableMaterial* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  const Vector3 at = HeroPosition();
  for (FarmableMaterial* node : world_.FindAll<FarmableMaterial>()) {
    // CanStrike must come before the YieldOf call below, as it guarantees that the yield is not
    // null.
    if (!Alive(*node) || Shunned(node) || !CanStrike(*node)) continue;
    const ItemDrawFeel* yield = YieldOf(*node);
    // A null material means that any yield will do, which Replan uses for free gathering.
    if (material && yield->material != material) continue;
    const float d = Flat(node->transform().position(), at);
    if (d < bestDistance) {
      bestDistance = d;
      best = node;
    }
  }
  return best;
}

// Decides what to do for one station, and returns false with the mode unchanged if there is
// nothing. Needs are tried in list order, and one without a usable node gives way to the next.
bool Autoplay::PlanForTaker(MaterialTaker& taker) {
  const Step& step = taker.steps[static_cast<size_t>(taker.CurrentStep())];
  if (StepCovered(taker)) {
    taker_ = taker;
    SetMode(Mode::ToTaker);
    return true;
  }
  for (size_t i = 0; i < step.needs.size(); ++i) {
    const InventoryItem& need = step.needs[i];
    // Needs already held in full are passed over, so gathering goes on with the ones that still
    // fall short.
    if (need.amount <= 0 || Held(need.relatedMaterial) >= need.amount) continue;
    if (FarmableMaterial* node = NearestNode(need.relatedMaterial)) {
      node_ = node;
      gathering_ = need.relatedMaterial;
      // The goal is the total to hold, not the amount to add: with 10 needed and 4 held, the node
      // is worked until the inventory shows 10.
      gatherGoal_ = need.amount;
      SetMode(Mode::ToNode);
      return true;
    }
  }
  // Nothing left to gather for it here: hand over what there is.
  if (HoldsSomeNeed(taker)) {
    taker_ = taker;
    SetMode(Mode::ToTaker);
    return true;
  }
  return false;
}

void Autoplay::Replan() {
  // Old targets are dropped first. A leftover gathering_ would make free gathering stop as soon as
  // that material reached the goal.
  node_.reset();
  taker_.reset();
  gathering_ = nullptr;
  const int level = ExperienceBar::instance ? ExperienceBar::instance->level : 1;
  const Vector3 at = HeroPosition();
  std::vector<MaterialTaker*> open;
  for (MaterialTaker* taker : world_.FindAll<MaterialTaker>()) {
    // The step index check protects PlanForTaker and StepCovered, which index steps without
    // testing.
    if (taker->completed || !taker->ready || Shunned(taker) || taker->CurrentStep() >= static_cast<int>(taker->steps.size()))
      continue;
    if (taker->LevelNeeded() > level) continue;
    open.push_back(taker);
  }
  // Nearest first, so the closest station that can use something gets the hero.
  std::sort(open.begin(), open.end(), [&](MaterialTaker* a, MaterialTaker* b) {
    return Flat(a->transform().position(), at) < Flat(b->transform().position(), at);
  });
  if (PlanFight()) return;
  if (PlanDungeonVisit()) return;
  for (MaterialTaker* taker : open)
    if (PlanForTaker(*taker)) return;
  // No station can use anything now: gather whatever is near, for the experience.
  if (FarmableMaterial* node = NearestNode(nullptr)) {
    node_ = node;
    // gathering_ is null here, so the handlers skip their stock test and stay until the node is
    // depleted or stops giving progress.
    gatherGoal_ = std::numeric_limits<int>::max();
    SetMode(Mode::ToNode);
    return;
  }
  // Act calls Replan again after about a second in this mode.
  SetMode(Mode::Idle);
}

// ---- the world ----

namespace {
constexpr float kDungeonVisitAt = 125.0f;  // game seconds before the bot looks in on a dungeon (after the peaceful start)
constexpr float kDungeonVisitLimit = 40.0f;  // a visit that takes longer is given up
// Indexed by the integer value of RenderingMode, so the order must follow that enum. The limits 3
// and 4 in WatchWorld must match the lengths of these two arrays.
const char* kPlaceNames[] = {"outside", "a dungeon", "a sanctuary"};
const char* kBiomeNames[] = {"forest", "desert", "swamp", "winter"};
}  // namespace

void Autoplay::WatchWorld() {
  if (RenderingManager* r = RenderingManager::instance) {
    const int place = static_cast<int>(r->renderingMode);
    // A seen value of -1 means nothing was recorded yet, so the starting place is stored silently.
    // The range test keeps an unexpected value from indexing past the names.
    if (placeSeen_ >= 0 && place != placeSeen_ && place >= 0 && place < 3)
      Print(std::string("travelled to ") + kPlaceNames[place]);
    placeSeen_ = place;
  }
  if (FogManager* fog = world_.FindFirst<FogManager>()) {
    if (biomeSeen_ >= 0 && fog->biome != biomeSeen_ && fog->biome >= 0 && fog->biome < 4)
      Print(std::string("entered the ") + kBiomeNames[fog->biome]);
    biomeSeen_ = fog->biome;
  }
  for (Land* land : world_.FindAll<Land>()) {
    // try_emplace leaves an existing entry alone and returns it, so it->second still holds the
    // state of the previous frame. Lands discovered before the first look are not announced.
    auto [it, added] = landsSeen_.try_emplace(land->landID, land->alreadyDiscovered);
    if (!added && land->alreadyDiscovered && !it->second)
      Print("discovered land " + std::to_string(land->landID) + " (" + land->landName + ")");
    it->second = land->alreadyDiscovered;
  }
}

bool Autoplay::PlanDungeonVisit() {
  // Being too early does not use up the visit. Replan asks PlanFight first, but that declines
  // until 300 s, which leaves the time from 125 s on for the dungeon.
  if (visited_ || Time::time < kDungeonVisitAt || !RenderingManager::instance) return false;
  const Vector3 at = HeroPosition();
  Entrance* best = nullptr;
  for (Entrance* e : world_.FindAll<Entrance>()) {
    if (e->interiorRenderingMode != RenderingMode::Dungeons) continue;
    // Only the nearest dungeon door is considered; if that one is shut, the visit is dropped for
    // the whole run.
    if (!best || Flat(e->transform().position(), at) < Flat(best->transform().position(), at)) best = e;
  }
  if (!best || !best->GetEntranceUnlocked()) {
    visited_ = true;  // nothing to visit (or shut): the bot keeps to the island
    return false;
  }
  dungeonDoor_ = best;
  // One clock covers both the walk there and the stay inside.
  visitStarted_ = Time::time;
  Print("walking to " + best->entranceName);
  SetMode(Mode::ToDungeon);
  return true;
}

void Autoplay::ActToDungeon() {
  Entrance* door = dungeonDoor_.get();
  // Arrival is recognised by the changed rendering mode, not by distance. It is tested before the
  // time limit, so getting in at the last moment still counts.
  if (RenderingManager::instance && RenderingManager::instance->renderingMode == RenderingMode::Dungeons) {
    StopHero();
    SetMode(Mode::InDungeon);
    return;
  }
  if (!door || Time::time - visitStarted_ > kDungeonVisitLimit) {
    // Must be set before Replan, or PlanDungeonVisit would start the same walk again at once.
    visited_ = true;
    StopHero();
    return Replan();
  }
  Route(door->transform().position());
}

void Autoplay::ActInDungeon() {
  if (RenderingManager::instance && RenderingManager::instance->renderingMode == RenderingMode::Outside) {
    visited_ = true;
    StopHero();
    return Replan();
  }
  // Counted from the start of the walk, so 80 s in all. After that the hero stands still, but the
  // mode stays, and planning resumes once the rendering mode is back outside.
  if (Time::time - visitStarted_ > kDungeonVisitLimit * 2.0f) {
    visited_ = true;
    return StopHero();
  }
  const Vector3 at = HeroPosition();
  Entrance* exit = nullptr;
  for (Entrance* e : world_.FindAll<Entrance>()) {
    if (e->interiorRenderingMode != RenderingMode::Outside) continue;
    if (!exit || Flat(e->transform().position(), at) < Flat(exit->transform().position(), at)) exit = e;
  }
  // Steers straight at the exit, without the gate and detour handling of Route.
  if (exit) Steer(exit->transform().position());
}

// ---- acting ----

void Autoplay::SetMode(Mode mode) {
  // Every change of mode starts a fresh stuck clock and forgets the best distance, so an old
  // approach does not count against the new one. Set node_ or taker_ before calling, because the
  // snapshots below read them.
  mode_ = mode;
  lastProgress_ = Time::time;
  bestDistance_ = std::numeric_limits<float>::max();
  if (mode == Mode::AtNode && node_) nodeHealth_ = node_->health;
  if (mode == Mode::AtTaker && taker_) takerStep_ = taker_->CurrentStep();
}

void Autoplay::Progressed() { lastProgress_ = Time::time; }

bool Autoplay::Stuck() const { return Time::time - lastProgress_ > kStuckSeconds; }

void Autoplay::Act() {
  switch (mode_) {
    case Mode::Idle:
      StopHero();
      // SetMode stamps lastProgress_, so an idle bot replans about once a second rather than each
      // frame. The test for 0 lets the very first plan happen without that wait.
      if (Time::time - lastProgress_ > 1.0f || lastProgress_ == 0.0f) Replan();
      break;
    case Mode::ToNode: ActToNode(); break;
    case Mode::AtNode: ActAtNode(); break;
    case Mode::ToTaker: ActToTaker(); break;
    case Mode::AtTaker: ActAtTaker(); break;
    case Mode::Leaving: ActLeaving(); break;
    case Mode::Fight: ActFight(); break;
    case Mode::Retreat: ActRetreat(); break;
    case Mode::ToDungeon: ActToDungeon(); break;
    case Mode::InDungeon: ActInDungeon(); break;
  }
}

void Autoplay::ActToNode() {
  FarmableMaterial* node = node_.get();
  // The goal is checked on the way too, since the material may come in from elsewhere before the
  // hero arrives.
  if (!node || !Alive(*node) || (gathering_ && Held(gathering_) >= gatherGoal_)) return Replan();
  const Vector3 target = node->transform().position();
  const float d = Flat(target, HeroPosition());
  InteractionManager* probe = Probe();
  const engine::Collider* facing = probe ? probe->previousColl.get() : nullptr;
  // Stop once the node is in front and within the swing's reach; the probe sees further than
  // the hand strikes.
  if (facing && &facing->sceneObject() == &node->sceneObject()) {
    const Vector3 hero = HeroPosition();
    if (Flat(facing->bounds().ClosestPoint(hero), hero) <= kReach) {
      StopHero();
      SetMode(Mode::AtNode);
      return;
    }
  }
  // Not yet in front or in reach: keep pushing towards it, so the hero turns to face it.
  Steer(target);
  // Small gains do not count: with a best of 5.0, reaching 4.8 changes nothing, while 4.6 becomes
  // the new best and restarts the stuck clock. This way, jitter against an obstacle still ends in
  // giving up.
  if (d < bestDistance_ - kWalkProgress) {
    bestDistance_ = d;
    Progressed();
  }
  if (Stuck()) {
    Shun(node);
    Replan();
  }
}

void Autoplay::ActAtNode() {
  FarmableMaterial* node = node_.get();
  if (!node || !Alive(*node) || (gathering_ && Held(gathering_) >= gatherGoal_)) return Replan();
  InteractionManager* probe = Probe();
  const engine::Collider* facing = probe ? probe->previousColl.get() : nullptr;
  // If the probe loses the node, the hero walks up to it again instead of standing there without
  // striking.
  if (!facing || &facing->sceneObject() != &node->sceneObject()) {
    SetMode(Mode::ToNode);
    return;
  }
  StopHero();
  // A change in health counts as progress as well, so strikes that have not yet yielded anything
  // keep the hero at work.
  if (node->health != nodeHealth_) {
    nodeHealth_ = node->health;
    Progressed();
  }
  if (Stuck()) {
    Shun(node);
    Replan();
  }
}

void Autoplay::ActToTaker() {
  MaterialTaker* taker = taker_.get();
  if (!taker || !taker->isActiveAndEnabled() || taker->completed) return Replan();
  // The station's own counting flag tells that the hero has arrived, so no distance has to match
  // the size of its volume.
  if (taker->startCountingAmount) {
    StopHero();
    SetMode(Mode::AtTaker);
    return;
  }
  const Vector3 target = taker->transform().position();
  Steer(target);
  const float d = Flat(target, HeroPosition());
  if (d < bestDistance_ - kWalkProgress) {
    bestDistance_ = d;
    Progressed();
  }
  if (Stuck()) {
    Shun(taker);
    Replan();
  }
}

void Autoplay::ActAtTaker() {
  MaterialTaker* taker = taker_.get();
  if (!taker || !taker->isActiveAndEnabled()) return Replan();
  StopHero();
  // takerStep_ was noted on entering this mode, so a station that moves straight on to its next
  // step is also recognised as finished.
  const bool stepDone = taker->completed || !taker->ready || taker->CurrentStep() != takerStep_;
  const bool idle = Time::time - lastProgress_ > kTakerIdleSeconds;
  if (!stepDone && !idle && taker->startCountingAmount) {
    // Still taking: any deposit since the last look counts as progress.
    for (const auto& [name, batch] : given_)
      if (batch.lastChange > lastProgress_) Progressed();
    return;
  }
  // Out through the side the hero came in from, far enough to leave the volume.
  const Vector3 at = HeroPosition();
  // For a station at x 2, z 5 and a hero at x 2, z 4, the direction is (0, 0, -1) and the goal x
  // 2, z 1. A hero standing right on the centre has no direction, so a fixed one avoids dividing
  // by zero.
  const Vector3 centre = taker->transform().position();
  Vector3 away(at.x - centre.x, 0.0f, at.z - centre.z);
  const float len = std::sqrt(away.x * away.x + away.z * away.z);
  away = len > 1e-3f ? away / len : Vector3(0.0f, 0.0f, -1.0f);
  leaveTo_ = centre + away * kLeaveDistance;
  leaveTo_.y = at.y;
  SetMode(Mode::Leaving);
}

void Autoplay::ActLeaving() {
  MaterialTaker* taker = taker_.get();
  // A station that has vanished counts as left.
  const bool outside = !taker || !taker->startCountingAmount;
  // Ends near the goal, after 6 s at the latest since nothing here reports progress, or when the
  // hero has strayed more than 8 units from the goal.
  if ((outside && Flat(leaveTo_, HeroPosition()) < 1.0f) || Stuck() ||
      (outside && Flat(leaveTo_, HeroPosition()) > kLeaveDistance * 2.0f)) {
    StopHero();
    Replan();
    return;
  }
  Steer(leaveTo_);
}

void Autoplay::Steer(const Vector3& target) {
  const Vector3 at = HeroPosition();
  // The second axis carries world z; height plays no part.
  Vector2 dir(target.x - at.x, target.z - at.z);
  const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  // On the spot there is no direction to normalise, so the axes stay as they are.
  if (len < 1e-3f) return;
  dir /= len;
  // The axes are expected to hold until written again, so a turn from (0.60, 0.80) to (0.61, 0.79)
  // needs no write. moving_ makes sure the first write after a stop goes through.
  if (moving_ && std::fabs(dir.x - axes_.x) < kSteerTolerance && std::fabs(dir.y - axes_.y) < kSteerTolerance) return;
  axes_ = dir;
  moving_ = true;
  auto& input = world_.GetSystem<engine::InputSystem>();
  input.SetAxisRaw("Horizontal", dir.x);
  input.SetAxisRaw("Vertical", dir.y);
}

void Autoplay::StopHero() {
  // moving_ and axes_ mirror what was last written. Changing the axes anywhere but here and in
  // Steer would make both skip writes that are needed.
  if (!moving_) return;
  moving_ = false;
  axes_ = Vector2(0.0f);
  auto& input = world_.GetSystem<engine::InputSystem>();
  input.SetAxisRaw("Horizontal", 0.0f);
  input.SetAxisRaw("Vertical", 0.0f);
}

MovementController* Autoplay::Hero() {
  // Looked up again whenever the Ref is empty, for instance after the hero was replaced.
  if (!hero_) hero_ = world_.FindFirst<MovementController>();
  return hero_.get();
}

InteractionManager* Autoplay::Probe() {
  MovementController* hero = Hero();
  return hero ? hero->GetComponent<InteractionManager>() : nullptr;
}

Vector3 Autoplay::HeroPosition() const {
  const MovementController* hero = hero_.get();
  // The origin stands in when there is no hero; Tick returns before planning in that case.
  return hero ? hero->transform().position() : Vector3(0.0f);
}

float Autoplay::Flat(const Vector3& a, const Vector3& b) {
  // Height is left out, so uneven ground does not affect reach or progress.
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

std::string Autoplay::TakerName(const MaterialTaker& taker) const {
  // Several stations can hang below buildings, so the building's name is preferred; a
  // free-standing one goes by its own.
  if (const Building* building = taker.GetComponentInParent<Building>()) return building->sceneObject().name();
  return taker.sceneObject().name();
}

// ---- fighting ----

void Autoplay::ScanEnemies() {
  for (Enemy* e : world_.FindAll<Enemy>()) {
    // Subscribing once per enemy keeps one kill to one line, as each scan meets the same enemies
    // again.
    const bool known = std::any_of(enemies_.begin(), enemies_.end(), [&](const EnemySeen& s) { return s.enemy.get() == e; });
    if (known) continue;
    EnemySeen seen;
    seen.enemy = e;
    seen.handle = e->enemyKilled.Add([this](Enemy* dead) {
      Print("killed " + dead->sceneObject().name() + " (" + KindOf(*dead) + ")");
    });
    enemies_.push_back(seen);
  }
}

void Autoplay::WatchHealth() {
  LifeManager* life = Health();
  if (!life) return;
  // Compares with the last frame, so death and respawn are each printed once. The reset to Idle
  // drops the fight, and Idle also stops the hero.
  if (heroAlive_ && !life->alive) {
    Print("died");
    enemy_.reset();
    SetMode(Mode::Idle);
  } else if (!heroAlive_ && life->alive) {
    Print("respawned with " + std::to_string(static_cast<int>(std::lround(life->hp))) + " health");
  }
  // Updated before the hit check, which is skipped while the hero is dead: a fatal blow shows up
  // as "died" alone.
  heroAlive_ = life->alive;
  // lastHp_ below zero means no reading yet. The margin ignores rounding noise, and healing prints
  // nothing. A fall from 80 to 65.4 reads "hit for 15 (health 65/".
  if (life->alive && lastHp_ >= 0.0f && life->hp < lastHp_ - 0.01f)
    Print("hit for " + std::to_string(static_cast<int>(std::lround(lastHp_ - life->hp))) + " (health " +
          std::to_string(static_cast<int>(std::lround(life->hp))) + "/" +
          std::to_string(static_cast<int>(std::lround(life->MaxHP()))) + ")");
  lastHp_ = life->hp;
}

LifeManager* Autoplay::Health() const { return LifeManager::instance; }

Enemy* Autoplay::NearestEnemy() const {
  Enemy* best = nullptr;
  float bestD = std::numeric_limits<float>::max();
  const Vector3 at = HeroPosition();
  for (Enemy* e : world_.FindAll<Enemy>()) {
    if (!e->IsAlive() || Shunned(e)) continue;
    const float d = Flat(e->transform().position(), at);
    if (d < bestD) {
      bestD = d;
      best = e;
    }
  }
  return best;
}

bool Autoplay::PlanFight() {
  LifeManager* life = Health();
  if (!life || !life->alive || Time::time < kFightAfter) return false;
  // Replan also comes through here between fights, so a hero at 90 of 100 heals first. ActRetreat
  // leaves at the same threshold, so its Replan does not bounce straight back.
  if (life->hp < kRecoveredHealth * life->MaxHP()) {
    SetMode(Mode::Retreat);
    return true;
  }
  Enemy* e = NearestEnemy();
  if (!e) return false;
  enemy_ = e;
  SetMode(Mode::Fight);
  return true;
}

void Autoplay::ActFight() {
  LifeManager* life = Health();
  Enemy* e = enemy_.get();
  // A dead hero just stops; WatchHealth handles the change of mode.
  if (!life || !life->alive) return StopHero();
  // Retreat starts below 40 percent but ends at 95 percent. The wide gap keeps the hero from
  // switching back and forth around one value.
  if (life->hp < kRetreatHealth * life->MaxHP()) {
    Print("backing off with " + std::to_string(static_cast<int>(std::lround(life->hp))) + " health");
    SetMode(Mode::Retreat);
    return;
  }
  if (!e || !e->IsAlive()) return Replan();
  const Vector3 target = e->transform().position();
  const float d = Flat(target, HeroPosition());
  if (d <= kStrikeReach) {
    // Close enough: stand and let the probe put the sword to work, turned to face it.
    StopHero();
    // Standing in reach counts as progress, so a long fight is not mistaken for a failed chase.
    Progressed();
    return;
  }
  Route(target);
  if (d < bestDistance_ - kWalkProgress) {
    bestDistance_ = d;
    Progressed();
  }
  // A chase that never closes in (an enemy that keeps slipping away) is given up for a while.
  if (Time::time - lastProgress_ > 3.0f * kStuckSeconds) {
    Shun(e);
    Replan();
  }
}

void Autoplay::ActRetreat() {
  LifeManager* life = Health();
  if (!life || !life->alive) return StopHero();
  // This point lies on the near side of the fence at z 19, so a hero coming from the camps is led
  // through the gate by Route.
  const Vector3 safe(0.0f, 0.0f, kSafeZ);
  const float d = Flat(safe, HeroPosition());
  if (d > 1.0f) {
    if (d < bestDistance_ - kWalkProgress) {
      bestDistance_ = d;
      Progressed();
    }
    Route(safe);
    return;
  }
  // Waits here with no time limit until health has recovered.
  StopHero();
  if (life->hp >= kRecoveredHealth * life->MaxHP()) Replan();
}

void Autoplay::Route(const Vector3& target) {
  const Vector3 at = HeroPosition();
  // Something stands in the way (a station, a rock): walk sideways round it for a moment,
  // alternating sides so a corner does not hold the hero for good.
  if (Time::time < detourUntil_) return Steer(at + detourDir_);
  // Once a second the position is compared with the last one; less than 0.5 units of movement
  // means blocked. The test on routeCheckAt_ skips the first check, when no position has been
  // noted yet.
  if (Time::time >= routeCheckAt_) {
    const bool blocked = Flat(at, routeCheckPos_) < 0.5f && routeCheckAt_ > 0.0f;
    routeCheckAt_ = Time::time + kBlockedSeconds;
    routeCheckPos_ = at;
    if (blocked) {
      const Vector3 way = target - at;
      detourSide_ = -detourSide_;
      // Turns the way by a right angle on the ground. For a way of (0, 0, 4) and side -1 this
      // gives (4, 0, 0), scaled below to (3, 0, 0); the next detour goes to (-3, 0, 0).
      detourDir_ = Vector3(-way.z, 0.0f, way.x) * static_cast<float>(detourSide_);
      const float len = glm::length(detourDir_);
      detourDir_ = len > 1e-3f ? detourDir_ * (3.0f / len) : Vector3(3.0f, 0.0f, 0.0f);
      detourUntil_ = Time::time + kDetourSeconds;
      return Steer(at + detourDir_);
    }
  }
  const bool heroBeyond = at.z > kFenceZ;
  const bool targetBeyond = target.z > kFenceZ;
  // On the same side of the fence no gate is needed.
  if (heroBeyond == targetBeyond) return Steer(target);
  // Line up with the gate on this side first, then walk through it.
  const float side = heroBeyond ? 1.0f : -1.0f;
  const Vector3 before(0.0f, 0.0f, kFenceZ + side * 1.5f);
  const Vector3 after(0.0f, 0.0f, kFenceZ - side * 2.5f);
  const bool lined = std::fabs(at.x) < kGateHalfWidth * 0.6f && std::fabs(at.z - kFenceZ) < 2.0f;
  Steer(lined ? after : before);
}
