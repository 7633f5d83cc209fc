#pragma once
// The stack-trace view: a dimmed background and a panel that scales in with the full trace of
// the tapped console row.
#include <string>

#include "prelude.h"

namespace engine {
class Text;
class ScrollRect;
class CanvasGroup;
}  // namespace engine

namespace Velmo {

class TraceLog : public Behaviour {
 public:
  static constexpr const char* kNoTrace =
      "Can't reach stack trace, please enable development build under Build Settings. (File > Build Settings)";

  Ref<engine::Text> text;
  Ref<engine::ScrollRect> scrollRect;
  Ref<Transform> main;
  Ref<engine::CanvasGroup> background;

  void ShowTraceLog(const std::string& trace);
  void HideTraceLog();
};

}  // namespace Velmo
