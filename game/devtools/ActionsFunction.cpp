/*
 * Remembers a reflected method together with its component, and invokes the pair when
 * ExecuteCommand runs.
 */
#include "devtools/ActionsFunction.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void ActionsFunction::Initialize(const engine::MethodInfo& method, Component& component, bool isDark) {
  methodInfo = &method;
  parentObj = component;
  if (text) text->text = method.name;
  // Only dark entries are recoloured; the others keep the template's own colour.
  if (isDark)
    if (auto* image = GetComponent<engine::Image>()) image->color = darkColor;
}

void ActionsFunction::ExecuteCommand() {
  if (!methodInfo || !methodInfo->invoke || !parentObj) return;
  // The empty value stands for no argument, which fits because Actions creates buttons only for
  // methods without one.
  methodInfo->invoke(engine::DataOf(parentObj.get()), engine::Value{});
}

REFLECT_TYPE(ActionsFunction, engine::Behaviour) {
  t.field("text", &ActionsFunction::text);
  t.field("darkColor", &ActionsFunction::darkColor);
  t.method("ExecuteCommand", &ActionsFunction::ExecuteCommand);
}
