#pragma once
// The dynamic scene's last start-up step: once both world scenes are in, it restores every land
// and the HUD pieces that depend on stored progress, and refreshes the screen manager's canvas.
#include <vector>

#include "prelude.h"

class UIManager;
class Land;

class DynamicSceneLoader : public Behaviour {
 public:
  static constexpr const char* kLoadingDoneMessage = "LOADING DONE";

  Ref<UIManager> uIManager;
  // The lands that were active when this scene was built, in load order.
  std::vector<Ref<Land>> lands;

  void Awake() override;

  // Called by the boot scene's loader when the dynamic scene has loaded.
  void LoadDone();
};
