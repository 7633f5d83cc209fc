#pragma once
// A bonus pile in the world that pays for watching a rewarded video: a pile of one material with
// its amount shown over it, or (the healing form) a full heal of the hero. The offer shows only
// while a rewarded video is ready to play. The hero walks into the pile's area to watch one;
// afterwards the material streams in as thirty small fly-ins and the pile stays away for a
// random 15 to 59 s before it may show again.
#include <string>

#include "prelude.h"

namespace engine {
class Image;
class MeshRenderer;
class Text;
}  // namespace engine

class GameMaterial;
class MaterialTaker;

class RVMapLoot : public Behaviour {
 public:
  static constexpr float kCheckInterval = 5.0f;
  static constexpr float kRewardDelay = 1.0f;
  static constexpr int kFlyIns = 30;
  static constexpr int kPayEvery = 3;  // one tenth of the amount lands with every third fly-in
  static constexpr float kFlyInGap = 0.03f;
  static constexpr int kRestMin = 15;
  static constexpr int kRestMaxExclusive = 60;
  static constexpr float kHealAmount = 50.0f;  // not used by a full heal

  // The healing form: starts unable to appear until an authored event allows it.
  bool hp = false;
  GameMaterial* material = nullptr;
  // The amount advertised; the reward is ten times a tenth of it.
  int amount = 0;
  Ref<engine::MeshRenderer> mesh;
  Ref<engine::Image> sprite;
  Ref<engine::Text> textMesh;
  // The visible offer (pile, icon, amount).
  Ref<SceneObject> pivot;
  // The spot's walk-in area; kept active and ready here.
  Ref<MaterialTaker> materialTaker;

  void Start() override;
  void Update() override;

  // Authored events: the walk-in area's completion starts the video.
  void WatchAd();
  void WatchAdAttribute();
  void CanAppear(bool _can) { canAppear = _can; }
  void Appear();
  void Disappear();

  // The advert's answers.
  void Hidden(const std::string& ad);
  void Clicked(const std::string& ad);
  void ReceiveReward(const std::string& ad);
  void ReceiveRewardAttribute(const std::string& ad);

  bool canAppearNow() const { return canAppear; }

 private:
  Routine GiveReward();
  Routine GiveRewardAttribute();
  void ShowPivot(bool on);
  void ArmArea(bool on);
  static bool OfferAvailable();

  float checkTime = 0.0f;
  bool canAppear = true;
};
