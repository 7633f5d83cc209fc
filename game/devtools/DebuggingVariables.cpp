/*
 * Rebuilds the list of watched fields from scratch on each LoadData call. Old lines are destroyed,
 * then every live component's fields are scanned and each marked one gets a copy of the template,
 * which from then on refreshes itself.
 */
#include "devtools/DebuggingVariables.h"

#include "devtools/DebuggingVariable.h"
#include "devtools/ValueText.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Velmo {

void DebuggingVariables::LoadData() {
  for (const Ref<SceneObject>& line : instancedObjs)
    if (line) world().Destroy(*line);
  instancedObjs.clear();
  if (!spawnPivot || !debuggingVariableObj) return;
  for (const Ref<Component>& ref : LiveComponents(world())) {
    Component* component = ref.get();
    if (!component) continue;
    for (const engine::FieldInfo* field : component->type().AllFields()) {
      // The markers are bit flags, so a field may carry others besides this one.
      if (!(field->markers & engine::kDebugField)) continue;
      SceneObject& line = world().Instantiate(*debuggingVariableObj, spawnPivot.get());
      line.SetActive(true);
      if (auto* variable = line.GetComponent<DebuggingVariable>()) variable->Initialize(*field, *component);
      instancedObjs.emplace_back(line);
    }
  }
  // Done once after all the lines exist, so the layout is not recomputed for each.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(spawnPivot.get()))
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

}  // namespace Velmo

REFLECT_TYPE_NAMED(Velmo::DebuggingVariables, "DebuggingVariables", engine::Behaviour) {
  using M = Velmo::DebuggingVariables;
  t.field("spawnPivot", &M::spawnPivot);
  t.field("debuggingVariableObj", &M::debuggingVariableObj);
  t.method("LoadData", &M::LoadData);
}
