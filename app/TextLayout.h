#pragma once
// Lays styled text runs out in a box: words wrapped greedily (a word too long for a line is
// broken between characters), lines aligned by the text's anchor, runs of different sizes
// sharing a baseline, lines that do not fit dropped when the text truncates, and the largest
// size that fits picked for best-fit texts. Units are the box's (canvas units); the painter
// scales the result to pixels. Glyph widths come from the caller, so layout and painting agree
// on one font.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace app {

struct TextMetrics {
  // Advance width of `text` drawn in the run's face at `size`.
  std::function<float(const engine::TextRun& style, std::string_view text, float size)> width;
  float lineHeight = 1.15f;  // line pitch in font sizes, before the text's line spacing
  float ascent = 0.8f;       // top of the line to the baseline, in font sizes
};

struct TextBox {
  float width = 0.0f;   // no limit when not above 0
  float height = 0.0f;  // no limit when not above 0
  engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
  bool wrap = true;
  bool truncate = true;
  float lineSpacing = 1.0f;
};

struct TextPiece {
  std::string text;
  float x = 0.0f;  // left edge, from the box's left
  float y = 0.0f;  // top of the glyphs at this size, from the box's top, downwards
  float size = 14.0f;
  engine::Color color;
  bool bold = false;
  bool italic = false;
};

struct TextLayout {
  std::vector<TextPiece> pieces;
  engine::Vector2 size{0.0f, 0.0f};  // of every laid-out line, before truncation
  int lineCount = 0;
  bool fits = true;                  // nothing was cut off or reached past the box
};

TextLayout LayoutText(const std::vector<engine::TextRun>& runs, const TextBox& box, const TextMetrics& metrics);

// The layout of a best-fit text: every run scaled by the same factor, for the largest whole
// size between minSize and maxSize (of the base size) at which the text fits the box.
TextLayout LayoutTextBestFit(const std::vector<engine::TextRun>& runs, const TextBox& box, const TextMetrics& metrics,
                             int baseSize, int minSize, int maxSize);

// The box and the fitting a Text component asks for, with the box `size` it is drawn in.
TextLayout LayoutTextComponent(const engine::Text& text, const engine::Vector2& size, const TextMetrics& metrics);

}  // namespace app
