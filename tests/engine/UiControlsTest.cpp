// Input fields, image fills, canvas group alpha and scroll views.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Holds a world with one canvas on a 1080 x 1920 screen. Objects made by Make keep their default
// anchors and sit in the middle of their parent, which is why the pointer tests press at (540,
// 960). The world owns all objects; canvas and the returned references only point into it.
class UiControlsTest : public ::testing::Test {
 protected:
  UiControlsTest() {
    // The resolution is set through a static call, so it is set again for each test instead of
    // relying on what an earlier one left.
    Screen::SetResolution(1080, 1920);
    canvas = &static_cast<RectTransform&>(tw->CreateObject("Canvas", nullptr, TypeOf<RectTransform>()).transform());
    canvas->sceneObject().AddComponent<Canvas>();
  }
  RectTransform& Make(const std::string& name, Transform& parent, Vector2 size) {
    // The cast holds because CreateObject is asked for a RectTransform as the object's transform.
    auto& rt = static_cast<RectTransform&>(tw->CreateObject(name, &parent, TypeOf<RectTransform>()).transform());
    rt.setSizeDelta(size);
    return rt;
  }
  // Builds a field with a child label that shows its text. A limit of 0 means no limit.
  InputField& Field(InputField::ContentType type, int limit = 0) {
    RectTransform& rt = Make("field", *canvas, {300, 60});
    rt.sceneObject().AddComponent<Image>();
    auto& label = Make("label", rt, {280, 50}).sceneObject().AddComponent<Text>();
    auto& f = rt.sceneObject().AddComponent<InputField>();
    f.contentType = type;
    f.characterLimit = limit;
    f.textComponent = Ref<Text>(&label);
    return f;
  }
  test::TestWorld tw;
  RectTransform* canvas = nullptr;
};

TEST_F(UiControlsTest, InputFieldsKeepOnlyWhatTheirContentTypeAllows) {
  using CT = InputField::ContentType;
  struct Case {
    CT type;
    int limit;
    const char* typed;
    const char* kept;
  };
  // A refused character is dropped and the rest goes on, so 1.5 becomes 15 in an integer field. A
  // minus counts only in front and only once, a decimal point only once. The limit counts
  // characters, not bytes: é takes two bytes in UTF-8, so a limit of 4 bytes would keep just hél.
  const Case cases[] = {
      {CT::IntegerNumber, 0, "12a-3", "123"},
      {CT::IntegerNumber, 0, "-5", "-5"},
      {CT::IntegerNumber, 0, "--5", "-5"},
      {CT::IntegerNumber, 0, "1.5", "15"},
      {CT::DecimalNumber, 0, "3.1.4", "3.14"},
      {CT::DecimalNumber, 0, "-.5x", "-.5"},
      {CT::Alphanumeric, 0, "a b_9!", "ab9"},
      {CT::Standard, 0, "two\twords", "twowords"},
      {CT::Standard, 4, "héllo", "héll"},
      {CT::IntegerNumber, 3, "12345", "123"},
  };
  for (const Case& c : cases) {
    InputField& f = Field(c.type, c.limit);
    f.ActivateInputField();
    f.InsertText(c.typed);
    EXPECT_EQ(f.text(), c.kept) << c.typed;
    // Checked without stepping the world: the label has to follow the text at once, not at the end
    // of a frame.
    EXPECT_EQ(f.textComponent->text, c.kept) << "the label shows the text";
    // Text set from code goes through the same filter.
    f.setText(c.typed);
    EXPECT_EQ(f.text(), c.kept) << "set from code: " << c.typed;
  }
}

TEST_F(UiControlsTest, InputFieldEditsThroughTheEventSystemAndSubmits) {
  InputField& f = Field(InputField::ContentType::IntegerNumber);
  std::vector<std::string> changes, ends;
  f.onValueChangedEvent.Add([&changes](const std::string& t) { changes.push_back(t); });
  f.onEndEditEvent.Add([&ends](const std::string& t) { ends.push_back(t); });
  EventSystem& es = tw->GetSystem<EventSystem>();

  // Nothing is selected yet, so the event system has no field to hand the text to.
  es.ProcessTextInput("9");
  EXPECT_TRUE(f.text().empty()) << "typing reaches nothing before the field has the focus";

  es.ProcessPointer(0, {540, 960}, PointerPhase::Began);
  es.ProcessPointer(0, {540, 960}, PointerPhase::Ended);
  ASSERT_TRUE(f.isFocused());
  // One call is one edit: the x is dropped and listeners hear 42 once, not 4 and then 42.
  es.ProcessTextInput("4x2");
  // The minus is accepted only in front, so the caret has to go there first. End then moves it
  // back, so that Backspace takes the 2 and leaves -4.
  es.ProcessKey(UiKey::Home);
  es.ProcessTextInput("-");
  es.ProcessKey(UiKey::End);
  es.ProcessKey(UiKey::Backspace);
  EXPECT_EQ(f.text(), "-4");
  es.ProcessKey(UiKey::Submit);
  EXPECT_FALSE(f.isFocused());
  EXPECT_EQ(changes, (std::vector<std::string>{"42", "-42", "-4"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"-4"}));
  EXPECT_EQ(es.currentSelectedGameObject(), &f.sceneObject()) << "submitting keeps the selection";

  // Cancelling puts back the text the edit started with; leaving by losing focus also ends it.
  f.ActivateInputField();
  // The new edit starts with -4 selected, so the 7 replaces it and Cancel has a real change to
  // undo.
  es.ProcessTextInput("7");
  es.ProcessKey(UiKey::Cancel);
  EXPECT_EQ(f.text(), "-4");
  f.ActivateInputField();
  es.ProcessKey(UiKey::End);  // past the selection, so the digit is added
  es.ProcessTextInput("1");
  // Taking the selection away ends the edit and keeps what was typed, unlike Cancel.
  es.SetSelectedGameObject(nullptr);
  // One entry for each way out: submit, cancel with the restored text, and loss of focus with -41.
  EXPECT_EQ(ends, (std::vector<std::string>{"-4", "-4", "-41"}));
}

// A field tapped to change its value starts with all of it selected: what is typed replaces
// it. Before, the camera distance 26 with "12" typed became 2612.
TEST_F(UiControlsTest, AnEditStartsWithTheWholeTextSelectedSoTypingReplacesIt) {
  struct Case {
    const char* name;
    std::function<void(EventSystem&)> edit;
    const char* left;
  };
  // Left and Home drop the selection and put the caret in front, Right and End put it behind, so
  // after Right a Backspace takes only the 5. Refused input leaves the selection alone, which is
  // why the 3 typed after an x still replaces everything.
  const Case cases[] = {
      {"typed", [](EventSystem& es) { es.ProcessTextInput("12"); }, "12"},
      {"backspace", [](EventSystem& es) { es.ProcessKey(UiKey::Backspace); }, ""},
      {"delete", [](EventSystem& es) { es.ProcessKey(UiKey::Delete); }, ""},
      {"what the field refuses", [](EventSystem& es) { es.ProcessTextInput("x"); }, "26.5"},
      {"refused, then typed", [](EventSystem& es) { es.ProcessTextInput("x"); es.ProcessTextInput("3"); }, "3"},
      {"home first", [](EventSystem& es) { es.ProcessKey(UiKey::Home); es.ProcessTextInput("1"); }, "126.5"},
      {"left first", [](EventSystem& es) { es.ProcessKey(UiKey::Left); es.ProcessTextInput("-"); }, "-26.5"},
      {"right first", [](EventSystem& es) { es.ProcessKey(UiKey::Right); es.ProcessKey(UiKey::Backspace); }, "26."},
      {"select all again", [](EventSystem& es) {
         // Drops the selection the edit began with, so the 7 replaces the text only if SelectAll
         // works.
         es.ProcessKey(UiKey::End);
         es.ProcessKey(UiKey::SelectAll);
         es.ProcessTextInput("7");
       }, "7"},
  };
  EventSystem& es = tw->GetSystem<EventSystem>();
  for (const Case& c : cases) {
    InputField& f = Field(InputField::ContentType::DecimalNumber);
    // Set before the field gets the focus, since the selection covers the text present when the
    // edit starts.
    f.setText("26.5");
    es.SetSelectedGameObject(&f.sceneObject());  // tapped
    ASSERT_TRUE(f.isFocused()) << c.name;
    EXPECT_TRUE(f.allSelected()) << c.name;
    c.edit(es);
    EXPECT_EQ(f.text(), c.left) << c.name;
    // Ends this edit so that the next case's field gets the focus anew.
    es.SetSelectedGameObject(nullptr);
  }
}

// While a field is edited a caret stands after the character it is at and blinks; the
// selection is a band over the whole text; when the edit ends both go.
TEST_F(UiControlsTest, TheCaretFollowsTheEditBlinksAndGoesWithIt) {
  // Makes every character 10 wide, so positions can be worked out by counting. It counts bytes,
  // which is the same for the plain letters used here. The measurer is static and would reach
  // other tests, so it is removed at the end.
  Text::SetMeasurer([](const Text& t, float) { return Vector2(10.0f * static_cast<float>(t.text.size()), 20.0f); });
  InputField& f = Field(InputField::ContentType::Standard);
  // With the text against the left edge, the caret's x is simply 10 times the characters before
  // it.
  f.textComponent->alignment = TextAnchor::MiddleLeft;
  f.textComponent->fontSize = 20;
  f.setText("abc");
  f.ActivateInputField();
  // Steps one frame so the caret is brought up to date, then looks below the label, hidden objects
  // included, and returns null if the image found is not showing. Each call therefore moves the
  // blink on by a frame.
  auto caret = [&]() -> Image* {
    tw.Step();
    auto* image = f.textComponent->GetComponentInChildren<Image>(true);
    return image && image->isActiveAndEnabled() ? image : nullptr;
  };
  auto rect = [](Image& i) -> RectTransform& { return static_cast<RectTransform&>(i.transform()); };

  Image* band = caret();
  ASSERT_NE(band, nullptr) << "the selection shows";
  EXPECT_EQ(rect(*band).sizeDelta().x, 30.0f) << "over the three characters";
  // With everything selected, Left drops the selection at its start instead of moving by a
  // character; Right then steps over the a.
  f.OnKey(UiKey::Left);  // to the start
  f.OnKey(UiKey::Right);
  Image* bar = caret();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(rect(*bar).anchoredPosition().x, 10.0f) << "after the first character";
  EXPECT_LT(rect(*bar).sizeDelta().x, 5.0f) << "a thin bar";

  // At 0.85 blinks a second one blink lasts about 1.18 s and its first half about 0.59 s, so 0.7 s
  // falls in the dark half.
  tw.Advance(0.7f);  // past the first half of a blink (0.85 a second)
  EXPECT_EQ(caret(), nullptr) << "blinked off";
  f.InsertText("z");
  ASSERT_NE(caret(), nullptr) << "an edit shows it again at once";
  // The z went in after the a, so two characters now stand before the caret.
  EXPECT_EQ(rect(*caret()).anchoredPosition().x, 20.0f);

  f.DeactivateInputField();
  EXPECT_EQ(caret(), nullptr) << "no caret once the edit is over";
  Text::SetMeasurer({});
}

// A one-line text longer than its label shows the part around the caret while it is edited,
// and its start once the edit is over; it used to wrap under the field, the caret past its edge.
TEST_F(UiControlsTest, ALongLineShowsThePartAroundTheCaret) {
  Text::SetMeasurer([](const Text& t, float) { return Vector2(10.0f * static_cast<float>(t.text.size()), 20.0f); });
  InputField& f = Field(InputField::ContentType::Standard);
  static_cast<RectTransform&>(f.textComponent->transform()).setSizeDelta({100, 50});  // ten characters
  f.textComponent->alignment = TextAnchor::MiddleLeft;
  // A reference to the live label text, so each check below sees the latest state without fetching
  // it again.
  const std::string& label = f.textComponent->text;
  f.ActivateInputField();
  f.InsertText("abcdefghijklmno");
  EXPECT_EQ(f.text(), "abcdefghijklmno");
  // Fifteen characters with room for ten: the first five are scrolled out, and the caret stands
  // behind the last one.
  EXPECT_EQ(label, "fghijklmno") << "the end, where the caret is";
  // The label text changes with the edit itself, but the caret image is placed during a frame.
  tw.Step();
  auto* caret = f.textComponent->GetComponentInChildren<Image>(true);
  ASSERT_NE(caret, nullptr);
  EXPECT_EQ(static_cast<RectTransform&>(caret->transform()).anchoredPosition().x, 100.0f) << "at the label's end";
  // Twelve steps back from position 15 lead to position 3. The visible part began at 5, so it
  // moves by two and no more.
  for (int i = 0; i < 12; ++i) f.OnKey(UiKey::Left);  // before the d
  EXPECT_EQ(label, "defghijklm") << "moved just far enough to keep the caret in sight";
  tw.Step();
  EXPECT_EQ(static_cast<RectTransform&>(caret->transform()).anchoredPosition().x, 0.0f) << "at the label's start";
  f.OnKey(UiKey::Right);
  EXPECT_EQ(label, "defghijklm") << "a step back in does not move the line";
  f.OnKey(UiKey::Home);
  EXPECT_EQ(label, "abcdefghij");
  // End shows positions 5 to 15 again. With the o gone 14 characters remain, so the part shown
  // starts at 4; staying at 5 would leave a gap at the right.
  f.OnKey(UiKey::End);
  f.Backspace();
  EXPECT_EQ(label, "efghijklmn") << "taking off the end keeps the line full";
  f.DeactivateInputField();
  EXPECT_EQ(label, "abcdefghij") << "read from its start";
  f.setText("short");
  EXPECT_EQ(label, "short");
  Text::SetMeasurer({});
}

TEST_F(UiControlsTest, ImageFillAmountStaysBetweenEmptyAndFull) {
  // NaN is the case to watch: comparisons with it are false, so a clamp made only of less-than and
  // greater-than tests can let it through. It has to read as 0.
  auto& image = Make("bar", *canvas, {100, 10}).sceneObject().AddComponent<Image>();
  const std::pair<float, float> cases[] = {
      {0.25f, 0.25f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {1.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (auto [set, read] : cases) {
    image.setFillAmount(set);
    EXPECT_EQ(image.fillAmount(), read) << set;
  }
  // Loaded data must be limited like values given to the setter, so the 3 reads as 1.
  tw.LoadScene(R"({"objects": [{"name": "Loader", "rect": {},
    "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 3}]}]})");
  EXPECT_EQ(tw->Find("Loader")->GetComponent<Image>()->fillAmount(), 1.0f) << "data is clamped too";
}

TEST_F(UiControlsTest, GroupAlphaMultipliesDownTheTree) {
  RectTransform& panel = Make("panel", *canvas, {100, 100});
  RectTransform& inner = Make("inner", panel, {50, 50});
  auto& icon = Make("icon", inner, {10, 10}).sceneObject().AddComponent<Image>();
  icon.color = Color(1, 1, 1, 0.5f);
  panel.sceneObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  auto& innerGroup = inner.sceneObject().AddComponent<CanvasGroup>();
  innerGroup.alpha = 0.8f;
  // The icon's own alpha times that of both groups: 0.5 * 0.5 * 0.8 = 0.2.
  EXPECT_NEAR(icon.EffectiveColor().a, 0.5f * 0.5f * 0.8f, 1e-6f);
  innerGroup.ignoreParentGroups = true;
  // The inner group still applies itself but cuts off the panel above it, leaving 0.4.
  EXPECT_NEAR(icon.EffectiveColor().a, 0.5f * 0.8f, 1e-6f);
  innerGroup.setEnabled(false);
  // A disabled group loses its alpha and also its ignoreParentGroups, so the panel counts again:
  // 0.25.
  EXPECT_NEAR(icon.EffectiveColor().a, 0.5f * 0.5f, 1e-6f);
}

TEST_F(UiControlsTest, ScrollViewMapsNormalisedPositionsAndClampsDrags) {
  RectTransform& view = Make("view", *canvas, {400, 400});
  view.sceneObject().AddComponent<Image>();
  RectTransform& content = Make("content", view, {400, 1000});
  // Pinned to the view's top edge with the pivot at its own top, the content has y = 0 at the top,
  // and y grows by the distance scrolled.
  content.setAnchorMin({0, 1});
  content.setAnchorMax({1, 1});
  content.setPivot({0.5f, 1});
  // Set again because the anchors now stretch across the view: the width is an addition to the
  // view's, so the 400 from Make would double it.
  content.setSizeDelta({0, 1000});
  auto& scroll = view.sceneObject().AddComponent<ScrollRect>();
  scroll.content = Ref<RectTransform>(&content);
  scroll.horizontal = false;
  scroll.movementType = ScrollRect::MovementType::Clamped;

  // Position 1 is the top and 0 the bottom. 1000 of content in a view of 400 hides 600, so y = (1
  // - position) * 600, which makes 300 at 0.5.
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f) << "starts at the top";
  scroll.setVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 600) << "bottom: the hidden 600 scrolled up";
  scroll.setVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 300);

  // Dragging down by 500 px from the middle stops at the top edge.
  EventSystem& es = tw->GetSystem<EventSystem>();
  // Screen y grows upward, so going from 960 to 400 drags down. That is further than the 300 left
  // above, so the content must stop at 0 and not go negative.
  es.ProcessPointer(0, {540, 960}, PointerPhase::Began);
  es.ProcessPointer(0, {540, 900}, PointerPhase::Moved);
  es.ProcessPointer(0, {540, 400}, PointerPhase::Moved);
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0);
  es.ProcessPointer(0, {540, 400}, PointerPhase::Ended);
  // Gives any movement left over from the fast drag 30 frames to show itself after the release.
  tw.Step(30);
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0) << "and stays there: no glide past the edge";
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
}

}  // namespace
