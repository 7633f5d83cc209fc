#include "app/autoplay/GatherGoal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/autoplay/Bot.h"
#include "app/autoplay/DiscoverLandGoal.h"
#include "app/autoplay/Doors.h"
#include "app/autoplay/GroundPath.h"
#include "app/autoplay/Nearest.h"
#include "buildings/Entrance.h"
#include "buildings/FarmableMaterial.h"
#include "buildings/InteractableObject.h"
#include "buildings/ItemDrawFeel.h"
#include "buildings/MaterialTaker.h"
#include "core/GameMaterial.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/run/Time.h"
#include "player/ExperienceBar.h"
#include "player/HandObjectManager.h"
#include "player/InteractionManager.h"
#include "player/MovementController.h"

using engine::Time;
using engine::Vector3;

namespace app {

namespace {

// The tool a node's interaction puts in the hand, or -1 for none.
int ToolFor(InteractionManager::InteractionType interaction) {
  switch (interaction) {
    case InteractionManager::InteractionType::cut: return HandObjectManager::kAxeIndex;
    case InteractionManager::InteractionType::mine: return HandObjectManager::kPickaxeIndex;
    default: return -1;
  }
}

const ItemDrawFeel* YieldOf(const FarmableMaterial& node) {
  const InteractableObject* target = node.GetComponent<InteractableObject>();
  if (target && target->itemDrawFeel) return target->itemDrawFeel.get();
  return node.GetComponent<ItemDrawFeel>();
}

bool Alive(const FarmableMaterial& node) {
  return node.isActiveAndEnabled() && node.health > FarmableMaterial::kDepletedHealth;
}

}  // namespace

// ---- planning ----

bool GatherGoal::Wants(float now) {
  (void)now;
  Stop();
  const int level = ExperienceBar::instance ? ExperienceBar::instance->level : 1;
  const Vector3 at = bot_.HeroPosition();
  std::vector<MaterialTaker*> open;
  for (MaterialTaker* taker : bot_.world().FindAll<MaterialTaker>()) {
    if (taker->completed || !taker->ready || bot_.Shunned(taker) ||
        taker->CurrentStep() >= static_cast<int>(taker->steps.size()))
      continue;
    if (taker->LevelNeeded() > level) continue;
    // A station on a land still under the sea (or in a room) waits until the hero is on its floor.
    if (!GroundPath::SameFloor(taker->transform().position(), at)) continue;
    // Bridge sites are fed from what is spare, by the goal that opens the way to new lands.
    if (DiscoverLandGoal::LandOpenedBy(*taker)) continue;
    open.push_back(taker);
  }
  std::sort(open.begin(), open.end(), [&](MaterialTaker* a, MaterialTaker* b) {
    return Bot::Flat(a->transform().position(), at) < Bot::Flat(b->transform().position(), at);
  });
  for (MaterialTaker* taker : open)
    if (PlanForTaker(*taker)) return true;
  // No station can use anything now: gather whatever is near, for the experience.
  if (FarmableMaterial* node = NearestNode(nullptr)) {
    node_ = node;
    gatherGoal_ = std::numeric_limits<int>::max();
    planned_ = Phase::ToNode;
    return true;
  }
  return false;
}

void GatherGoal::Stop() {
  node_.reset();
  taker_.reset();
  gathering_ = nullptr;
}

bool GatherGoal::PlanForTaker(MaterialTaker& taker) {
  const Step& step = taker.steps[static_cast<size_t>(taker.CurrentStep())];
  if (StepCovered(taker)) {
    taker_ = taker;
    planned_ = Phase::ToTaker;
    return true;
  }
  for (size_t i = 0; i < step.needs.size(); ++i) {
    const InventoryItem& need = step.needs[i];
    if (need.amount <= 0 || bot_.Held(need.relatedMaterial) >= need.amount) continue;
    if (FarmableMaterial* node = NearestNode(need.relatedMaterial)) {
      node_ = node;
      gathering_ = need.relatedMaterial;
      gatherGoal_ = need.amount;
      planned_ = Phase::ToNode;
      return true;
    }
  }
  // Nothing left to gather for it here: hand over what there is.
  if (HoldsSomeNeed(taker)) {
    taker_ = taker;
    planned_ = Phase::ToTaker;
    return true;
  }
  return false;
}

bool GatherGoal::StepCovered(const MaterialTaker& taker) const {
  const int n = taker.GetTotalMaterialsNeeded();
  bool anything = false;
  for (int i = 0; i < n; ++i) {
    const int missing = taker.GetCurrentAmountNeeded(i);
    if (missing <= 0) continue;
    anything = true;
    if (bot_.Held(taker.steps[static_cast<size_t>(taker.CurrentStep())].needs[static_cast<size_t>(i)].relatedMaterial) <
        missing)
      return false;
  }
  return anything;
}

bool GatherGoal::HoldsSomeNeed(const MaterialTaker& taker) const {
  const int n = taker.GetTotalMaterialsNeeded();
  for (int i = 0; i < n; ++i)
    if (taker.GetCurrentAmountNeeded(i) > 0 &&
        bot_.Held(taker.steps[static_cast<size_t>(taker.CurrentStep())].needs[static_cast<size_t>(i)].relatedMaterial) >
            0)
      return true;
  return false;
}

bool GatherGoal::CanStrike(const FarmableMaterial& node) const {
  const InteractableObject* target = node.GetComponent<InteractableObject>();
  const ItemDrawFeel* yield = YieldOf(node);
  MovementController* hero = bot_.Hero();
  const HandObjectManager* hands = hero ? hero->GetComponent<HandObjectManager>() : nullptr;
  if (!target || !yield || !hands) return false;
  const int tool = ToolFor(target->interaction);
  if (tool < 0) return false;
  // Strikes count tool levels from 1; a stored level (any int a save may hold) past the yield
  // table cannot strike.
  const int stored = hands->Level(tool);
  if (stored < 0 || static_cast<size_t>(stored) >= yield->range.size()) return false;
  const Vector2Int& range = yield->range[static_cast<size_t>(stored)];
  return range.y > 0;
}

FarmableMaterial* GatherGoal::NearestNode(const GameMaterial* material) const {
  const Vector3 at = bot_.HeroPosition();
  return Nearest<FarmableMaterial>(bot_, [&](FarmableMaterial& node) {
    if (!Alive(node) || bot_.Shunned(&node) || !CanStrike(node)) return false;
    // A node on a land still under the sea is out of reach.
    if (!GroundPath::SameFloor(node.transform().position(), at)) return false;
    return !material || YieldOf(node)->material == material;
  });
}

// ---- acting ----

const char* GatherGoal::Activity() const {
  switch (phase_) {
    case Phase::ToNode: return "walking to a node";
    case Phase::AtNode: return "gathering";
    case Phase::ToTaker: return "walking to a station";
    case Phase::AtTaker: return "depositing";
    case Phase::Leaving: return "leaving a station";
  }
  return "gathering";
}

void GatherGoal::OnInventoryChange(const std::string& material, int delta) {
  (void)material;
  if (delta > 0 && phase_ == Phase::AtNode) bot_.Progressed();
}

void GatherGoal::SetPhase(Phase phase) {
  phase_ = phase;
  bot_.RestartProgress();
  if (phase == Phase::AtNode && node_) nodeHealth_ = node_->health;
  if (phase == Phase::AtTaker && taker_) takerStep_ = taker_->CurrentStep();
}

void GatherGoal::Start() {
  SetPhase(planned_);
  Entrance* door = Doors::DoorBeside(bot_);
  asideFrom_ = door ? engine::Ref<Entrance>(*door) : engine::Ref<Entrance>();
}

BotGoal::Status GatherGoal::Tick() {
  if (Entrance* door = asideFrom_.get()) {
    // Standing on a doorstep a walk on would lead straight back in.
    if (!Doors::StepAside(bot_, *door)) return Status::Running;
    asideFrom_.reset();
    SetPhase(phase_);
  }
  switch (phase_) {
    case Phase::ToNode: return ToNode();
    case Phase::AtNode: return AtNode();
    case Phase::ToTaker: return ToTaker();
    case Phase::AtTaker: return AtTaker();
    case Phase::Leaving: return Leaving();
  }
  return Status::Failed;
}

BotGoal::Status GatherGoal::ToNode() {
  FarmableMaterial* node = node_.get();
  if (!node || !Alive(*node) || (gathering_ && bot_.Held(gathering_) >= gatherGoal_)) return Status::Done;
  const Vector3 target = node->transform().position();
  InteractionManager* probe = bot_.Probe();
  const engine::Collider* facing = probe ? probe->previousColl.get() : nullptr;
  // Stop once the node is in front and within the swing's reach; the probe sees further than
  // the hand strikes.
  if (facing && &facing->sceneObject() == &node->sceneObject()) {
    const Vector3 hero = bot_.HeroPosition();
    if (Bot::Flat(facing->bounds().ClosestPoint(hero), hero) <= kReach) {
      bot_.StopHero();
      SetPhase(Phase::AtNode);
      return Status::Running;
    }
  }
  // Not yet in front or in reach: keep pushing towards it, so the hero turns to face it. The
  // nearest node may stand on the next island: the route goes over the bridges, not at the
  // island's edge.
  bot_.WalkTo(target);
  if (bot_.Stuck()) {
    bot_.Shun(node);
    return Status::Failed;
  }
  return Status::Running;
}

BotGoal::Status GatherGoal::AtNode() {
  FarmableMaterial* node = node_.get();
  if (!node || !Alive(*node) || (gathering_ && bot_.Held(gathering_) >= gatherGoal_)) return Status::Done;
  InteractionManager* probe = bot_.Probe();
  const engine::Collider* facing = probe ? probe->previousColl.get() : nullptr;
  if (!facing || &facing->sceneObject() != &node->sceneObject()) {
    SetPhase(Phase::ToNode);
    return Status::Running;
  }
  bot_.StopHero();
  if (node->health != nodeHealth_) {
    nodeHealth_ = node->health;
    bot_.Progressed();
  }
  if (bot_.Stuck()) {
    bot_.Shun(node);
    return Status::Failed;
  }
  return Status::Running;
}

BotGoal::Status GatherGoal::ToTaker() {
  MaterialTaker* taker = taker_.get();
  if (!taker || !taker->isActiveAndEnabled() || taker->completed) return Status::Done;
  if (taker->startCountingAmount) {
    bot_.StopHero();
    SetPhase(Phase::AtTaker);
    return Status::Running;
  }
  const Vector3 target = taker->transform().position();
  // Round a building in the way, and over a bridge to a station on another land.
  bot_.WalkTo(target);
  if (bot_.Stuck()) {
    bot_.Shun(taker);
    return Status::Failed;
  }
  return Status::Running;
}

BotGoal::Status GatherGoal::AtTaker() {
  MaterialTaker* taker = taker_.get();
  if (!taker || !taker->isActiveAndEnabled()) return Status::Done;
  bot_.StopHero();
  const bool stepDone = taker->completed || !taker->ready || taker->CurrentStep() != takerStep_;
  const bool idle = bot_.SinceProgress() > kTakerIdleSeconds;
  if (!stepDone && !idle && taker->startCountingAmount) {
    // Still taking: any deposit since the last look counts as progress.
    if (bot_.inventory().lastDeposit() > bot_.lastProgress()) bot_.Progressed();
    return Status::Running;
  }
  // Out through the side the hero came in from, far enough to leave the volume.
  const Vector3 at = bot_.HeroPosition();
  const Vector3 centre = taker->transform().position();
  Vector3 away(at.x - centre.x, 0.0f, at.z - centre.z);
  const float len = std::sqrt(away.x * away.x + away.z * away.z);
  away = len > 1e-3f ? away / len : Vector3(0.0f, 0.0f, -1.0f);
  leaveTo_ = centre + away * kLeaveDistance;
  leaveTo_.y = at.y;
  SetPhase(Phase::Leaving);
  return Status::Running;
}

BotGoal::Status GatherGoal::Leaving() {
  MaterialTaker* taker = taker_.get();
  const bool outside = !taker || !taker->startCountingAmount;
  const float d = Bot::Flat(leaveTo_, bot_.HeroPosition());
  if ((outside && d < 1.0f) || bot_.Stuck() || (outside && d > kLeaveDistance * 2.0f)) {
    bot_.StopHero();
    return Status::Done;
  }
  bot_.Steer(leaveTo_);
  return Status::Running;
}

}  // namespace app
