#pragma once
// The strip at the bottom of the game screen where the advert banner goes. It shows while the
// services manager's banner is up (once the mediation is ready and the banner was asked for)
// and stays hidden otherwise, so the screen keeps its full height on a build without one.
#include "prelude.h"

class BannerArea : public Behaviour {
 public:
  // The strip itself; this component sits on a parent that stays active.
  Ref<SceneObject> area;

  void Start() override;
  void Update() override;

 private:
  void Show(bool on);
};
