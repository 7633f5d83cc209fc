/*
 * Binds one reflected field to a text input or a switch, whichever suits the kind reported by
 * Velmo::EditKind, and writes edits back with Velmo::WriteField. Initialize fills the widget and
 * subscribes to its event; the handlers then use type_ to decide how to convert the input. Kind 0
 * is edited as an integer, 1 as a decimal number, 2 as plain text and 3 as a switch.
 */
#include "devtools/ActionsVariable.h"

#include "devtools/BooleanUI.h"
#include "devtools/ValueText.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

void ActionsVariable::Initialize(const engine::FieldInfo& field, Component& component, bool isDark) {
  fieldInfo = &field;
  parentObj = component;
  if (text) text->text = field.name;
  if (isDark)
    if (auto* image = GetComponent<engine::Image>()) image->color = darkColor;

  const int kind = Velmo::EditKind(field);
  // A negative kind has no editor: the entry shows its name and shading, and type_ stays at -1 on
  // a fresh entry, so the handlers write nothing.
  if (kind < 0) return;
  const nlohmann::json value = Velmo::ReadField(field, component);
  if (kind == 3) {
    if (inputField) inputField->sceneObject().SetActive(false);
    if (booleanUI) {
      booleanUI->sceneObject().SetActive(true);
      // A value that is not a boolean shows as off.
      booleanUI->Init(value.is_boolean() && value.get<bool>());
      // The handle is 0 until subscribed, so a second Initialize doesn't add the listener twice.
      if (!switchHandle_) switchHandle_ = booleanUI->onSwitchEvent.Add([this](BooleanUI& b) { OnBooleanChanged(b); });
    }
  } else if (inputField) {
    if (booleanUI) booleanUI->sceneObject().SetActive(false);
    inputField->contentType = kind == 0   ? engine::InputField::ContentType::IntegerNumber
                              : kind == 1 ? engine::InputField::ContentType::DecimalNumber
                                          : engine::InputField::ContentType::Standard;
    // Set without notifying, so merely showing the value doesn't write it back to the field.
    inputField->SetTextWithoutNotify(Velmo::ValueText(value));
    if (!textHandle_) textHandle_ = inputField->onValueChangedEvent.Add([this](const std::string&) { OnTextChanged(); });
  }
  // Assigned last: while a fresh entry is being filled, type_ is still -1 and a change event would
  // write nothing.
  type_ = kind;
}

void ActionsVariable::OnTextChanged() {
  if (!fieldInfo || !parentObj || !inputField) return;
  const std::string& typed = inputField->text();
  if (type_ == 2) {
    Velmo::WriteField(*fieldInfo, *parentObj, typed);
  } else if (type_ == 1) {
    if (auto v = Velmo::ParseFloat(typed)) Velmo::WriteField(*fieldInfo, *parentObj, *v);
  } else if (type_ == 0) {
    if (auto v = Velmo::ParseInt(typed)) Velmo::WriteField(*fieldInfo, *parentObj, *v);
  }
}

void ActionsVariable::OnBooleanChanged(BooleanUI& _booleanUI) {
  if (fieldInfo && parentObj && type_ == 3) Velmo::WriteField(*fieldInfo, *parentObj, _booleanUI.boolState);
}

void ActionsVariable::OnDestroy() {
  // The listeners capture this object, so they must be removed before it goes. The widgets may
  // already be gone, hence the check on each reference.
  if (inputField && textHandle_) inputField->onValueChangedEvent.Remove(textHandle_);
  if (booleanUI && switchHandle_) booleanUI->onSwitchEvent.Remove(switchHandle_);
}

REFLECT_TYPE(ActionsVariable, engine::Behaviour) {
  t.field("text", &ActionsVariable::text);
  t.field("inputField", &ActionsVariable::inputField);
  t.field("booleanUI", &ActionsVariable::booleanUI);
  t.field("darkColor", &ActionsVariable::darkColor);
}
