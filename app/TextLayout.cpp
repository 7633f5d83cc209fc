/*
 * Works in stages: runs are cut into measured tokens, tokens are packed into lines, and positions
 * are worked out once the line heights are known, because vertical alignment needs their sum.
 * Tokens refer to their style by run index, so the same run vector has to travel through the whole
 * pass. Best fit repeats this pass with scaled copies of the runs. Nothing is kept between calls,
 * and all widths come from the caller's metrics.
 */
#include "app/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

using engine::TextRun;

struct Token {
  size_t run = 0;
  std::string text;
  float width = 0.0f;
  // A Break carries no text and no width; it ends the line it stands on.
  enum class Kind { Word, Space, Break } kind = Kind::Word;
};

struct Line {
  std::vector<Token> tokens;
  // Largest font size on the line, which sets both its height and its baseline. It stays 0 on a
  // line that received no token and no break.
  float maxSize = 0.0f;
};

// UTF-8 continuation bytes look like 10xxxxxx. In "é" (C3 A9), C3 starts the character and A9 does
// not, so a cut before A9 is refused.
bool StartsCodePoint(unsigned char c) { return (c & 0xC0) != 0x80; }

// A word ends at the end of its run even with no blank there, so "<b>He</b>llo" gives two
// neighbouring Word tokens, which BreakLines treats as one group. Two blanks in a row give two
// Space tokens.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs, const TextMetrics& metrics) {
  std::vector<Token> tokens;
  for (size_t r = 0; r < runs.size(); ++r) {
    const std::string& s = runs[r].text;
    size_t i = 0;
    while (i < s.size()) {
      Token t;
      t.run = r;
      if (s[i] == '\n') {
        t.kind = Token::Kind::Break;
        ++i;
      } else if (s[i] == ' ' || s[i] == '\t') {
        t.kind = Token::Kind::Space;
        // A tab is measured and drawn as one plain space.
        t.text = " ";
        ++i;
      } else {
        const size_t start = i;
        while (i < s.size() && s[i] != '\n' && s[i] != ' ' && s[i] != '\t') ++i;
        t.text = s.substr(start, i - start);
      }
      if (t.kind != Token::Kind::Break) t.width = metrics.width(runs[r], t.text, static_cast<float>(runs[r].size));
      tokens.push_back(std::move(t));
    }
  }
  return tokens;
}

// Splits a word between characters into pieces no wider than `limit` (each at least one).
std::vector<Token> BreakWord(const Token& word, const TextRun& style, float limit, const TextMetrics& metrics) {
  std::vector<Token> parts;
  size_t start = 0;
  while (start < word.text.size()) {
    // The first character is accepted without measuring, so the loop advances even when the limit
    // is narrower than a single glyph.
    size_t end = start + 1;
    while (end < word.text.size() && !StartsCodePoint(static_cast<unsigned char>(word.text[end]))) ++end;
    size_t best = end;
    while (best < word.text.size()) {
      size_t next = best + 1;
      while (next < word.text.size() && !StartsCodePoint(static_cast<unsigned char>(word.text[next]))) ++next;
      // Measures the whole piece from its start instead of adding up characters. With glyphs 10
      // wide and a limit of 25, "abcde" becomes "ab", "cd", "e".
      if (metrics.width(style, std::string_view(word.text).substr(start, next - start), static_cast<float>(style.size)) >
          limit)
        break;
      best = next;
    }
    Token part = word;
    part.text = word.text.substr(start, best - start);
    part.width = metrics.width(style, part.text, static_cast<float>(style.size));
    parts.push_back(std::move(part));
    start = best;
  }
  return parts;
}

// Packing counts trailing spaces, because the next word would stand after them; the final widths
// used for alignment leave them out.
float WidthOf(const Line& line, bool withTrailingSpaces = false) {
  // Spaces at the end of a line take no room.
  size_t end = line.tokens.size();
  while (!withTrailingSpaces && end > 0 && line.tokens[end - 1].kind == Token::Kind::Space) --end;
  float w = 0.0f;
  for (size_t i = 0; i < end; ++i) w += line.tokens[i].width;
  return w;
}

bool HasWords(const Line& line) {
  return std::any_of(line.tokens.begin(), line.tokens.end(), [](const Token& t) { return t.kind == Token::Kind::Word; });
}

// Needs at least one run, and a limit of 0 turns wrapping off. With glyphs and spaces 10 wide and
// a limit of 50, "ab cd ef" puts "ab cd" (exactly 50) on the first line and "ef" on the second.
std::vector<Line> BreakLines(const std::vector<TextRun>& runs, const std::vector<Token>& tokens, float limit,
                             const TextMetrics& metrics) {
  std::vector<Line> lines(1);
  const bool wraps = limit > 0.0f;
  bool softStart = false;  // the current line began at a wrap: leading spaces vanish
  auto size = [&](const Token& t) { return static_cast<float>(runs[t.run].size); };
  auto push = [&](const Token& t) {
    lines.back().tokens.push_back(t);
    lines.back().maxSize = std::max(lines.back().maxSize, size(t));
  };
  auto wrap = [&] {
    while (!lines.back().tokens.empty() && lines.back().tokens.back().kind == Token::Kind::Space)
      lines.back().tokens.pop_back();
    lines.emplace_back();
    softStart = true;
  };
  for (size_t i = 0; i < tokens.size();) {
    const Token& t = tokens[i];
    if (t.kind == Token::Kind::Break) {
      lines.back().maxSize = std::max(lines.back().maxSize, size(t));
      lines.emplace_back();
      // Spaces after an explicit break are kept as indentation, unlike those after a wrap.
      softStart = false;
      ++i;
      continue;
    }
    if (t.kind == Token::Kind::Space) {
      if (!(softStart && lines.back().tokens.empty())) push(t);
      ++i;
      continue;
    }
    // A word may span runs ("<b>He</b>llo"): it moves to the next line as one.
    size_t end = i;
    float groupWidth = 0.0f;
    while (end < tokens.size() && tokens[end].kind == Token::Kind::Word) groupWidth += tokens[end++].width;
    // A line holding just spaces does not wrap, otherwise a word too long for the box would leave
    // a blank line before it.
    if (wraps && HasWords(lines.back()) && WidthOf(lines.back(), true) + groupWidth > limit) wrap();
    // Only a word longer than a whole line is broken inside.
    for (size_t k = i; k < end; ++k) {
      std::vector<Token> parts{tokens[k]};
      if (wraps && tokens[k].width > limit) parts = BreakWord(tokens[k], runs[tokens[k].run], limit, metrics);
      for (const Token& part : parts) {
        // Also splits a group between its runs: two joined tokens of 30 each under a limit of 50
        // need no break inside, but the second goes to the next line.
        if (wraps && HasWords(lines.back()) && WidthOf(lines.back(), true) + part.width > limit) wrap();
        push(part);
      }
    }
    i = end;
  }
  // An empty line (a blank line or an empty text) is as tall as the text around it.
  const float fallback = static_cast<float>(runs.front().size);
  for (Line& l : lines)
    if (l.maxSize <= 0.0f) l.maxSize = fallback;
  return lines;
}

// Share of the free width placed left of a line; the left anchors take the default.
float HorizontalFactor(engine::TextAnchor a) {
  switch (a) {
    case engine::TextAnchor::UpperCenter:
    case engine::TextAnchor::MiddleCenter:
    case engine::TextAnchor::LowerCenter:
      return 0.5f;
    case engine::TextAnchor::UpperRight:
    case engine::TextAnchor::MiddleRight:
    case engine::TextAnchor::LowerRight:
      return 1.0f;
    default:
      return 0.0f;
  }
}

float VerticalFactor(engine::TextAnchor a) {
  switch (a) {
    case engine::TextAnchor::MiddleLeft:
    case engine::TextAnchor::MiddleCenter:
    case engine::TextAnchor::MiddleRight:
      return 0.5f;
    case engine::TextAnchor::LowerLeft:
    case engine::TextAnchor::LowerCenter:
    case engine::TextAnchor::LowerRight:
      return 1.0f;
    default:
      return 0.0f;
  }
}

// Sizes round to whole numbers and stay at least 1: a factor of 0.5 turns 20 and 30 into 10 and
// 15.
std::vector<TextRun> Scaled(const std::vector<TextRun>& runs, float factor) {
  std::vector<TextRun> out = runs;
  for (TextRun& r : out) r.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(r.size) * factor)));
  return out;
}

}  // namespace

// With no runs, no width function or no characters, the result is the default layout: no pieces,
// zero lines, fits true.
TextLayout LayoutText(const std::vector<TextRun>& runs, const TextBox& box, const TextMetrics& metrics) {
  TextLayout out;
  if (runs.empty() || !metrics.width) return out;
  const std::vector<Token> tokens = Tokenize(runs, metrics);
  if (tokens.empty()) return out;
  const float limit = box.wrap && box.width > 0.0f && std::isfinite(box.width) ? box.width : 0.0f;
  const std::vector<Line> lines = BreakLines(runs, tokens, limit, metrics);

  const float spacing = std::max(0.0f, box.lineSpacing);
  std::vector<float> heights, widths;
  float total = 0.0f, widest = 0.0f;
  for (const Line& l : lines) {
    heights.push_back(l.maxSize * metrics.lineHeight * spacing);
    widths.push_back(WidthOf(l));
    total += heights.back();
    widest = std::max(widest, widths.back());
  }
  out.size = {widest, total};
  out.lineCount = static_cast<int>(lines.size());
  const bool boundedWidth = box.width > 0.0f && std::isfinite(box.width);
  const bool boundedHeight = box.height > 0.0f && std::isfinite(box.height);
  // The small slack absorbs float rounding, so text put in a box of its own measured size still
  // fits.
  out.fits = (!boundedWidth || widest <= box.width + 0.01f) && (!boundedHeight || total <= box.height + 0.01f);

  // Lines that would reach past the bottom are dropped; the first line always shows, so a box
  // sized a little tight for this font still says something.
  size_t shown = lines.size();
  if (box.truncate && boundedHeight) {
    float bottom = 0.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
      bottom += heights[i];
      if (i > 0 && bottom > box.height + 0.25f * heights[i]) {
        shown = i;
        break;
      }
    }
  }
  float shownHeight = 0.0f;
  for (size_t i = 0; i < shown; ++i) shownHeight += heights[i];
  const float areaWidth = boundedWidth ? box.width : widest;
  const float areaHeight = boundedHeight ? box.height : shownHeight;
  // Negative when the shown lines are taller than the box and the anchor is middle or lower, so
  // the text then starts above the box.
  float top = (areaHeight - shownHeight) * VerticalFactor(box.alignment);
  for (size_t i = 0; i < shown; ++i) {
    const Line& line = lines[i];
    float x = (areaWidth - widths[i]) * HorizontalFactor(box.alignment);
    // The largest size on the line sets the baseline. With ascent 0.8 and sizes 20 and 10, the
    // baseline lies 16 below the top, and the smaller piece starts at 8.
    const float baseline = top + line.maxSize * metrics.ascent;
    size_t open = out.pieces.size();  // the piece of this line that the next token may extend
    for (const Token& t : line.tokens) {
      const TextRun& style = runs[t.run];
      const float size = static_cast<float>(style.size);
      // Neighbouring tokens that look alike join into one piece, even when they come from
      // different runs.
      const bool extends = open < out.pieces.size() && out.pieces[open].size == size &&
                           out.pieces[open].color == style.color && out.pieces[open].bold == style.bold &&
                           out.pieces[open].italic == style.italic;
      if (extends) {
        out.pieces[open].text += t.text;
      } else {
        open = out.pieces.size();
        out.pieces.push_back({t.text, x, baseline - size * metrics.ascent, size, style.color, style.bold, style.italic});
      }
      x += t.width;
    }
    top += heights[i];
  }
  // Spaces closing a line are not drawn.
  for (TextPiece& p : out.pieces)
    while (!p.text.empty() && p.text.back() == ' ') p.text.pop_back();
  // Positions were fixed before the trimming, so a piece made of spaces can go without moving what
  // follows it.
  out.pieces.erase(std::remove_if(out.pieces.begin(), out.pieces.end(), [](const TextPiece& p) { return p.text.empty(); }),
                   out.pieces.end());
  return out;
}

// A binary search: with sizes 10 to 40 it tries 25, then 33 if that fits or 17 if not. When no
// size fits, minSize is used.
TextLayout LayoutTextBestFit(const std::vector<TextRun>& runs, const TextBox& box, const TextMetrics& metrics,
                             int baseSize, int minSize, int maxSize) {
  baseSize = std::max(1, baseSize);
  minSize = std::max(1, minSize);
  maxSize = std::max(minSize, maxSize);
  TextBox trial = box;
  // The trials look at fits, which counts all lines anyway; the caller's truncation applies to the
  // final layout.
  trial.truncate = false;
  auto at = [&](int size, const TextBox& b) {
    return LayoutText(Scaled(runs, static_cast<float>(size) / static_cast<float>(baseSize)), b, metrics);
  };
  // Fitting only gets harder as the size grows: search for the largest size that fits.
  int lo = minSize, hi = maxSize, best = minSize;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    if (at(mid, trial).fits) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return at(best, box);
}

TextLayout LayoutTextComponent(const engine::Text& text, const engine::Vector2& size, const TextMetrics& metrics) {
  TextBox box;
  box.width = size.x;
  box.height = size.y;
  box.alignment = text.alignment;
  box.wrap = text.horizontalOverflow == engine::HorizontalWrapMode::Wrap;
  box.truncate = text.verticalOverflow == engine::VerticalWrapMode::Truncate;
  box.lineSpacing = text.lineSpacing;
  const std::vector<TextRun> runs = text.runs();
  if (text.resizeTextForBestFit)
    return LayoutTextBestFit(runs, box, metrics, text.fontSize, text.resizeTextMinSize, text.resizeTextMaxSize);
  return LayoutText(runs, box, metrics);
}

}  // namespace app
