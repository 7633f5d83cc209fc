/*
 * Drives a quest giver who sits by a tree and offers nothing until it is felled. PlayerCutTree
 * makes him get up, WalkPath follows after a delay, and the end of the walk opens the talk area
 * and stores his position and rotation. Start reads those values back and places him there when
 * the tree-cut key exists. CheckIfEnemiesAround and Spawn hide and reveal the tree along with him,
 * both relying on the key made from his name.
 */
#include "world/HomelessNPC.h"

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/anim/Animator.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"

namespace {

const char* const kAxes[] = {"X", "Y", "Z"};

Vector3 LoadVector(SaveManager& store, const std::string& prefix) {
  return Vector3(store.LoadFloat(prefix + kAxes[0]), store.LoadFloat(prefix + kAxes[1]),
                 store.LoadFloat(prefix + kAxes[2]));
}

void SaveVector(SaveManager& store, const std::string& prefix, const Vector3& v) {
  // The axis letter completes the key, so a prefix brings its own separator: "NPC Homeless Walk
  // Final Pos " becomes "NPC Homeless Walk Final Pos X".
  for (int i = 0; i < 3; ++i) store.SaveFloat(prefix + kAxes[i], v[i]);
}

}  // namespace

void HomelessNPC::Start() {
  NPC::Start();
  // Has to follow NPC::Start, whose CheckIfCompleted switches the marker on while no quest
  // progress is stored.
  if (exclamation) exclamation->SetActive(false);
  SaveManager* store = LevelManager::Store();
  if (!store || !store->CheckIfKeyExist(kTreeCutKey)) {
    if (anim) anim->SetTrigger("Sit");
    return;
  }
  if (anim) anim->SetTrigger("IdleAngry");
  transform().setPosition(LoadVector(*store, kFinalPosKey));
  transform().setEulerAngles(LoadVector(*store, kFinalRotKey));
  // Both flags were filled by CheckIfCompleted inside NPC::Start.
  SetTalkArea(!questInProgress && !questCompleted);
}

void HomelessNPC::CheckIfEnemiesAround() {
  NPC::CheckIfEnemiesAround();
  SaveManager* store = LevelManager::Store();
  if (tree && !(store && store->CheckIfKeyExist(npcName))) tree->SetActive(false);
}

// Does not call NPC::Spawn, which would open the talk area before the tree has fallen.
void HomelessNPC::Spawn() {
  GrowIn();
  if (SaveManager* store = LevelManager::Store()) store->SaveString(npcName, npcName);
  if (SceneObject* t = tree.get()) {
    t->SetActive(true);
    t->transform().setLocalScale(Vector3(kTreeScale, 0.0f, kTreeScale));
    engine::TweenLocalScale(*t, Vector3(kTreeScale), kSpawnTime).SetEase(Ease::OutBack);
  }
  CheckIfCompleted(false);
  if (exclamation) exclamation->SetActive(false);
}

void HomelessNPC::PlayerCutTree() {
  SaveManager* store = LevelManager::Store();
  // His tree grows back like any other; he gets up and leaves only the first time it falls.
  if (store && store->CheckIfKeyExist(kTreeCutKey)) return;
  // WalkPath reads the points in this object's space, so it must stand where he sits before the
  // route is built.
  if (path) {
    path->setPosition(transform().position());
    path->setRotation(transform().rotation());
  }
  if (anim) anim->SetTrigger("TreeCut");
  Invoke("WalkPath", kStandUpTime);
  if (store) store->SaveInt(kTreeCutKey, 1);
}

void HomelessNPC::WalkPath() {
  if (anim) anim->SetTrigger("WalkAngry");
  std::vector<Vector3> route;
  route.reserve(pathPoints.size());
  for (const Vector3& p : pathPoints) route.push_back(path ? path->TransformPoint(p) : p);
  // The walk may outlast him, so the callback tests this reference before using it.
  Ref<HomelessNPC> self(*this);
  engine::TweenPath(sceneObject(), std::move(route), kWalkTime, true)
      .SetEase(Ease::InOutQuad)
      .OnComplete([self] {
        if (!self) return;
        if (self->anim) self->anim->SetTrigger("IdleAngry");
        if (self->exclamation) self->exclamation->SetActive(true);
        self->SetTalkArea(true);
        if (SaveManager* store = LevelManager::Store()) {
          SaveVector(*store, kFinalPosKey, self->transform().position());
          SaveVector(*store, kFinalRotKey, self->transform().eulerAngles());
        }
      });
}

struct HomelessNPCReflection {
  static constexpr auto kPath = &HomelessNPC::path;
  static constexpr auto kTree = &HomelessNPC::tree;
};

REFLECT_TYPE(HomelessNPC, QuestNPC) {
  t.field("path", HomelessNPCReflection::kPath);
  t.field("pathPoints", &HomelessNPC::pathPoints);
  t.field("tree", HomelessNPCReflection::kTree);
  t.method("PlayerCutTree", &HomelessNPC::PlayerCutTree);
  t.method("WalkPath", &HomelessNPC::WalkPath);
}
