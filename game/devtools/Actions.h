#pragma once
// The actions window: every marked method of every live component as a button that calls it,
// and every marked field as an editor. Built each time the window opens, removed when it closes.
// Method buttons gather at the top (the newest just below the heading), field editors below them
// in discovery order, and the shading alternates over all entries in creation order.
#include <vector>

#include "prelude.h"

namespace Velmo {

class Actions : public Behaviour {
 public:
  Ref<SceneObject> fieldTemplate;
  Ref<SceneObject> functionTemplate;
  Ref<Transform> generalPivot;
  std::vector<Ref<SceneObject>> instantedPanels;

  void LoadData();
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Velmo
