/*
 * Switches the tool models in the hand and raises their levels, which Start first reads from the
 * store. SetActiveObject records the chosen tool in activeObj and replaces the running routine
 * with a new CheckToRemoveObject, which follows the swing layer, opens the hit volume and, once
 * the hand is empty, shrinks the tools and closes it. The public upgrades all end in Upgrade,
 * which changes currentType, reports it, raises the event if asked, saves and shows the new model.
 * kTools, objects and weaponTrail share one index order, so an entry moved in one has to move in
 * the others.
 */
#include "player/HandObjectManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

#include "buildings/ParticleFeelManager.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/anim/Animator.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "services/SDKManager.h"

namespace {

// Per tool, in the order of `objects`: its store key, its analytics text and its prize label.
struct ToolTexts {
  const char* key;
  const char* report;
  const char* prize;
};
constexpr ToolTexts kTools[] = {
    {"axe", "Axe Upgraded to level ", "Axe+"},
    {"sword", "Sword Upgraded to level ", "Sword+"},
    {"pickaxe", "Pickaxe Upgraded to level ", "Pickaxe+"},
};
constexpr int kToolCount = static_cast<int>(std::size(kTools));

// Gives null for an index outside the list, so callers test one pointer for both a missing entry
// and an empty one.
template <class T>
T* At(const std::vector<T*>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

// Scales an object's local scale towards `to`; the tween ends with the object.
engine::Tween ScaleTo(SceneObject& obj, const Vector3& to, float duration) {
  return engine::TweenLocalScale(obj, to, duration);
}

}  // namespace

void HandObjectManager::Start() {
  if (!anim) anim = GetComponentInChildren<engine::Animator>();
  SaveManager* store = LevelManager::Store();
  // The smaller count bounds the loop, so neither kTools nor objects is read past its end when
  // their lengths differ.
  for (int i = 0; i < std::min(kToolCount, static_cast<int>(objects.size())); ++i) {
    // A tool the store has never heard of keeps its authored level (0 in the shipped scene).
    if (store && store->CheckIfKeyExist(kTools[i].key)) objects[static_cast<size_t>(i)].currentType = store->LoadInt(kTools[i].key);
    // Runs for unsaved tools too, so the model and trail colour match the authored level from the
    // start.
    ShowLevel(i);
  }
}

int HandObjectManager::Level(int toolIndex) const {
  if (toolIndex < 0 || toolIndex >= static_cast<int>(objects.size())) return 0;
  return objects[static_cast<size_t>(toolIndex)].currentType;
}

// ---- the tool in the hand ----

void HandObjectManager::SetActiveObject(const std::string& targetObject) {
  if (targetObject.empty()) {
    // Has to be set before the routine starts: after the swing CheckToRemoveObject reads activeObj
    // to decide whether to hide the tools or leave them out.
    activeObj = -1;
    StopAllRoutines();
    StartRoutine(CheckToRemoveObject(false));
    return;
  }
  // The loop runs to the end without a break, because the tools after the match must be hidden as
  // well.
  for (size_t i = 0; i < objects.size(); ++i) {
    HandObject& tool = objects[i];
    if (tool.obj) tool.obj->SetActive(false);
    if (tool.name != targetObject) continue;
    if (tool.obj) {
      tool.obj->SetActive(true);
      // Ends a shrink still running from HideShownTools. Left alone, it would pull against the
      // growth, and its completion would switch off the tool just shown.
      world().tweens().Kill(tool.obj->instanceId());
      ScaleTo(*tool.obj, Vector3(1.0f), kGrowTime).SetEase(Ease::OutBack);
    }
    activeObj = static_cast<int>(i);
    // One check at a time: an older one left running could close the volume or hide tools on
    // behalf of the previous state.
    StopAllRoutines();
    StartRoutine(CheckToRemoveObject(true));
  }
}

// False without an animator or when it has no swing layer, so callers then see a hand at rest.
bool HandObjectManager::Swinging() const {
  engine::Animator* a = anim.get();
  return a && a->layerCount() > kSwingLayer && a->IsPlayingClip(kSwingLayer);
}

// Polls the swing layer once per frame. With `waitForAnimation` it first waits for a swing to
// start, since right after a tool is chosen the animator may not have begun the clip and the
// second wait would end at once. Without it the routine goes straight to waiting out the swing in
// progress.
Routine HandObjectManager::CheckToRemoveObject(bool waitForAnimation) {
  if (waitForAnimation) {
    while (!Swinging()) co_await engine::WaitEndOfFrame();
  }
  SetColliderActive(1);
  while (Swinging()) co_await engine::WaitEndOfFrame();
  // A tool still in the hand keeps swinging; its volume stays open.
  if (activeObj != -1) co_return;
  HideShownTools();
  SetColliderActive(0);
}

// Inactive tools are skipped. Each shown one stays active until its shrink completes, and the
// callback tests its own reference again because the object may be gone by then.
void HandObjectManager::HideShownTools() {
  for (HandObject& tool : objects) {
    if (!tool.obj || !tool.obj->activeSelf()) continue;
    Ref<SceneObject> obj = tool.obj;
    ScaleTo(*obj, Vector3(0.0f), kShrinkTime).OnComplete([obj] {
      if (obj) obj->SetActive(false);
    });
  }
}

void HandObjectManager::SetColliderActive(int active) {
  if (handCollider) handCollider->setEnabled(active == 1);
}

// ---- levels ----

void HandObjectManager::ShowLevel(int toolIndex) {
  if (toolIndex < 0 || toolIndex >= static_cast<int>(objects.size())) return;
  const HandObject& tool = objects[static_cast<size_t>(toolIndex)];
  const int level = tool.currentType;
  // A level without a model (data out of step with the store) keeps the model shown.
  if (engine::Mesh* mesh = At(tool.types, level); mesh && tool.renderer) tool.renderer->mesh = mesh;
  // The trail needs both a renderer for this tool and a colour for this level; if either list is
  // too short the old colour stays.
  if (toolIndex < static_cast<int>(weaponTrail.size()) && level >= 0 && level < static_cast<int>(trailColor.size())) {
    if (engine::TrailRenderer* trail = weaponTrail[static_cast<size_t>(toolIndex)].get())
      trail->colorGradient = trailColor[static_cast<size_t>(level)];
  }
}

void HandObjectManager::Upgrade(int toolIndex, int index, bool raiseEvent) {
  if (toolIndex >= static_cast<int>(objects.size())) return;
  HandObject& tool = objects[static_cast<size_t>(toolIndex)];
  // The last model's index is the top level; a tool without models gets -1 and returns just below.
  // With four models (last = 3), level 1 asked for 3 becomes 3, level 2 asked for 2 becomes 3, and
  // level 1 asked for 5 is held at 3.
  const int last = static_cast<int>(tool.types.size()) - 1;
  // At (or, with a stale store, past) its last model the tool cannot grow.
  if (tool.currentType >= last) return;
  // Never past the last model, whatever level the caller asks for.
  const int level = std::min(tool.currentType < index ? index : tool.currentType + 1, last);
  // Stored before the event is raised, so a listener that calls Level() already reads the new
  // value.
  tool.currentType = level;

  const ToolTexts& texts = kTools[toolIndex];
  if (SDKManager::instance) SDKManager::instance->CustomEvent(texts.report + std::to_string(level));
  if (raiseEvent) {
    switch (toolIndex) {
      case kAxeIndex: axeUpgraded.Invoke(level); break;
      case kSwordIndex: swordUpgraded.Invoke(level); break;
      default: pickaxeUpgraded.Invoke(level); break;
    }
  }
  if (SaveManager* store = LevelManager::Store()) store->SaveInt(texts.key, level);
  ShowLevel(toolIndex);
  if (upgradeFeel) upgradeFeel->PlayFeedbacks();
  if (ParticleFeelManager::instance)
    ParticleFeelManager::instance->ToPlayerPrize(transform().position(), At(tool.types, level), texts.prize, true);
}

// Index 0 is not above any level from 0 up, so these three take the one-level step in Upgrade.
void HandObjectManager::UpgradeAxe() { Upgrade(kAxeIndex, 0, false); }
void HandObjectManager::UpgradeSword() { Upgrade(kSwordIndex, 0, false); }
void HandObjectManager::UpgradePickaxe() { Upgrade(kPickaxeIndex, 0, false); }
void HandObjectManager::UpgradeAxe(int _index) { Upgrade(kAxeIndex, _index, true); }
void HandObjectManager::UpgradeSword(int _index) { Upgrade(kSwordIndex, _index, true); }
void HandObjectManager::UpgradePickaxe(int _index) { Upgrade(kPickaxeIndex, _index, true); }

// The events are static and outlast a single holder, so their listeners are dropped here.
ENGINE_STATIC_RESET(HandObjectManager) {
  HandObjectManager::swordUpgraded.Clear();
  HandObjectManager::axeUpgraded.Clear();
  HandObjectManager::pickaxeUpgraded.Clear();
}

REFLECT_TYPE(HandObject, void) {
  t.field("name", &HandObject::name);
  t.field("obj", &HandObject::obj);
  t.field("renderer", &HandObject::renderer);
  t.field("types", &HandObject::types);
  t.field("currentType", &HandObject::currentType);
}

REFLECT_TYPE(HandObjectManager, Behaviour) {
  using M = HandObjectManager;
  t.field("objects", &M::objects);
  t.field("activeObj", &M::activeObj);
  t.field("handCollider", &M::handCollider);
  t.field("anim", &M::anim);
  t.field("weaponTrail", &M::weaponTrail);
  t.field("trailColor", &M::trailColor);
  t.field("upgradeFeel", &M::upgradeFeel);
  t.method("SetActiveObject", &M::SetActiveObject);
  t.method("SetColliderActive", &M::SetColliderActive);
  // Each upgrade name has two overloads; the cast picks the one without a parameter for the
  // console, and the casts below pick the one taking a level.
  t.method("UpgradeAxe", static_cast<void (M::*)()>(&M::UpgradeAxe), engine::kConsoleFunction);
  t.method("UpgradeSword", static_cast<void (M::*)()>(&M::UpgradeSword), engine::kConsoleFunction);
  t.method("UpgradePickaxe", static_cast<void (M::*)()>(&M::UpgradePickaxe), engine::kConsoleFunction);
  t.method("UpgradeAxe", static_cast<void (M::*)(int)>(&M::UpgradeAxe));
  t.method("UpgradeSword", static_cast<void (M::*)(int)>(&M::UpgradeSword));
  t.method("UpgradePickaxe", static_cast<void (M::*)(int)>(&M::UpgradePickaxe));
}
