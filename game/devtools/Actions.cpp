/*
 * Builds the window's entries from reflection: for each live component it walks the type's methods
 * and then its fields, cloning a template for each marked member. The clone's Initialize binds it
 * to that member and component. Clones are recorded in instantedPanels, the list OnDisable goes
 * through to destroy them.
 */
#include "devtools/Actions.h"

#include "devtools/ActionsFunction.h"
#include "devtools/ActionsVariable.h"
#include "devtools/ValueText.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"

namespace Velmo {

void Actions::OnEnable() { LoadData(); }

void Actions::OnDisable() {
  for (const Ref<SceneObject>& panel : instantedPanels)
    if (panel) world().Destroy(*panel);
  instantedPanels.clear();
}

void Actions::LoadData() {
  // Removes the entries of an earlier build first, so calling LoadData again while the window is
  // open doesn't show them twice.
  OnDisable();
  if (!generalPivot || !fieldTemplate || !functionTemplate) return;
  bool dark = false;
  for (const Ref<Component>& ref : LiveComponents(world())) {
    Component* component = ref.get();
    if (!component) continue;
    const engine::TypeInfo& type = component->type();
    for (const engine::MethodInfo* method : type.AllMethods()) {
      // Methods that take an argument are left out, because the button invokes its method with an
      // empty value.
      if (!(method->markers & engine::kConsoleFunction) || method->arg != engine::ArgKind::None) continue;
      SceneObject& entry = world().Instantiate(*functionTemplate, generalPivot.get());
      entry.SetActive(true);
      if (auto* button = entry.GetComponent<ActionsFunction>()) button->Initialize(*method, *component, dark);
      // Index 1 leaves the heading at 0 and pushes earlier buttons down: methods found as A, B, C
      // end up listed as C, B, A.
      entry.transform().SetSiblingIndex(1);
      instantedPanels.emplace_back(entry);
      dark = !dark;
    }
    for (const engine::FieldInfo* field : type.AllFields()) {
      if (!(field->markers & engine::kConsoleField)) continue;
      SceneObject& entry = world().Instantiate(*fieldTemplate, generalPivot.get());
      entry.SetActive(true);
      if (auto* editor = entry.GetComponent<ActionsVariable>()) editor->Initialize(*field, *component, dark);
      entry.transform().SetAsLastSibling();
      instantedPanels.emplace_back(entry);
      dark = !dark;
    }
  }
}

}  // namespace Velmo

REFLECT_TYPE_NAMED(Velmo::Actions, "Actions", engine::Behaviour) {
  using M = Velmo::Actions;
  t.field("fieldTemplate", &M::fieldTemplate);
  t.field("functionTemplate", &M::functionTemplate);
  t.field("generalPivot", &M::generalPivot);
  t.method("LoadData", &M::LoadData);
}
