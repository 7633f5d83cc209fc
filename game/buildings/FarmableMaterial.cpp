/*
 * Wears a resource node down strike by strike. ReceivedHit turns the tool level into a number of
 * units, and TakeOneUnit applies them one at a time, so each unit can swap the model, raise the
 * depleted event and then either restart the respawn delay or save the health. Start restores
 * saved health for nodes that do not grow back, while Respawn brings the others back to the health
 * and size recorded at Start.
 */
#include "buildings/FarmableMaterial.h"

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "player/ExperienceBar.h"
#include "presentation/AudioManager.h"

namespace {

bool CheatTools() { return LevelManager::instance && LevelManager::instance->cheatTools; }

}  // namespace

void FarmableMaterial::Start() {
  // Recorded before the store or a strike can change health.
  startHealth = health;
  startSize = transform().localScale();
  if (canRespawn) return;

  SaveManager* store = LevelManager::Store();
  // A missing key keeps the authored health. The loop below has no break, so the last match wins
  // and the list must run from high to low: with targets 10, 6 and 3 and health 5, models 10 and 6
  // both match and 6 stays.
  if (store && store->CheckIfKeyExist(specialName)) health = store->LoadInt(specialName);
  // The most worn model the saved health has reached; a health above every model keeps the
  // authored mesh.
  for (const FarmableModelReplace& replace : modelReplaces)
    if (replace.targetLife >= health) ShowMesh(replace.newMesh);
  if (col) col->setEnabled(health > kDepletedHealth);
}

void FarmableMaterial::Update() {
  if (soundOnce && Time::time > timer) soundOnce = false;
}

void FarmableMaterial::ReceivedHit() {
  if (damage == 0) damage = 1;
  // Levels count from 1 and elements from 0: with three ranges, level 3 reads element 2 and level
  // 4 takes nothing.
  if (damage < 1 || static_cast<size_t>(damage) > range.size()) return;  // no valid strike
  const int count = DrawFromRange(range[static_cast<size_t>(damage - 1)]);
  for (int i = 0; i < count; ++i) TakeOneUnit();
}

void FarmableMaterial::TakeOneUnit() {
  --health;
  if (CheatTools()) health = 0;
  // At health 1 another unit gives 0, which is lifted back to 1. The cheat's 0 also ends up as 1,
  // so one unit depletes the node.
  if (health <= 0) health = kDepletedHealth;

  // The first unit of a strike sounds and sets the flag; the others run in the same call, before
  // Update can clear it.
  if (!soundOnce) {
    if (AudioManager::instance) AudioManager::instance->PlayFarmingSound(static_cast<float>(health));
    soundOnce = true;
    timer = Time::time + Time::deltaTime;
  }

  // An exact match is enough because health normally falls by one per unit and so lands on each
  // target in turn.
  for (const FarmableModelReplace& replace : modelReplaces) {
    if (replace.targetLife != health) continue;
    ShowMesh(replace.newMesh);
    if (health >= kLeavesMinHealth && treeLeaves) treeLeaves->Play();
    break;
  }

  if (health <= kDepletedHealth) {
    if (ExperienceBar::instance)
      ExperienceBar::instance->GainExperience(kExperienceWhenDepleted, transform().position() + Vector3(0.0f, 1.0f, 0.0f));
    dead.Invoke();
  }

  if (canRespawn) {
    // Every strike restarts the wait: a node grows back only once it is left alone.
    CancelInvoke("Respawn");
    Invoke("Respawn", delayToRespawn);
  } else if (SaveManager* store = LevelManager::Store()) {
    store->SaveInt(specialName, health);
  }
}

// Listeners of the respawn event run while health still holds its depleted value.
void FarmableMaterial::Respawn() {
  respawn.Invoke();
  health = startHealth;

  // The tween's getter reads the live scale, so zeroing it first makes the node grow from nothing.
  transform().setLocalScale(Vector3(0.0f));
  Ref<FarmableMaterial> self(this);
  world()
      .tweens()
      .Vec3(sceneObject().instanceId(),
            [self] { return self ? self->transform().localScale() : Vector3(0.0f); },
            [self](Vector3 s) {
              if (self) self->transform().setLocalScale(s);
            },
            startSize, kRespawnGrowTime)
      .SetEase(Ease::OutBack)
      .SetAlive([self] { return static_cast<bool>(self); });

  if (!modelReplaces.empty()) ShowMesh(modelReplaces[0].newMesh);
  // Without an authored material the renderer keeps the one it has rather than losing it.
  if (rend && defaultMaterial) rend->setSharedMaterial(defaultMaterial);
}

void FarmableMaterial::ShowMesh(engine::Mesh* mesh) {
  if (targetMesh) targetMesh->mesh = mesh;
}

REFLECT_TYPE(FarmableModelReplace, void) {
  t.field("newMesh", &FarmableModelReplace::newMesh);
  t.field("targetLife", &FarmableModelReplace::targetLife);
}

REFLECT_TYPE(FarmableMaterial, Behaviour) {
  t.field("specialName", &FarmableMaterial::specialName);
  t.field("health", &FarmableMaterial::health);
  t.field("canRespawn", &FarmableMaterial::canRespawn);
  t.field("delayToRespawn", &FarmableMaterial::delayToRespawn);
  t.field("modelReplaces", &FarmableMaterial::modelReplaces);
  t.field("targetMesh", &FarmableMaterial::targetMesh);
  t.field("rend", &FarmableMaterial::rend);
  t.field("defaultMaterial", &FarmableMaterial::defaultMaterial);
  t.field("treeLeaves", &FarmableMaterial::treeLeaves);
  t.field("col", &FarmableMaterial::col);
  t.field("range", &FarmableMaterial::range);
  t.field("dead", &FarmableMaterial::dead);
  t.field("respawn", &FarmableMaterial::respawn);
  t.field("damage", &FarmableMaterial::damage);
  t.method("ReceivedHit", &FarmableMaterial::ReceivedHit);
  t.method("Respawn", &FarmableMaterial::Respawn);
}
