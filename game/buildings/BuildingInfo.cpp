/*
 * Lays out and animates a station's panel and keeps its reward progress in the store.
 * SetAllMaterialsNeeded opens the rows and sets newSize, SetCurrentAmount closes a row when its
 * need is met and shrinks newSize, and Update eases the background towards that target. Needs have
 * to be in place through SetAmountNeeded before SetCurrentAmount compares against them, and rows
 * have to be opened before amounts are reported, because opening resets the size and shows the
 * rows again. The reward side hangs on currentReward, which picks both the icon layout and the
 * mask that SetPercent fills.
 */
#include "buildings/BuildingInfo.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>

#include "buildings/MaterialTaker.h"
#include "buildings/NeedInfo.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "devtools/VelmoUtilities.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

engine::Tween ScaleTo(Transform& tr, const Vector3& to, float duration) {
  return engine::TweenLocalScale(tr.sceneObject(), to, duration);
}

void SetActive(const Ref<SceneObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}

}  // namespace

void BuildingInfo::Start() {
  // Read before the first FaceTheCamera, which overwrites the rotation the authored lean is taken
  // from.
  tilt_ = transform().localEulerAngles().x;
  FaceTheCamera();
  SetActive(rewardPivot, showReward);
  if (showReward) {
    if (SaveManager* store = LevelManager::Store()) currentReward = store->LoadInt(infoName);
    for (size_t i = 0; i < rewardIcons.size(); ++i) {
      if (i < rewardIcon.size() && rewardIcon[i]) rewardIcon[i]->sprite = rewardIcons[i];
      if (i < rewardIconBg.size() && rewardIconBg[i] && i < rewardIconBackgrounds.size())
        rewardIconBg[i]->sprite = rewardIconBackgrounds[i];
    }
    // Needs currentReward from the store, since it decides which icons are hidden, large or small.
    SetReward();
  }
  // Needs set before Start are lost here. The panel then stays closed at zero scale until
  // ToggleVisual opens it.
  amountNeeded.fill(0);
  if (pivot) pivot->transform().setLocalScale(Vector3(0.0f));
  for (const auto& row : needs)
    if (row) row->sceneObject().SetActive(false);
  if (completedTxt) completedTxt->setLocalScale(Vector3(0.0f));
}

void BuildingInfo::Update() {
  if (!rend) return;
  const Vector2 size = BackgroundSize();
  const Vector2 gap = newSize - size;
  // Compares the squared distance, so easing stops within about 0.00001 units of the target and a
  // settled panel is no longer resized every frame.
  if (gap.x * gap.x + gap.y * gap.y < 1e-10f) return;
  SetBackgroundSize(engine::SmoothDamp(size, newSize, refVel, kBackgroundSmoothTime));
}

void BuildingInfo::LateUpdate() { FaceTheCamera(); }

// The camera always looks along +z, so a panel is read when it faces that way, leaning back as
// authored; a building or person turned any other way would show it askew, from behind or
// edge-on. It turns back whenever what carries it turns.
void BuildingInfo::FaceTheCamera() {
  Transform& t = transform();
  if (t.version() == facedVersion_) return;
  const Quaternion facing = engine::math::Euler(tilt_, 0.0f, 0.0f);
  // A quaternion and its negative are the same rotation, hence the absolute value. The threshold
  // lets through a difference of roughly 0.16 degrees. The version is stored only once the facing
  // is found right, so a correction is checked again before the early return above can skip it.
  if (std::abs(glm::dot(t.rotation(), facing)) < 0.999999f)
    t.setRotation(facing);  // looked at again next frame
  else
    facedVersion_ = t.version();
}

Vector2 BuildingInfo::BackgroundSize() const {
  engine::RectTransform* rect = rend ? rend->rectTransform() : nullptr;
  return rect ? rect->sizeDelta() : Vector2(0.0f, 0.0f);
}

void BuildingInfo::SetBackgroundSize(Vector2 size) {
  if (engine::RectTransform* rect = rend ? rend->rectTransform() : nullptr) rect->setSizeDelta(size);
}

// Hides every reward, then shows those from currentReward on: the current one large, the next
// small above it, the rest stacked higher. Rewards already earned stay hidden.
void BuildingInfo::SetReward() {
  for (const auto& r : rewards) SetActive(r, false);
  const int count = static_cast<int>(std::min(rewardIcons.size(), rewards.size()));
  for (int i = 0; i < count; ++i) {
    if (i < currentReward || !rewards[static_cast<size_t>(i)]) continue;
    SceneObject& reward = *rewards[static_cast<size_t>(i)];
    reward.SetActive(true);
    Transform& tr = reward.transform();
    if (i == currentReward) {
      tr.setLocalPosition({2.0f, 0.0f, 0.0f});
      tr.setLocalScale(rwBigScale);
    } else if (i == currentReward + 1) {
      tr.setLocalPosition({2.0f, 1.55f, 0.0f});
      tr.setLocalScale(rwSmallScale);
    } else {
      // Builds on the position just given to the reward below, so the loop must run upwards. With
      // the default step of 1.25, the icon after the one at 1.55 lands at 2.8 and the next at
      // 4.05.
      const SceneObject* below = rewards[static_cast<size_t>(i - 1)].get();
      const float y = (below ? below->transform().localPosition().y : 0.0f) + yDiffRewardSmall;
      tr.setLocalPosition({2.0f, y, 0.0f});
      tr.setLocalScale(rwSmallScale);
    }
  }
  SaveManager* store = LevelManager::Store();
  // Without a saved fill the mask keeps its present scale; once all rewards are earned there is no
  // mask to restore.
  if (store && store->CheckIfKeyExist(PercentKey()) && RewardLeft()) {
    percent = store->LoadFloat(PercentKey());
    if (percent == 0.0f) percent = kRestoredZeroPercent;
    SetMaskScale(percent);
  }
}

// A level of 0 or less means the step has no level requirement.
void BuildingInfo::SetLevelNeeded(int lvl) {
  if (lvl <= 0 || MaterialTaker::PlayerLevel() >= lvl) {
    SetActive(levelNeededParent, false);
    return;
  }
  SetActive(levelNeededParent, true);
  if (levelNeededText) levelNeededText->text = "Lv. " + std::to_string(lvl);
}

// The level and the material rows take turns: a hero who is too low sees the red level instead of
// the requirements.
void BuildingInfo::SetLevelColor(bool able) {
  if (levelNeededText) levelNeededText->color = able ? Color(1, 1, 1, 1) : Color(1, 0, 0, 1);
  SetActive(levelNeededParent, !able);
  SetActive(requirementsParent, able);
}

void BuildingInfo::SetAllMaterialsNeeded(int _amount) {
  if (showReward) SetReward();
  // Snaps to the height of a panel without rows and lets Update grow it. With the default sizes
  // and three rows it starts at 1.025 and eases to 3.2.
  SetBackgroundSize({kBackgroundWidth, kBackgroundBase - height});
  newSize = {kBackgroundWidth, kBackgroundBase - height + static_cast<float>(_amount) * height};
  for (int i = 0; i < _amount; ++i) {
    NeedInfo* row = Row(i);
    if (!row) continue;
    row->sceneObject().SetActive(true);
    const float y = static_cast<size_t>(i) < yPositions.size() ? yPositions[static_cast<size_t>(i)] : 0.0f;
    // Each row starts a little after the one before, so they appear in sequence.
    row->AnimateIn(static_cast<float>(i) * kRowDelay, y);
  }
}

void BuildingInfo::SetAmountNeeded(int _index, int _amount) {
  if (_index < 0 || _index >= kMaxRows) return;
  amountNeeded[static_cast<size_t>(_index)] = _amount;
}

// Writes "have/need" on the row. When the two are equal it hides the row, shortens the background
// by one row height and slides the later rows into the gap.
void BuildingInfo::SetCurrentAmount(int _index, int _amount) {
  if (_index < 0 || _index >= kMaxRows) return;
  int& full = amountNeeded[static_cast<size_t>(_index)];
  NeedInfo* row = Row(_index);
  if (row) row->SetText(std::to_string(_amount) + "/" + std::to_string(full));
  // A finished row holds kRowDone, which is negative, so a repeated report cannot shrink the panel
  // twice.
  if (full < 0 || _amount != full) return;
  if (row) row->sceneObject().SetActive(false);
  newSize.y -= height;
  full = kRowDone;
  // Signed distance between neighbouring rows. If rows run downwards, say 0 and then -0.7, it is
  // -0.7, and subtracting it moves a later row up by 0.7.
  const float spacing = yPositions.size() >= 2 ? yPositions[1] - yPositions[0] : 0.0f;
  for (size_t i = static_cast<size_t>(_index) + 1; i < needs.size(); ++i) {
    NeedInfo* later = needs[i].get();
    if (!later) continue;
    Ref<SceneObject> target(later->sceneObject());
    const float to = later->transform().localPosition().y - spacing;
    // The tween outlives this call, so it holds its own reference and ends if the row's object
    // goes away in the meantime.
    world()
        .tweens()
        .Float(
            target->instanceId(), [target] { return target ? target->transform().localPosition().y : 0.0f; },
            [target](float y) {
              if (!target) return;
              Vector3 p = target->transform().localPosition();
              p.y = y;
              target->transform().setLocalPosition(p);
            },
            to, kRowSlideTime)
        .SetEase(Ease::OutQuad)
        .SetAlive([target] { return static_cast<bool>(target); });
  }
}

// Stores the mask's vertical scale, not a 0 to 100 figure: with the default limits, 5 of 10 gives
// 0.072. Nothing changes while _ready is false.
void BuildingInfo::SetPercent(bool _ready, float _value, float _max) {
  if (!_ready) return;
  // A step that asks for nothing reads as full rather than dividing by zero.
  percent = _max > 0.0f ? Velmo::Tools::VelmoUtilities::Map(_value, 0.0f, _max, maskMin, maskMax) : maskMax;
  SetMaskScale(percent);
  if (SaveManager* store = LevelManager::Store()) store->SaveFloat(PercentKey(), percent);
}

void BuildingInfo::SetMaterialIcon(int _index, engine::Sprite* _spr) {
  if (NeedInfo* row = Row(_index)) row->SetIcon(_spr);
}

void BuildingInfo::ToggleVisual(bool _on) {
  if (!pivot) return;
  // Ends a tween still running on the pivot, so leaving right after entering does not have two of
  // them pulling the scale both ways.
  world().tweens().Kill(pivot->instanceId());
  if (_on)
    ScaleTo(pivot->transform(), Vector3(1.0f), 0.35f).SetEase(Ease::OutBack);
  else
    ScaleTo(pivot->transform(), Vector3(0.0f), 0.25f).SetEase(Ease::InBack);
}

// Shows the banner, which is fully open after 0.45 seconds and starts closing at 2.8, and moves on
// to the next reward. The icons are not rearranged here; that waits for the next SetReward.
void BuildingInfo::Completed() {
  if (completedTxt) {
    Ref<Transform> banner = completedTxt;
    world().tweens().Kill(banner->sceneObject().instanceId());
    ScaleTo(*banner, Vector3(1.0f), 0.3f).SetEase(Ease::OutBack).SetDelay(0.15f);
    world().tweens().Timer(2.8f, [banner] {
      if (banner) ScaleTo(*banner, Vector3(0.0f), 0.3f).SetEase(Ease::InBack);
    });
  }
  if (showReward) {
    ++currentReward;
    if (SaveManager* store = LevelManager::Store()) store->SaveInt(infoName, currentReward);
  }
}

// Acts on the mask of currentReward, so called after Completed it empties the next reward's icon,
// and called before it the finished one's.
void BuildingInfo::ResetPercent() {
  percent = maskMin;
  if (SaveManager* store = LevelManager::Store()) store->SaveFloat(PercentKey(), percent);
  SetMaskScale(percent);
}

// Changes only the height of the current reward's mask. Past the last reward it does nothing,
// which also keeps the index below in range.
void BuildingInfo::SetMaskScale(float y) {
  if (!RewardLeft()) return;
  Transform* mask = rewardIconMask[static_cast<size_t>(currentReward)].get();
  if (!mask) return;
  Vector3 s = mask->localScale();
  s.y = y;
  mask->setLocalScale(s);
}

// Gives null for an index outside the authored rows or an empty slot, so callers must check. The
// list's length is independent of kMaxRows.
NeedInfo* BuildingInfo::Row(int i) const {
  return i >= 0 && static_cast<size_t>(i) < needs.size() ? needs[static_cast<size_t>(i)].get() : nullptr;
}

// Registers the authored references, layout values and the methods that can be called by name.
// Needs, reward index, fill and target size are left out because they are worked out while the
// game runs.
REFLECT_TYPE(BuildingInfo, Behaviour) {
  using B = BuildingInfo;
  t.field("infoName", &B::infoName);
  t.field("showReward", &B::showReward);
  t.field("rewardIcons", &B::rewardIcons);
  t.field("rewardIconBackgrounds", &B::rewardIconBackgrounds);
  t.field("pivot", &B::pivot);
  t.field("rewardPivot", &B::rewardPivot);
  t.field("rend", &B::rend);
  t.field("rewardIcon", &B::rewardIcon);
  t.field("rewardIconBg", &B::rewardIconBg);
  t.field("levelNeededText", &B::levelNeededText);
  t.field("levelNeededParent", &B::levelNeededParent);
  t.field("requirementsParent", &B::requirementsParent);
  t.field("rewards", &B::rewards);
  t.field("rewardIconMask", &B::rewardIconMask);
  t.field("completedTxt", &B::completedTxt);
  t.field("needs", &B::needs);
  t.field("yPositions", &B::yPositions);
  t.field("height", &B::height);
  t.field("maskMin", &B::maskMin);
  t.field("maskMax", &B::maskMax);
  t.field("yDiffRewardSmall", &B::yDiffRewardSmall);
  t.field("rwBigScale", &B::rwBigScale);
  t.field("rwSmallScale", &B::rwSmallScale);
  t.method("SetLevelNeeded", &B::SetLevelNeeded);
  t.method("SetLevelColor", &B::SetLevelColor);
  t.method("SetAllMaterialsNeeded", &B::SetAllMaterialsNeeded);
  t.method("ToggleVisual", &B::ToggleVisual);
  t.method("Completed", &B::Completed);
  t.method("ResetPercent", &B::ResetPercent);
}
