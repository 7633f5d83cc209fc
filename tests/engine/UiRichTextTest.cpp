// The colour and size markup of UI texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

const Color kWhite = Color::White();
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};

// Builds an expected run. The defaults equal those of a default TextStyle, so a case spells out
// only what its tags change.
TextRun R(std::string text, Color color = kWhite, int size = 14, bool bold = false) {
  TextRun r;
  r.text = std::move(text);
  r.color = color;
  r.size = size;
  r.bold = bold;
  return r;
}

TEST(UiRichTextTest, TagsSplitTextIntoStyledRuns) {
  struct Case {
    const char* source;
    std::vector<TextRun> runs;
  };
  // A closing tag brings back the style that was in force before its opening tag, which the nested
  // colours show. A tag left open holds to the end of the text, and runs without any text are
  // dropped. Eight hex digits carry alpha last, so 80 is 128 / 255.
  const Case cases[] = {
      {"plain", {R("plain")}},
      {"", {}},
      {"a<color=#FF0000>b</color>c", {R("a"), R("b", kRed), R("c")}},
      {"<color=red>named</color>", {R("named", kRed)}},
      {"<color=\"#0000ff\">quoted</color>", {R("quoted", kBlue)}},
      {"<color=#FF000080>half</color>", {R("half", Color(1, 0, 0, 128 / 255.0f))}},
      {"<size=20>x<color=red>y</color>z</size>", {R("x", kWhite, 20), R("y", kRed, 20), R("z", kWhite, 20)}},
      {"<color=red>out<color=#0000FF>in</color>out</color>", {R("out", kRed), R("in", kBlue), R("out", kRed)}},
      {"<b>B</b> n", {R("B", kWhite, 14, true), R(" n")}},
      {"<color=#00FF00>left open", {R("left open", kGreen)}},
      {"<size=18>\n(trace)", {R("\n(trace)", kWhite, 18)}},
      {"<color=red></color>", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.source, TextStyle{}), c.runs) << c.source;
}

TEST(UiRichTextTest, AnythingThatIsNotAWellFormedTagShowsAsWritten) {
  const char* literal[] = {
      "a < b",          "</color>stray", "<colour=red>x", "<color=#12>x",
      "<color=nope>x",  "<size=abc>x",   "<size=-3>x",    "<b=1>x",
      "<color=red x",   "1 <2> 3",
  };
  for (const char* source : literal) {
    const auto runs = ParseRichText(source, TextStyle{});
    // This is an ASSERT because the next lines index the first run, which would be out of bounds
    // if the parser returned none.
    ASSERT_EQ(runs.size(), 1u) << source;
    // The whole source must come back as a single run, so a rejected tag neither splits the text
    // nor loses characters.
    EXPECT_EQ(runs[0].text, source);
    EXPECT_EQ(runs[0].color, kWhite) << source;
  }
}

TEST(UiRichTextTest, TextComponentStylesFromItsOwnSettings) {
  test::TestWorld tw;
  auto& text = tw->CreateObject("label", nullptr, TypeOf<RectTransform>()).AddComponent<Text>();
  text.color = kBlue;
  text.fontSize = 30;
  text.fontStyle = FontStyle::Bold;
  text.text = "<color=red>ERROR:</color> Command x not found!";
  // The component's own colour, size and weight are the base style. The tag replaces the colour
  // alone, so the red run keeps size 30 and bold, and blue returns after it.
  EXPECT_EQ(text.runs(), (std::vector<TextRun>{R("ERROR:", kRed, 30, true), R(" Command x not found!", kBlue, 30, true)}));
  EXPECT_EQ(text.plainText(), "ERROR: Command x not found!");
  text.supportRichText = false;
  // With markup switched off the tags count as ordinary characters, and the change takes effect on
  // the next read.
  EXPECT_EQ(text.plainText(), text.text);
}

}  // namespace
