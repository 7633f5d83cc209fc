/*
 * Runs a station that takes materials from the hero in steps and remembers how far it got. Start
 * restores the saved step and deposits, the trigger events note whether the hero is inside, and
 * Update then runs Tick to take materials and SetInfo to show and store them. When nothing is
 * missing, CheckForCompletion clears ready and schedules StepCompleted, which retires the station
 * or moves on and lets Rearm set ready again. A need's amount counts down while
 * initialAmountNeeded keeps its starting value, so the difference is the deposit. The steps must
 * be filled in before Start runs.
 */
#include "buildings/MaterialTaker.h"

#include <algorithm>

#include "buildings/BuildingInfo.h"
#include "buildings/InteractionArea.h"
#include "buildings/ParticleFeelManager.h"
#include "core/LevelManager.h"
#include "core/MaterialManager.h"
#include "core/SaveManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "player/ExperienceBar.h"
#include "presentation/AudioManager.h"
#include "services/AdsManager.h"

namespace {

bool IsHero(const engine::Collider& other) { return other.sceneObject().CompareTag("Player"); }

void SetActive(const Ref<SceneObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}

}  // namespace

SaveManager* MaterialTaker::Save() {
  return LevelManager::instance ? LevelManager::instance->saveManager.get() : nullptr;
}

int MaterialTaker::PlayerLevel() { return ExperienceBar::instance ? ExperienceBar::instance->level : 1; }

// Larger debts drain faster: 400 missing gives 10 a tick, 199 gives 5, 60 gives 2 and 49 gives 1.
// The result is at least 1 even for 0 missing, so Tick skips needs that are met before asking.
int MaterialTaker::AmountPerTick(int missing) {
  int amount = 1;
  if (missing >= 200)
    amount = missing / 40;
  else if (missing >= 170)
    amount = 5;
  else if (missing >= 140)
    amount = 4;
  else if (missing >= 100)
    amount = 3;
  else if (missing >= 50)
    amount = 2;
  return std::max(1, std::min(amount, missing));
}

// Null when there are no steps or the index is outside the list; callers test for it.
Step* MaterialTaker::Current() {
  return currentStep >= 0 && currentStep < static_cast<int>(steps.size()) ? &steps[static_cast<size_t>(currentStep)]
                                                                          : nullptr;
}
const Step* MaterialTaker::Current() const { return const_cast<MaterialTaker*>(this)->Current(); }

BuildingInfo* MaterialTaker::Info() const { return info.get(); }

int MaterialTaker::LevelNeeded() const {
  const Step* step = Current();
  return step ? step->levelNeeded : 0;
}

int MaterialTaker::GetTotalMaterialsNeeded() const {
  const Step* step = Current();
  return step ? static_cast<int>(step->needs.size()) : 0;
}

// Reads the snapshot taken when the step was loaded or begun, so the value holds still while
// deposits lower the step's own amounts.
int MaterialTaker::GetInitialAmountNeeded(int _index) const {
  return _index >= 0 && _index < static_cast<int>(initialAmountNeeded.size())
             ? initialAmountNeeded[static_cast<size_t>(_index)]
             : 0;
}

int MaterialTaker::GetCurrentAmountNeeded(int _index) const {
  const Step* step = Current();
  if (!step || _index < 0 || _index >= static_cast<int>(step->needs.size())) return 0;
  return step->needs[static_cast<size_t>(_index)].amount;
}

engine::Sprite* MaterialTaker::GetMaterialSprite(int _index) const {
  const Step* step = Current();
  if (!step || _index < 0 || _index >= static_cast<int>(step->needs.size())) return nullptr;
  const GameMaterial* material = step->needs[static_cast<size_t>(_index)].relatedMaterial;
  return material ? material->sprite : nullptr;
}

void MaterialTaker::Start() { CheckIfAlreadyCompleted(); }

// Must run once, on full amounts: with 50 needed and 20 stored it leaves 30 missing, but a second
// run would record 30 as the start and leave 10. The kAdId taker skips the stored completion and
// deposits, yet still loads its step index.
void MaterialTaker::CheckIfAlreadyCompleted() {
  SaveManager* store = Save();
  if (KeepsProgress() && store) completed = store->CheckIfKeyExist(Key());
  SetActive(area, !completed);
  SetActive(infoArea, !completed);
  if (completed) return;
  currentStep = store ? store->LoadInt(Key("step")) : 0;
  initialAmountNeeded.clear();
  Step* step = Current();
  if (!step) return;
  bool restored = false;
  for (size_t i = 0; i < step->needs.size(); ++i) {
    InventoryItem& need = step->needs[i];
    initialAmountNeeded.push_back(need.amount);
    if (KeepsProgress() && store && store->CheckIfKeyExist(NeedKey(i))) {
      need.amount = initialAmountNeeded[i] - store->LoadInt(NeedKey(i));
      restored = true;
    }
  }
  // The game ended between the last deposit of a step and its completion: the materials are
  // in, so the step completes now, or the station would wait for good for nothing more.
  if (restored && AllNeedsMet(*step)) {
    ready = false;
    Invoke("StepCompleted", kStepCompletedDelay);
  }
}

// An empty list of needs counts as met.
bool MaterialTaker::AllNeedsMet(const Step& step) {
  for (const InventoryItem& need : step.needs)
    if (need.amount > 0) return false;
  return true;
}

void MaterialTaker::OnTriggerEnter(engine::Collider& other) {
  if (completed || !IsHero(other)) return;
  playerInside = true;
  startCountingAmount = true;
  // Starting the clock here puts a short wait before the first deposit, and the delay set below
  // spaces the later ticks of the visit too.
  startTime = Time::time;
  delayBetweenTicks = kEnterTickDelay;
}

void MaterialTaker::OnTriggerExit(engine::Collider& other) {
  if (completed || !IsHero(other)) return;
  playerInside = false;
  startCountingAmount = false;
  delayBetweenTicks = kEnterTickDelay;
}

void MaterialTaker::Update() {
  if (!playerInside || !ready) return;
  if (Time::time - startTime > delayBetweenTicks && PlayerLevel() >= LevelNeeded()) Tick();
  // Runs after Tick, so the last deposit is still shown and stored in the frame that clears ready.
  SetInfo();
  if (soundOnce && Time::time > timer) soundOnce = false;
}

void MaterialTaker::Tick() {
  Step* step = Current();
  if (!step) return;
  startTime = Time::time;
  MaterialManager* inventory = MaterialManager::instance;
  for (InventoryItem& need : step->needs) {
    const int missing = need.amount;
    if (missing <= 0 || !need.relatedMaterial || !inventory) continue;
    int amount = AmountPerTick(missing);
    const int held = inventory->inventory.AmountOf(need.relatedMaterial->name());
    // A hero holding 3 when 5 are due gives 3. With none held, 1 is still asked for, and Remove's
    // answer decides whether the need is skipped. The amount never exceeds what is missing, so the
    // need cannot fall below 0.
    if (held < amount) amount = std::max(held, 1);
    if (!inventory->Remove(need.relatedMaterial, amount)) continue;
    if (ParticleFeelManager::instance && targetPoint)
      ParticleFeelManager::instance->FromPlayer(targetPoint->position(), need.relatedMaterial);
    need.amount -= amount;
    // Several needs can be served in one tick, but the flag lets just the first of them sound;
    // Update clears it once the timer has passed.
    if (!soundOnce) {
      if (AudioManager::instance) AudioManager::instance->PlayMaterialTakerSound(static_cast<float>(need.amount));
      soundOnce = true;
      timer = Time::time + Time::deltaTime;
    }
    if (need.amount == 0) CheckForCompletion();
  }
  // Without the panel a step can also finish on needs that were already met.
  if (!completed && !usingInfo && ready) CheckForCompletion();
}

// Percent and total are sums of units, not a fraction: needs of 50 and 30 with 20 and 30 deposited
// pass 50 and 80 to the panel. With usingInfo off, nothing is shown or stored here.
void MaterialTaker::SetInfo() {
  if (!startCountingAmount || !usingInfo) return;
  const Step* step = Current();
  if (!step) return;
  SaveManager* store = Save();
  percent = 0.0f;
  float total = 0.0f;
  for (size_t i = 0; i < step->needs.size() && i < initialAmountNeeded.size(); ++i) {
    const int deposited = initialAmountNeeded[i] - step->needs[i].amount;
    if (info) info->SetCurrentAmount(static_cast<int>(i), deposited);
    if (store) store->SaveInt(NeedKey(i), deposited);
    percent += static_cast<float>(deposited);
    total += static_cast<float>(initialAmountNeeded[i]);
  }
  if (info) info->SetPercent(ready, percent, total);
}

void MaterialTaker::CheckForCompletion() {
  const Step* step = Current();
  if (!step || !AllNeedsMet(*step)) return;
  // Clearing this means the hero has to enter the volume again before the next step takes
  // anything.
  playerInside = false;
  if (info) info->Completed();
  ready = false;
  // Dropping a pending call first keeps a repeated check from completing the step twice.
  CancelInvoke("StepCompleted");
  Invoke("StepCompleted", kStepCompletedDelay);
}

void MaterialTaker::StepCompleted() {
  // Raised before the index moves, so listeners still see the step that was just finished.
  NeedsCompleted.Invoke();
  SaveManager* store = Save();
  // With three steps, indices 0 and 1 move on and index 2 retires the station.
  if (currentStep >= static_cast<int>(steps.size()) - 1) {
    if (store) store->SaveInt(Key(), 1);
    SetActive(area, false);
    SetActive(infoArea, false);
    if (info) info->ToggleVisual(false);
    AllNeedsCompleted.Invoke();
  } else {
    ++currentStep;
    if (store) store->SaveInt(Key("step"), currentStep);
    RebuildInitialAmounts();
    // The need keys carry no step number, so the old deposits must be zeroed; otherwise 50 stored
    // for the finished step would be subtracted from the new one at the next load.
    if (store)
      for (size_t i = 0; i < initialAmountNeeded.size(); ++i) store->SaveInt(NeedKey(i), 0);
    Ref<MaterialTaker> self(*this);
    world().tweens().Timer(kRearmTime, [self] {
      if (self) self->Rearm();
    });
  }
  if (showInterstitial) RequestInterstitial();
  Log::Info("All materials collected!");
}

void MaterialTaker::RebuildInitialAmounts() {
  initialAmountNeeded.clear();
  if (const Step* step = Current())
    for (const InventoryItem& need : step->needs) initialAmountNeeded.push_back(need.amount);
}

void MaterialTaker::Rearm() {
  // Has to be cleared first, or ResetInformation returns early and the panel keeps the finished
  // step's rows.
  stepInformed = false;
  ResetInformation();
  if (info) info->ResetPercent();
  if (PlayerLevel() < LevelNeeded() && interactionArea) {
    interactionArea->HideArea();
    interactionArea->MarkLevelNotMet();
  }
  ready = true;
}

// Waits 2 seconds with adDelay on, otherwise about a frame, and looks up the ads manager when the
// timer fires.
void MaterialTaker::RequestInterstitial() {
  // A timer, not a routine: the owner may switch this object off as the step completes.
  world().tweens().Timer(adDelay ? kAdDelay : Time::deltaTime, [] {
    if (AdsManager::instance) AdsManager::instance->ShowInterstitial();
  });
}

void MaterialTaker::ResetInformation() {
  if (!usingInfo || stepInformed) return;
  const Step* step = Current();
  if (!step) return;
  if (info) {
    info->SetLevelNeeded(step->levelNeeded);
    info->SetAllMaterialsNeeded(static_cast<int>(step->needs.size()));
    for (size_t i = 0; i < step->needs.size(); ++i) {
      const int index = static_cast<int>(i);
      info->SetAmountNeeded(index, GetInitialAmountNeeded(index));
      info->SetCurrentAmount(index, GetInitialAmountNeeded(index) - step->needs[i].amount);
      info->SetMaterialIcon(index, GetMaterialSprite(index));
    }
  }
  stepInformed = true;
}

REFLECT_TYPE(MaterialTaker, Behaviour) {
  using M = MaterialTaker;
  t.field("id", &M::id);
  t.field("showInterstitial", &M::showInterstitial);
  t.field("adDelay", &M::adDelay);
  t.field("ready", &M::ready);
  t.field("delayBetweenTicks", &M::delayBetweenTicks);
  t.field("targetPoint", &M::targetPoint);
  t.field("steps", &M::steps);
  t.field("area", &M::area);
  t.field("infoArea", &M::infoArea);
  t.field("info", &M::info);
  t.field("interactionArea", &M::interactionArea);
  t.field("usingInfo", &M::usingInfo);
  t.field("NeedsCompleted", &M::NeedsCompleted);
  t.field("AllNeedsCompleted", &M::AllNeedsCompleted);
  t.method("SetReady", &M::SetReady);
  t.method("ResetInformation", &M::ResetInformation);
  t.method("SetStepInformed", &M::SetStepInformed);
  // Invoke and CancelInvoke use this same name as a string, so a rename has to change them all
  // together.
  t.method("StepCompleted", &M::StepCompleted);
}
