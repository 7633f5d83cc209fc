#pragma once
// One editor of the actions window: a marked field of a live component, shown with its value
// and written back as it is edited (text for numbers and words, a switch for on/off).
#include "prelude.h"

namespace engine {
class Text;
class InputField;
struct FieldInfo;
}  // namespace engine

class BooleanUI;

class ActionsVariable : public Behaviour {
 public:
  Ref<engine::Text> text;
  Ref<engine::InputField> inputField;
  Ref<BooleanUI> booleanUI;
  Color darkColor{0.16f, 0.16f, 0.16f, 1.0f};

  void Initialize(const engine::FieldInfo& field, Component& component, bool isDark);
  // Writes the typed text into the field; text that does not parse leaves it as it is.
  void OnTextChanged();
  void OnBooleanChanged(BooleanUI& booleanUI);

  int type() const { return type_; }

  void OnDestroy() override;

 private:
  const engine::FieldInfo* fieldInfo = nullptr;
  Ref<Component> parentObj;
  int type_ = -1;
  int textHandle_ = 0;
  int switchHandle_ = 0;
};
