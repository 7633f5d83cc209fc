/*
 * Restores the relics already won from the store at start and puts newly won ones in place. Start
 * and UnlockRelic both go through a place's Unlock, which sets the flag that
 * CheckIfAllRelicsUnlocked counts, so the count must come after the unlocking. The props are
 * animated from the start whether or not their relic is won.
 */
#include "world/RelicManager.h"

#include <fmt/format.h>

#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "world/Relic.h"
#include "world/TooltipArea.h"

// Built from zero-based list positions, not names: the first place of the first sanctuary is
// "Sanctuary 0 Relic 0 Unlocked". Reordering either list would hand saved unlocks to other places.
std::string RelicManager::Key(size_t sanctuary, size_t relic) {
  return fmt::format("Sanctuary {} Relic {} Unlocked", sanctuary, relic);
}

void RelicManager::Start() {
  engine::KeyValueStore& store = world().store();
  for (size_t s = 0; s < sanctuaries.size(); ++s) {
    ManagedSanctuary& sanctuary = sanctuaries[s];
    StartRoutine(sanctuary.Animate());
    for (size_t r = 0; r < sanctuary.relics.size(); ++r) {
      const std::string key = Key(s, r);
      if (store.HasKey(key) && store.GetInt(key) != 0)
        sanctuary.relics[r].Unlock();
      else
        sanctuary.relics[r].Lock();
    }
    sanctuary.CheckIfAllRelicsUnlocked();
  }
}

// Matches by name, so another asset with the same name also fits. A null relic or an unknown name
// changes nothing, and a repeat stores the same 1 again.
void RelicManager::UnlockRelic(Relic* relic) {
  if (!relic) return;
  for (size_t s = 0; s < sanctuaries.size(); ++s) {
    ManagedSanctuary& sanctuary = sanctuaries[s];
    for (size_t r = 0; r < sanctuary.relics.size(); ++r) {
      ManagedRelic& place = sanctuary.relics[r];
      if (!place.relic || place.relic->relicName != relic->relicName) continue;
      world().store().SetInt(Key(s, r), 1);
      place.Unlock();
      sanctuary.CheckIfAllRelicsUnlocked();
      return;
    }
  }
}

void RelicManager::ManagedRelic::Unlock() {
  unlocked = true;
  if (sanctuaryObj) sanctuaryObj->SetActive(true);
  if (tooltipArea) {
    tooltipArea->SetText(std::string("+") + (relic ? engine::EnumName(relic->attribute) : ""));
    tooltipArea->Enable();
  }
}

void RelicManager::ManagedRelic::Lock() {
  if (sanctuaryObj) sanctuaryObj->SetActive(false);
  if (tooltipArea) tooltipArea->Disable();
}

void RelicManager::ManagedRelic::Animate() {
  if (!sanctuaryProp) return;
  Transform& prop = sanctuaryProp->transform();
  // Captured as a Ref and checked on each call, since the endless tween could outlast the prop.
  Ref<SceneObject> target = sanctuaryProp;
  // Swings between the prop's starting world height and 0.7 above it: from y 2 up to 2.7 in 1.5 s,
  // then back.
  prop.world()
      .tweens()
      .Float(
          sanctuaryProp->instanceId(), [target] { return target ? target->transform().position().y : 0.0f; },
          [target](float y) {
            if (!target) return;
            // Only the height is replaced; x and z are read afresh, so other movement is kept.
            Vector3 p = target->transform().position();
            p.y = y;
            target->transform().setPosition(p);
          },
          prop.position().y + kFloatHeight, kFloatTime)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
  engine::TweenLocalEulerBy(*sanctuaryProp, Vector3(0.0f, 360.0f, 0.0f), kTurnTime).SetLoops(-1);
}

void RelicManager::ManagedRelic::StopAnimation() {
  if (sanctuaryProp) sanctuaryProp->world().tweens().Kill(sanctuaryProp->instanceId());
}

Routine RelicManager::ManagedSanctuary::Animate() {
  for (ManagedRelic& place : relics) {
    place.Animate();
    co_await NextFrame();
    // Real time, so the stagger keeps its pace while game time is slowed or stopped.
    co_await WaitRealtime(kStaggerSeconds);
  }
}

void RelicManager::ManagedSanctuary::CheckIfAllRelicsUnlocked() {
  size_t count = 0;
  for (const ManagedRelic& place : relics) count += place.unlocked ? 1 : 0;
  // An empty sanctuary compares 0 with 0 and opens its door at once; two of three in place shows
  // "2/3".
  if (count == relics.size()) {
    if (allRelicsDoor) {
      allRelicsDoor->setLocalEulerAngles(Vector3(0.0f, 270.0f, 0.0f));
      if (auto* col = allRelicsDoor->GetComponent<engine::Collider>()) col->setEnabled(false);
    }
    if (relicCount) relicCount->sceneObject().SetActive(false);
  } else if (relicCount) {
    relicCount->sceneObject().SetActive(true);
    relicCount->text = fmt::format("{}/{}", count, relics.size());
  }
}

REFLECT_TYPE_NAMED(RelicManager::ManagedRelic, "ManagedRelic", void) {
  using M = RelicManager::ManagedRelic;
  t.field("unlocked", &M::unlocked);
  t.field("relic", &M::relic);
  t.field("sanctuaryObj", &M::sanctuaryObj);
  t.field("sanctuaryProp", &M::sanctuaryProp);
  t.field("tooltipArea", &M::tooltipArea);
}

REFLECT_TYPE_NAMED(RelicManager::ManagedSanctuary, "ManagedSanctuary", void) {
  using M = RelicManager::ManagedSanctuary;
  t.field("relics", &M::relics);
  t.field("allRelicsDoor", &M::allRelicsDoor);
  t.field("relicCount", &M::relicCount);
}

REFLECT_TYPE(RelicManager, Behaviour) { t.field("sanctuaries", &RelicManager::sanctuaries); }
