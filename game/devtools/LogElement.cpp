/*
 * Fills one console row from a log entry and hands its stored stack trace to the owning console
 * when asked.
 */
#include "devtools/LogElement.h"

#include "devtools/Console.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Velmo {

void LogElement::InitializeLog(const std::string& log, bool applyBackground, const std::string& stacktrace,
                               engine::LogType type) {
  trace_ = stacktrace;
  logType = type;
  if (text) text->text = log;
  // Only the darker shade is ever set; other rows keep the colour of the template.
  if (applyBackground && background) background->color = Color(0.13f, 0.13f, 0.13f, 1.0f);
  if (image) {
    // The last case takes errors, asserts and exceptions alike.
    image->sprite = type == engine::LogType::Log       ? logSrite
                    : type == engine::LogType::Warning ? warningSprite
                                                       : errorSprite;
  }
  // Found by walking up the parents, so the row must already sit under the console. ShowTrace
  // looks again if this found nothing.
  console = GetComponentInParent<Console>();
}

void LogElement::ShowTrace() {
  if (!console) console = GetComponentInParent<Console>();
  if (console) console->ShowTrace(trace_);
}

}  // namespace Velmo

REFLECT_TYPE_NAMED(Velmo::LogElement, "LogElement", engine::Behaviour) {
  using M = Velmo::LogElement;
  t.field("text", &M::text);
  t.field("image", &M::image);
  t.field("background", &M::background);
  t.field("logSrite", &M::logSrite);
  t.field("warningSprite", &M::warningSprite);
  t.field("errorSprite", &M::errorSprite);
  t.method("ShowTrace", &M::ShowTrace);
}
