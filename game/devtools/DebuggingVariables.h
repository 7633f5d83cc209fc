#pragma once
// The variables window: one live line per watched field of every live component.
#include <vector>

#include "prelude.h"

namespace Velmo {

class DebuggingVariables : public Behaviour {
 public:
  Ref<Transform> spawnPivot;
  Ref<SceneObject> debuggingVariableObj;
  std::vector<Ref<SceneObject>> instancedObjs;

  void LoadData();
};

}  // namespace Velmo
