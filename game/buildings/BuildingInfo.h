#pragma once
// The small panel above a material taker: one row per material of the current step, the hero
// level the step asks for while he is below it, and for upgrade stations a column of reward
// icons whose current one fills up as materials go in. It springs open when the hero comes near
// and its background follows the number of rows. The reward index and fill are stored under
// infoName and infoName + "percent".
#include <array>
#include <string>
#include <vector>

#include "prelude.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

class NeedInfo;

class BuildingInfo : public Behaviour {
 public:
  static constexpr int kMaxRows = 5;
  // Marks a row whose need is met.
  static constexpr int kRowDone = -1000;
  static constexpr float kBackgroundWidth = 2.5f;
  static constexpr float kBackgroundBase = 1.75f;
  static constexpr float kBackgroundSmoothTime = 0.1f;
  static constexpr float kRowDelay = 0.15f;
  static constexpr float kRowSlideTime = 0.2f;
  // A stored fill of 0 restores as this, so the icon never reads as untouched.
  static constexpr float kRestoredZeroPercent = 0.0001f;

  std::string infoName;
  bool showReward = false;
  std::vector<engine::Sprite*> rewardIcons;
  std::vector<engine::Sprite*> rewardIconBackgrounds;
  Ref<SceneObject> pivot;
  Ref<SceneObject> rewardPivot;
  // The background; its rectangle's size is what grows and shrinks.
  Ref<engine::Image> rend;
  std::vector<Ref<engine::Image>> rewardIcon;
  std::vector<Ref<engine::Image>> rewardIconBg;
  Ref<engine::Text> levelNeededText;
  Ref<SceneObject> levelNeededParent;
  Ref<SceneObject> requirementsParent;
  std::vector<Ref<SceneObject>> rewards;
  // The fill of each reward: its local vertical scale.
  std::vector<Ref<Transform>> rewardIconMask;
  Ref<Transform> completedTxt;
  std::vector<Ref<NeedInfo>> needs;
  std::vector<float> yPositions;
  float height = 0.725f;
  float maskMin = 0.0f;
  float maskMax = 0.144f;
  float yDiffRewardSmall = 1.25f;
  Vector2 refVel{0.0f, 0.0f};
  Vector2 newSize{0.0f, 0.0f};
  Vector3 rwBigScale{0.8f, 0.8f, 1.0f};
  Vector3 rwSmallScale{0.7f, 0.7f, 1.0f};
  std::array<int, kMaxRows> amountNeeded{};
  int currentReward = 0;
  float percent = 0.0f;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void SetReward();
  void SetLevelNeeded(int lvl);
  void SetLevelColor(bool able);
  void SetAllMaterialsNeeded(int _amount);
  void SetAmountNeeded(int _index, int _amount);
  void SetCurrentAmount(int _index, int _amount);
  void SetPercent(bool _ready, float _value, float _max);
  void SetMaterialIcon(int _index, engine::Sprite* _spr);
  void ToggleVisual(bool _on);
  void Completed();
  void ResetPercent();

  // The background's current size (zero without one).
  Vector2 BackgroundSize() const;

 private:
  void FaceTheCamera();
  void SetBackgroundSize(Vector2 size);
  bool RewardLeft() const { return currentReward >= 0 && currentReward < static_cast<int>(rewardIconMask.size()); }
  void SetMaskScale(float y);
  NeedInfo* Row(int i) const;
  std::string PercentKey() const { return infoName + "percent"; }

  // How far the panel leans back towards the camera, in degrees, as it was authored.
  float tilt_ = 0.0f;
  // The transform's version when the panel was last found facing the camera: until anything
  // above it moves, it still does.
  uint64_t facedVersion_ = 0;
};
