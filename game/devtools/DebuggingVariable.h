#pragma once
// One line of the variables window: a watched field's name and its value, rewritten whenever
// the value changes.
#include <nlohmann/json.hpp>

#include "prelude.h"

namespace engine {
class Text;
struct FieldInfo;
}  // namespace engine

namespace Velmo {

class DebuggingVariable : public Behaviour {
 public:
  Ref<engine::Text> text;

  void Initialize(const engine::FieldInfo& field, Component& component);
  int type() const { return type_; }

  void Update() override;

 private:
  const engine::FieldInfo* fieldInfo = nullptr;
  Ref<Component> parentObj;
  int type_ = -1;
  nlohmann::json shown_;  // the last value shown
};

}  // namespace Velmo
