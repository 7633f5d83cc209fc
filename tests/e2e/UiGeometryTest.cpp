// How the window lays out texts and cuts filled images, checked without a display.
#include <gtest/gtest.h>

#include <cmath>

#include "app/TextLayout.h"
#include "app/UiShapes.h"

namespace {

using engine::Image;
using engine::SpriteShape;
using engine::TextAnchor;
using engine::Vector2;

// Every character is half its font size wide, as in the engine's own estimate.
app::TextMetrics HalfSizeMetrics() {
  app::TextMetrics m;
  // The run is ignored, so bold or coloured text measures the same as plain text.
  m.width = [](const engine::TextRun&, std::string_view text, float size) {
    return 0.5f * size * static_cast<float>(text.size());
  };
  // Both factors scale with the font size: at size 10 a line is 10 units high and its baseline
  // lies 8 below its top.
  m.lineHeight = 1.0f;
  m.ascent = 0.8f;
  return m;
}

// The size applies to text outside any size tag; a tag in the markup overrides it for its own run.
std::vector<engine::TextRun> Runs(const std::string& markup, int size = 10) {
  engine::TextStyle base;
  base.size = size;
  return engine::ParseRichText(markup, base);
}

// Rebuilds lines from the pieces by starting a new one whenever y changes by more than half a
// unit. Blank lines leave no piece and so do not appear, and pieces of different sizes on one line
// would be split, since their tops differ.
std::vector<std::string> LineTexts(const app::TextLayout& layout) {
  std::vector<std::string> lines;
  float lastY = -1e9f;
  for (const app::TextPiece& p : layout.pieces) {
    if (lines.empty() || std::abs(p.y - lastY) > 0.5f) lines.emplace_back();
    lines.back() += p.text;
    lastY = p.y;
  }
  return lines;
}

TEST(TextLayout, WrapsWordsGreedilyAndBreaksOnlyWordsLongerThanALine) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  // At size 10 a character is 5 wide. "aa bb" is 25 and just fits, so a line may fill the width
  // exactly; "x Hello" would be 35, over 30, so the whole of "Hello" moves down although its
  // letters come from two runs.
  const Case cases[] = {
      {"aa bb cc", 25.0f, {"aa bb", "cc"}},          // the space counts on the line it sits in
      {"aa bb cc", 0.0f, {"aa bb cc"}},              // no limit: one line
      {"abcdefgh", 20.0f, {"abcd", "efgh"}},         // a word wider than the box is broken
      {"one\n\ntwo", 100.0f, {"one", "two"}},        // a blank line still takes its height
      {"x <b>He</b>llo", 30.0f, {"x", "Hello"}},     // a word spanning runs moves as one
  };
  for (const Case& c : cases) {
    app::TextBox box;
    box.width = c.width;
    const app::TextLayout layout = app::LayoutText(Runs(c.text), box, HalfSizeMetrics());
    EXPECT_EQ(LineTexts(layout), c.lines) << c.text;
  }
  app::TextBox box;
  box.width = 100.0f;
  // The blank line can only be checked through lineCount, because LineTexts cannot see it.
  EXPECT_EQ(app::LayoutText(Runs("one\n\ntwo"), box, HalfSizeMetrics()).lineCount, 3);
}

TEST(TextLayout, AlignsInTheBoxAndSharesOneBaselineAcrossSizes) {
  app::TextBox box;
  box.width = 100.0f;
  box.height = 100.0f;
  box.alignment = TextAnchor::MiddleCenter;
  const app::TextLayout centred = app::LayoutText(Runs("aa"), box, HalfSizeMetrics());
  ASSERT_EQ(centred.pieces.size(), 1u);
  // The text is 10 by 10 in a box of 100, so its top left corner is at (100 - 10) / 2 = 45 both
  // ways.
  EXPECT_FLOAT_EQ(centred.pieces[0].x, 45.0f);
  EXPECT_FLOAT_EQ(centred.pieces[0].y, 45.0f);

  box.alignment = TextAnchor::LowerRight;
  const app::TextLayout corner = app::LayoutText(Runs("aa"), box, HalfSizeMetrics());
  // Positions name the piece's top left corner with y growing downwards, so the lower right corner
  // gives 100 - 10 = 90.
  EXPECT_FLOAT_EQ(corner.pieces[0].x, 90.0f);
  EXPECT_FLOAT_EQ(corner.pieces[0].y, 90.0f);

  box.alignment = TextAnchor::UpperLeft;
  const app::TextLayout mixed = app::LayoutText(Runs("a<size=20>b</size>"), box, HalfSizeMetrics());
  ASSERT_EQ(mixed.pieces.size(), 2u);
  // Both sit on the big letter's baseline: the small one starts lower by the difference.
  EXPECT_FLOAT_EQ(mixed.pieces[0].y + 10.0f * 0.8f, mixed.pieces[1].y + 20.0f * 0.8f);
  // The small letter before it is 0.5 * 10 = 5 wide.
  EXPECT_FLOAT_EQ(mixed.pieces[1].x, 5.0f);
  EXPECT_EQ(mixed.pieces[1].size, 20.0f);
}

TEST(TextLayout, TruncatesLinesPastTheBottomButAlwaysShowsTheFirst) {
  app::TextBox box;
  box.width = 100.0f;
  box.height = 15.0f;  // one and a half lines
  // The second line would end at 20, past 15, so it is dropped whole rather than cut.
  EXPECT_EQ(LineTexts(app::LayoutText(Runs("a\nb\nc"), box, HalfSizeMetrics())), std::vector<std::string>{"a"});
  box.height = 2.0f;
  EXPECT_EQ(LineTexts(app::LayoutText(Runs("a\nb"), box, HalfSizeMetrics())), std::vector<std::string>{"a"});
  // With truncation off, lines run past the bottom of the box.
  box.truncate = false;
  EXPECT_EQ(LineTexts(app::LayoutText(Runs("a\nb"), box, HalfSizeMetrics())).size(), 2u);
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
  app::TextBox box;
  box.width = 40.0f;
  box.height = 100.0f;
  // Without this, a larger size could fit by breaking the word over several lines, and width would
  // no longer decide the result.
  box.wrap = false;
  // Four letters are 2 sizes wide: 40 units allow size 20.
  const app::TextLayout fit = app::LayoutTextBestFit(Runs("aaaa", 14), box, HalfSizeMetrics(), 14, 5, 40);
  ASSERT_EQ(fit.pieces.size(), 1u);
  EXPECT_EQ(fit.pieces[0].size, 20.0f);
  // Nothing fits: the smallest size is used.
  box.width = 1.0f;
  // Even size 5 needs 10 units of width, so the lower limit is returned although it overflows.
  EXPECT_EQ(app::LayoutTextBestFit(Runs("aaaa", 14), box, HalfSizeMetrics(), 14, 5, 40).pieces[0].size, 5.0f);
}

// Tests the point against each triple of vertices: it is inside when the three edge cross products
// do not have mixed signs. This accepts either winding and counts points on an edge as covered, so
// sample points should keep clear of borders. An empty list gives false.
bool Covers(const std::vector<Vector2>& tris, const Vector2& p) {
  auto cross = [](Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const float d1 = cross(tris[i], tris[i + 1], p), d2 = cross(tris[i + 1], tris[i + 2], p),
                d3 = cross(tris[i + 2], tris[i], p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

TEST(UiShapes, FilledImagesShowTheirShareFromTheirOrigin) {
  using M = Image::FillMethod;
  struct Case {
    const char* name;
    M method;
    int origin;
    bool clockwise;
    float amount;
    float area;
    Vector2 shown, hidden;
  };
  // Areas and sample points are in a unit square with y upwards. A clockwise sweep from the bottom
  // goes left first, so a quarter of it fills the lower left. The 90 degree fill turns about the
  // corner from the left edge, so half of it is the triangle above the diagonal.
  const Case cases[] = {
      {"bar from the left", M::Horizontal, 0, true, 0.3f, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
      {"bar from the right", M::Horizontal, 1, true, 0.3f, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
      {"bar from the bottom", M::Vertical, 0, true, 0.5f, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
      {"bar from the top", M::Vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.9f}, {0.5f, 0.5f}},
      {"clock from the bottom", M::Radial360, 0, true, 0.25f, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},
      {"anticlock from the bottom", M::Radial360, 0, false, 0.25f, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
      {"clock from the top", M::Radial360, 2, true, 0.5f, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
      {"quarter from the lower left", M::Radial90, 0, true, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
      {"half from the bottom edge", M::Radial180, 0, true, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
  };
  for (const Case& c : cases) {
    app::ImageFill fill{true, c.method, c.origin, c.clockwise, c.amount};
    // The size of 100 by 100 does not scale the result: a full square still has area 1.
    const auto tris = app::ImageTriangles(SpriteShape::Square, {100, 100}, fill);
    EXPECT_NEAR(app::TrianglesArea(tris), c.area, 1e-3f) << c.name;
    EXPECT_TRUE(Covers(tris, c.shown)) << c.name;
    EXPECT_FALSE(Covers(tris, c.hidden)) << c.name;
  }
}

TEST(UiShapes, EmptyOrBrokenFillsDrawNothingAndUnfilledShapesDrawWhole) {
  app::ImageFill fill{true, Image::FillMethod::Radial360, 0, true, 0.0f};
  EXPECT_TRUE(app::ImageTriangles(SpriteShape::Square, {10, 10}, fill).empty());
  // NaN fails every ordered comparison, so a plain test for amounts at or below zero would let it
  // through.
  fill.amount = std::nanf("");
  EXPECT_TRUE(app::ImageTriangles(SpriteShape::Circle, {10, 10}, fill).empty());
  const app::ImageFill none;
  EXPECT_NEAR(app::TrianglesArea(app::ImageTriangles(SpriteShape::Square, {10, 10}, none)), 1.0f, 1e-5f);
  // The circle has diameter 1, hence an area of pi / 4, about 0.785; the tolerance leaves room for
  // building it from flat triangles.
  EXPECT_NEAR(app::TrianglesArea(app::ImageTriangles(SpriteShape::Circle, {10, 10}, none)), 3.14159f / 4.0f, 0.01f);
  EXPECT_NEAR(app::TrianglesArea(app::ImageTriangles(SpriteShape::Diamond, {10, 10}, none)), 0.5f, 1e-5f);
  // A radial fill of a circle keeps to the circle.
  fill = {true, Image::FillMethod::Radial360, 0, true, 0.5f};
  // Half the circle is about 0.393, whereas half the surrounding square would be 0.5 and fail.
  EXPECT_NEAR(app::TrianglesArea(app::ImageTriangles(SpriteShape::Circle, {10, 10}, fill)), 3.14159f / 8.0f, 0.01f);
}

}  // namespace
