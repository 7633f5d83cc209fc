#pragma once
// One button of the actions window: a marked method of a live component, called on a tap.
#include "prelude.h"

namespace engine {
class Text;
struct MethodInfo;
}  // namespace engine

class ActionsFunction : public Behaviour {
 public:
  Ref<engine::Text> text;
  Color darkColor{0.16f, 0.16f, 0.16f, 1.0f};

  void Initialize(const engine::MethodInfo& method, Component& component, bool isDark);
  // Calls the method on its component (nothing once the component is gone).
  void ExecuteCommand();

  const engine::MethodInfo* method() const { return methodInfo; }

 private:
  const engine::MethodInfo* methodInfo = nullptr;
  Ref<Component> parentObj;
};
