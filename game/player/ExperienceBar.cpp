/*
 * Queues earned experience and counts it into the bar one point per tick, levelling up on the way.
 * GainExperience adds to the queue, shows a floating text and starts the counting routine unless
 * one is running. The routine redraws after each point, opens the level-up panel when a level is
 * filled and saves once the queue is empty. `experienceNeed` is refreshed by each redraw and is
 * the threshold the counting compares with.
 */
#include "player/ExperienceBar.h"

#include <string>

#include <fmt/format.h>

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/AttributeManager.h"
#include "player/ExpFeel.h"
#include "presentation/AudioManager.h"

REFLECT_TYPE(ExperienceBar, Behaviour) {
  t.field("experienceFill", &ExperienceBar::experienceFill);
  t.field("experienceTXT", &ExperienceBar::experienceTXT);
  t.field("levelTXT", &ExperienceBar::levelTXT);
  t.field("delayBetweenTicks", &ExperienceBar::delayBetweenTicks);
  t.field("hpCurrentTXT", &ExperienceBar::hpCurrentTXT);
  t.field("hpGainTXT", &ExperienceBar::hpGainTXT);
  t.field("damageCurrentTXT", &ExperienceBar::damageCurrentTXT);
  t.field("damageGainTXT", &ExperienceBar::damageGainTXT);
  t.field("panel", &ExperienceBar::panel);
  t.field("floatingTextsParent", &ExperienceBar::floatingTextsParent);
  t.method("GetExperience", &ExperienceBar::GetExperience, engine::kConsoleFunction);
  t.method("Init", &ExperienceBar::Init);
  t.method("ShowPopUp", &ExperienceBar::ShowPopUp);
}

ENGINE_STATIC_RESET(ExperienceBar) { ExperienceBar::instance = nullptr; }

namespace {

constexpr float kPanelOpenTime = 0.3f;
constexpr float kPanelShownTime = 2.5f;
constexpr float kPanelCloseTime = 0.1f;

void Write(const Ref<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// Prefers the level manager's reference and searches the world only when that is missing.
AttributeManager* FindAttributes(World& world) {
  LevelManager* lm = LevelManager::instance;
  if (lm && lm->attributeManager) return &*lm->attributeManager;
  return world.FindFirst<AttributeManager>();
}

// Plain decimal numbers: 100 for 100.0, 5.5 for 5.5.
std::string Decimal(float value) { return fmt::format("{}", value); }

}  // namespace

// The result is cut down to a whole number: level 1 needs 60, level 2 needs 70 (from 70.77), level
// 3 needs 92 and level 10 needs 544.
int ExperienceBar::ExperienceCurve(int level) {
  const float l = static_cast<float>(level);
  return static_cast<int>(60.0f + (l * 14.0f / 2.6f) * (l - 1.0f));
}

int ExperienceBar::GetExperienceToNextLevel() const { return ExperienceCurve(level); }

void ExperienceBar::Awake() {
  instance = this;
  floatingTexts.clear();
  if (Transform* parent = floatingTextsParent.get()) {
    // The argument includes inactive children, which is needed because waiting texts are inactive.
    for (ExpFeel* feel : parent->sceneObject().GetComponentsInChildren<ExpFeel>(true)) floatingTexts.emplace_back(feel);
  }
}

void ExperienceBar::Start() {
  // Without a level manager the fields keep their values and are simply drawn.
  if (LevelManager::instance) Restore();
  Redraw(false);
}

void ExperienceBar::OnDestroy() {
  // A newer bar may have taken over the static pointer already, and then it must stay.
  if (instance == this) instance = nullptr;
}

void ExperienceBar::OnDisable() {
  // Deactivating the bar stops its counting routine; without this the flag would stay up and
  // no later experience would ever be counted.
  if (!sceneObject().activeInHierarchy()) runningRoutine = false;
}

void ExperienceBar::Init() {
  Restore();
  Redraw(false);
}

// A missing store or key gives a fresh start at level 1 with 0 experience.
void ExperienceBar::Restore() {
  SaveManager* store = LevelManager::Store();
  level = store && store->CheckIfKeyExist(SaveStrings::lvl) ? store->LoadInt(SaveStrings::lvl) : 1;
  currentExperience = store && store->CheckIfKeyExist(SaveStrings::exp) ? store->LoadInt(SaveStrings::exp) : 0;
}

void ExperienceBar::Redraw(bool withUnit) {
  // The threshold is set before the fill is computed, because it is the divisor: 30 of 60 fills
  // half the bar.
  experienceNeed = GetExperienceToNextLevel();
  if (experienceFill)
    experienceFill->setFillAmount(static_cast<float>(currentExperience) / static_cast<float>(experienceNeed));
  Write(levelTXT, std::to_string(level));
  Write(experienceTXT,
        std::to_string(currentExperience) + "/" + std::to_string(experienceNeed) + (withUnit ? "xp" : ""));
}

void ExperienceBar::GainExperience(int amount, Vector3 position) {
  // A running routine tests this queue on each pass, so experience earned while it counts is
  // picked up without a second routine.
  experienceGained += amount;
  // The first inactive text is used. When all are busy no text appears, but the experience still
  // counts.
  for (const auto& feel : floatingTexts) {
    if (feel && !feel->sceneObject().activeSelf()) {
      feel->Activate(amount, position);
      break;
    }
  }
  if (!runningRoutine) StartRoutine(CountExperience());
}

void ExperienceBar::GetExperience() { GainExperience(kConsoleExperience, Vector3(0.0f)); }

Routine ExperienceBar::CountExperience() {
  runningRoutine = true;
  while (experienceGained > 0) {
    // The wait comes before the point is added, so a gain of 5 takes five ticks.
    co_await Wait(delayBetweenTicks);
    ++currentExperience;
    --experienceGained;
    // One point per tick means at most one level per pass. At level 1 with 59 of 60, the next
    // point leaves 0 experience, level 2 and a new threshold of 70.
    if (currentExperience >= experienceNeed) {
      currentExperience -= experienceNeed;
      ++level;
      experienceNeed = GetExperienceToNextLevel();
      if (AudioManager::instance) AudioManager::instance->PlayLevelUpSound();
      ShowPopUp();
    }
    Redraw(true);
  }
  // The store is written once per drained queue, not on each tick.
  if (SaveManager* store = LevelManager::Store()) {
    store->SaveInt(SaveStrings::exp, currentExperience);
    store->SaveInt(SaveStrings::lvl, level);
  }
  // Lowered last, so that the next gain can start a new routine.
  runningRoutine = false;
}

// This also grants the level's rewards, so each call raises the statistics for good, even when
// there is no panel to show.
void ExperienceBar::ShowPopUp() {
  if (AttributeManager* attributes = FindAttributes(world())) {
    // The current values are written before the upgrades, so the panel shows the old value next to
    // its gain.
    Write(hpCurrentTXT, Decimal(attributes->baseHP));
    Write(damageCurrentTXT, Decimal(attributes->GetCurrentSwordDamage()));
    // The gain labels are fixed text, separate from the constants used below; change both
    // together.
    Write(hpGainTXT, "+10");
    Write(damageGainTXT, "+1");
    attributes->UpgradeBaseHP(kLevelUpHPGain);
    attributes->UpgradeDamageAttribute(kLevelUpDamageGain);
  }

  SceneObject* shown = panel.get();
  if (!shown) return;
  Ref<Transform> target(&shown->transform());
  auto get = [target] { return target ? target->localScale() : Vector3(0.0f); };
  auto set = [target](Vector3 s) {
    if (target) target->setLocalScale(s);
  };
  auto& tweens = world().tweens();
  const uint64_t id = shown->instanceId();
  // A level-up while the panel is still up starts its show again from the beginning.
  tweens.Kill(id);
  shown->transform().setLocalScale(Vector3(0.0f));
  // The panel opens in 0.3 seconds, overshooting slightly, stays for 2.5 and closes in 0.1, about
  // 2.9 in all. The closing tween has the same id, so a new show also cancels a pending close.
  tweens.Vec3(id, get, set, Vector3(1.0f), kPanelOpenTime)
      .SetEase(Ease::OutBack)
      .OnComplete([&tweens, id, get, set] {
        tweens.Vec3(id, get, set, Vector3(0.0f), kPanelCloseTime).SetDelay(kPanelShownTime);
      });
}
