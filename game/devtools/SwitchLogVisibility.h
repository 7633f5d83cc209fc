#pragma once
// A console filter toggle: each tap flips whether rows of one kind group are shown
// (0 = logs, 1 = warnings, 2 = errors) and dims the toggle while its rows are hidden.
#include "prelude.h"

namespace engine {
class CanvasGroup;
}

namespace Velmo {

class Console;

class SwitchLogVisibility : public Behaviour {
 public:
  Ref<Console> console;

  void Switch(int index);
  bool active() const { return active_; }

 private:
  Ref<engine::CanvasGroup> canvasGroup;
  bool active_ = true;
  // Kept from the original toggle's look; nothing reads them.
  Color disableColor{0.2f, 0.2f, 0.2f, 1.0f};
  Color activeColor{0.27f, 0.27f, 0.27f, 1.0f};
};

}  // namespace Velmo
