#pragma once
// A UI label. With supportRichText the markup of RichText.h colours and sizes parts of it.
// The painter draws runs(); layout asks for the preferred size, which comes from the installed
// text measurer (the window installs one that knows its fonts; without it a simple estimate).
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic, public ILayoutElement {
 public:
  std::string text;
  std::string font;  // font name for the painter; empty: the default font
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  float lineSpacing = 1.0f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  // The text as styled runs, starting from color, fontSize and fontStyle.
  std::vector<TextRun> runs() const;
  // The text without markup.
  std::string plainText() const;

  float preferredWidth() const { return GetPreferredWidth(); }
  bool AddLayoutInputs(LayoutKey& key) const override;
  float preferredHeight() const { return GetPreferredHeight(); }

  // Size of the text laid out no wider than maxWidth (infinity: one line per line break).
  using Measurer = std::function<Vector2(const Text& text, float maxWidth)>;
  static void SetMeasurer(Measurer measurer);  // empty: back to the estimate
  static Vector2 Measure(const Text& text, float maxWidth);
  // Half a font size per character, 1.15 font sizes per line, words wrapped greedily.
  static Vector2 Estimate(const Text& text, float maxWidth);

  float GetPreferredWidth() const override;
  float GetPreferredHeight() const override;
};

}  // namespace engine
