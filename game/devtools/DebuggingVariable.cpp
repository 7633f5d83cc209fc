/*
 * Shows one component field as "name: value" and keeps it current by polling: Initialize writes
 * the first label, and Update reads the field again and touches the text only when the value
 * differs.
 */
#include "devtools/DebuggingVariable.h"

#include "devtools/ValueText.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

namespace Velmo {

void DebuggingVariable::Initialize(const engine::FieldInfo& field, Component& component) {
  fieldInfo = &field;
  parentObj = component;
  type_ = EditKind(field);
  std::string label = field.name + ": ";
  // Fields of any other kind keep the bare "name: " label, and Update skips them.
  if (type_ >= 0) {
    shown_ = ReadField(field, component);
    label += ValueText(shown_);
  }
  if (text) text->text = label;
}

void DebuggingVariable::Update() {
  // Once the component is gone the last value stays on screen.
  if (type_ < 0 || !fieldInfo || !parentObj) return;
  nlohmann::json value = ReadField(*fieldInfo, *parentObj);
  if (value == shown_) return;
  shown_ = std::move(value);
  if (text) text->text = fieldInfo->name + ": " + ValueText(shown_);
}

}  // namespace Velmo

REFLECT_TYPE_NAMED(Velmo::DebuggingVariable, "DebuggingVariable", engine::Behaviour) {
  t.field("text", &Velmo::DebuggingVariable::text);
}
