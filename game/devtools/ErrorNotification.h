#pragma once
// The strip that slides up from the bottom edge when an error is logged while the console is
// not on screen; a tap on it opens the console.
#include <string>

#include "prelude.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class VelmoDebugger;

namespace Velmo {

class ErrorNotification : public Behaviour {
 public:
  Ref<VelmoDebugger> velmoDebugger;
  Ref<engine::RectTransform> container;
  Ref<engine::Text> text;

  void Start() override;
  void ShowError(const std::string& errorTxt);
  void ClickError();
  void HideError();
  bool raised() const { return raised_; }

 private:
  bool raised_ = false;
};

}  // namespace Velmo
