/*
 * Drives a boss health bar that pops in, follows the health smoothly, shakes on hits and pops out
 * again. SetHP only stores a target fraction in newFill; Update moves the visible fill towards it
 * while isActive is set. The pops and the shake both animate the pivot's scale, so ScalePivot
 * cancels whatever is running while Vibrate gives way to it.
 */
#include "enemies/BossLifebar.h"

#include <algorithm>
#include <cctype>

#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void BossLifebar::Start() {
  isActive = false;
  if (pivot) pivot->setLocalScale(Vector3(0.0f));
}

void BossLifebar::Update() {
  if (!isActive || !hpFill) return;
  // refVel carries the smoothing speed from one frame to the next, so it has to be a member and
  // not a local.
  hpFill->setFillAmount(engine::SmoothDamp(hpFill->fillAmount(), newFill, refVel, kFillSmoothTime));
}

void BossLifebar::ActivateAndSetBoss(const std::string& _bossName) {
  isActive = true;
  if (bossName) {
    std::string upper = _bossName;
    // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
    // char can hold.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    bossName->text = upper;
  }
  // Target and visible fill both start full, so a reused bar does not climb from the previous
  // boss's level. This overwrites any earlier SetHP, so health has to be set after activation.
  newFill = 1.0f;
  if (hpFill) hpFill->setFillAmount(1.0f);
  ScalePivot(1.0f, kPopTime, Ease::OutBack);
}

// 30 of 120 gives 0.25; a maximum of zero gives an empty bar instead of a division by zero.
void BossLifebar::SetHP(float _hp, float _maxHp) { newFill = _maxHp != 0.0f ? _hp / _maxHp : 0.0f; }

void BossLifebar::Vibrate() {
  // A hit during a running shake (or pop) leaves it to finish.
  if (!pivot || world().tweens().IsTweening(pivot->sceneObject().instanceId())) return;
  engine::TweenLocalScale(pivot->sceneObject(), Vector3(kShakeScale, kShakeScale, 1.0f), kShakeTime)
      .SetCurve(vibrateCurve);
}

void BossLifebar::Desactivate() {
  // Stops Update from moving the fill, so the bar shrinks away at the level it last showed.
  isActive = false;
  ScalePivot(0.0f, kPopTime, Ease::InBack);
}

void BossLifebar::ScalePivot(float to, float duration, Ease ease) {
  if (!pivot) return;
  world().tweens().Kill(pivot->sceneObject().instanceId());
  engine::TweenLocalScale(pivot->sceneObject(), Vector3(to, to, 1.0f), duration).SetEase(ease);
}

REFLECT_TYPE(BossLifebar, Behaviour) {
  using M = BossLifebar;
  t.field("pivot", &M::pivot);
  t.field("bossName", &M::bossName);
  t.field("hpFill", &M::hpFill);
  t.field("vibrateCurve", &M::vibrateCurve);
  t.method("ActivateAndSetBoss", &M::ActivateAndSetBoss);
  t.method("Vibrate", &M::Vibrate);
  t.method("Desactivate", &M::Desactivate);
}
