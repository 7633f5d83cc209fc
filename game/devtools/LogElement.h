#pragma once
// One row of the console: the line, an icon for its kind and, on every second row, a darker
// background. A tap opens the row's stack trace.
#include <string>

#include "prelude.h"

namespace engine {
class Text;
class Image;
class Sprite;
class LayoutGroup;
}  // namespace engine

namespace Velmo {

class Console;

class LogElement : public Behaviour {
 public:
  Ref<engine::Text> text;
  Ref<engine::Image> image;
  Ref<engine::Image> background;
  engine::Sprite* logSrite = nullptr;
  engine::Sprite* warningSprite = nullptr;
  engine::Sprite* errorSprite = nullptr;
  engine::LogType logType = engine::LogType::Log;

  void InitializeLog(const std::string& log, bool applyBackground, const std::string& stacktrace,
                     engine::LogType type);
  void ShowTrace();

  const std::string& trace() const { return trace_; }

 private:
  Ref<Console> console;
  std::string trace_;
};

}  // namespace Velmo
