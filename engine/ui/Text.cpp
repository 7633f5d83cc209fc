/*
 * Turns a label's text and font settings into styled runs, and into the preferred size that layout
 * asks for. Both preferred sizes go through Measure, which uses the installed measurer or, without
 * one, Estimate, which wraps the output of runs() glyph by glyph. AddLayoutInputs hashes what the
 * size depends on, including a generation number that SetMeasurer raises, so a new measurer
 * changes the key of an otherwise unchanged text.
 */
#include "engine/ui/Text.h"

#include <limits>

#include "engine/core/ResetList.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// The numbers follow the order of the enumerators in Text.h; keep the two in step.
REFLECT_ENUM(TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
             {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8});
REFLECT_ENUM(FontStyle, {"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3});
REFLECT_ENUM(HorizontalWrapMode, {"Wrap", 0}, {"Overflow", 1});
REFLECT_ENUM(VerticalWrapMode, {"Truncate", 0}, {"Overflow", 1});

REFLECT_TYPE(Text, Graphic) {
  t.field("text", &Text::text);
  t.field("font", &Text::font);
  t.field("fontSize", &Text::fontSize);
  t.field("fontStyle", &Text::fontStyle);
  t.field("alignment", &Text::alignment);
  t.field("supportRichText", &Text::supportRichText);
  t.field("lineSpacing", &Text::lineSpacing);
  t.field("horizontalOverflow", &Text::horizontalOverflow);
  t.field("verticalOverflow", &Text::verticalOverflow);
  t.field("resizeTextForBestFit", &Text::resizeTextForBestFit);
  t.field("resizeTextMinSize", &Text::resizeTextMinSize);
  t.field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

namespace {
Text::Measurer& InstalledMeasurer() {
  static Text::Measurer m;
  return m;
}

// Bytes that start a UTF-8 code point.
bool StartsCodePoint(unsigned char c) { return (c & 0xC0) != 0x80; }
}  // namespace

ENGINE_STATIC_RESET(TextMeasurer) { InstalledMeasurer() = nullptr; }

std::vector<TextRun> Text::runs() const {
  TextStyle base;
  base.color = color;
  base.size = fontSize;
  base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  if (supportRichText) return ParseRichText(text, base);
  // Empty plain text gives no runs rather than one empty run.
  if (text.empty()) return {};
  return {TextRun{text, base.color, base.size, base.bold, base.italic}};
}

std::string Text::plainText() const { return supportRichText ? StripRichText(text) : text; }

namespace {
// Bumped whenever the measurer changes: every text's size may have changed with it.
uint64_t measurerGeneration = 0;
uint64_t MeasurerGeneration() { return measurerGeneration; }
}  // namespace

void Text::SetMeasurer(Measurer measurer) {
  InstalledMeasurer() = std::move(measurer);
  ++measurerGeneration;
}

Vector2 Text::Measure(const Text& t, float maxWidth) {
  const Measurer& m = InstalledMeasurer();
  // An empty std::function tests false; calling it would throw std::bad_function_call.
  return m ? m(t, maxWidth) : Estimate(t, maxWidth);
}

Vector2 Text::Estimate(const Text& t, float maxWidth) {
  struct Glyph {
    float width;
    int size;
    bool space;
  };
  // Starts with one line so that lines.back() is valid, and an empty text still measures one line
  // high: 14 * 1.15 = 16.1 at the default settings.
  std::vector<std::vector<Glyph>> lines(1);
  auto lineWidth = [](const std::vector<Glyph>& line) {
    float w = 0;
    for (const Glyph& g : line) w += g.width;
    return w;
  };
  for (const TextRun& run : t.runs()) {
    const float w = run.size * (run.bold ? 0.55f : 0.5f);
    for (unsigned char c : run.text) {
      // Continuation bytes are skipped, so a character of several bytes counts as one glyph.
      if (!StartsCodePoint(c)) continue;
      if (c == '\n') {
        lines.emplace_back();
        continue;
      }
      auto& line = lines.back();
      line.push_back({w, run.size, c == ' '});
      // A line keeps at least one glyph however narrow maxWidth is, so every cut leaves something
      // behind.
      if (lineWidth(line) <= maxWidth || line.size() < 2) continue;
      // Break after the last space, or inside a word too long for a line of its own.
      size_t cut = line.size() - 1;
      // Searches backwards from the glyph before the new one. "ab cd" at size 10 has glyphs 5
      // wide; with maxWidth 20 the "d" makes 25, the cut falls at index 3, and "cd" moves down
      // while "ab" loses its trailing space.
      for (size_t i = line.size() - 1; i-- > 0;)
        if (line[i].space) {
          cut = i + 1;
          break;
        }
      std::vector<Glyph> rest(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
      line.resize(cut);
      while (!line.empty() && line.back().space) line.pop_back();
      // May reallocate lines, so the reference `line` must not be used after this.
      lines.push_back(std::move(rest));
    }
  }
  Vector2 size(0.0f);
  for (const auto& line : lines) {
    int tallest = 0;
    for (const Glyph& g : line) tallest = std::max(tallest, g.size);
    size.x = std::max(size.x, lineWidth(line));
    // A line without glyphs, as between two line breaks, takes the label's own font size.
    size.y += (tallest > 0 ? tallest : t.fontSize) * 1.15f * t.lineSpacing;
  }
  return size;
}

// Color and alignment are left out, so changing only those leaves the key as it was.
bool Text::AddLayoutInputs(LayoutKey& key) const {
  key.Add(text);
  key.Add(font);
  key.Add(fontSize);
  key.Add(fontStyle);
  key.Add(supportRichText);
  key.Add(lineSpacing);
  key.Add(horizontalOverflow);
  key.Add(verticalOverflow);
  key.Add(resizeTextForBestFit);
  key.Add(resizeTextMinSize);
  key.Add(resizeTextMaxSize);
  key.Add(MeasurerGeneration());
  return true;
}

float Text::GetPreferredWidth() const { return Measure(*this, std::numeric_limits<float>::infinity()).x; }

float Text::GetPreferredHeight() const {
  float maxWidth = std::numeric_limits<float>::infinity();
  // Wrapped height depends on the rectangle's current width, so the width has to be set before the
  // height is asked for.
  if (horizontalOverflow == HorizontalWrapMode::Wrap)
    if (const RectTransform* rt = rectTransform()) maxWidth = rt->rect().width;
  return Measure(*this, maxWidth).y;
}

}  // namespace engine
