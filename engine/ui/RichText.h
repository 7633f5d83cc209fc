#pragma once
// The markup texts use for colour and emphasis:
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=red> ... </color>
//   <size=18> ... </size>   <b> ... </b>   <i> ... </i>
// Tags nest; a closing tag ends the latest open tag of its kind; a tag left open runs to the end
// of the text. Anything that is not a well-formed tag (unknown names, bad values, a closing tag
// with nothing open) is shown as written.
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct TextRun {
  std::string text;
  Color color;
  int size = 14;
  bool bold = false;
  bool italic = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct TextStyle {
  Color color = Color::White();
  int size = 14;
  bool bold = false;
  bool italic = false;
};

// Splits marked-up text into runs of one style each, in order; neighbouring runs differ in
// style and none is empty.
std::vector<TextRun> ParseRichText(const std::string& source, const TextStyle& base);
// The text with its tags removed.
std::string StripRichText(const std::string& source);
// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, white, black, yellow, cyan,
// magenta, grey/gray, orange, purple, brown, lime, navy, teal, silver, maroon, olive, aqua,
// fuchsia, darkblue, lightblue); false when it is none of these.
bool ParseColorValue(const std::string& value, Color& out);

}  // namespace engine
