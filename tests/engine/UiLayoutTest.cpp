// Layout groups: stacking, sizing and skipping children, immediate and end-of-frame rebuilds,
// and fitting a rectangle to its content.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Builds small trees of rectangles, lets layout groups arrange them and compares the resulting
// edges with sums worked out by hand. The top-level panels have no parent and sit centred on the
// origin, so world coordinates can be read as panel coordinates: a panel 600 high runs from 300
// down to -300. Settings made on a group, an element or a text show in the rectangles only after a
// rebuild. That is either ForceRebuildLayoutImmediate for one tree or tw.Step(), which ends the
// frame with a pass over the layouts that changed.
class UiLayoutTest : public ::testing::Test {
 protected:
  RectTransform& Make(const std::string& name, Transform* parent, Vector2 size) {
    SceneObject& so = tw->CreateObject(name, parent, TypeOf<RectTransform>());
    auto& rt = static_cast<RectTransform&>(so.transform());
    rt.setSizeDelta(size);
    return rt;
  }
  // A row that wants to be `height` tall.
  RectTransform& Row(const std::string& name, RectTransform& parent, float height) {
    // The 10 x 10 size is only a start value. A group that controls its children replaces it,
    // taking the height from preferredHeight.
    RectTransform& r = Make(name, &parent, {10, 10});
    r.sceneObject().AddComponent<LayoutElement>().preferredHeight = height;
    return r;
  }
  // The row's top and bottom edges in the panel's space (the panel is 400 x 600, centred).
  static Vector2 TopBottom(RectTransform& r) {
    // Returned with the top in x and the bottom in y, so the first number is the larger one.
    const Rect wr = r.GetWorldRect();
    return {wr.yMax(), wr.yMin()};
  }
  test::TestWorld tw;
};

TEST_F(UiLayoutTest, VerticalLayoutStacksActiveChildrenFromTheTop) {
  RectTransform& panel = Make("Panel", nullptr, {400, 600});
  auto& group = panel.sceneObject().AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom. The left 5 moves the rows' edge from -200 to -195, and
  // 5 + 15 off the 400 leaves a width of 380.
  group.padding = {5, 15, 20, 0};
  group.spacing = 10;
  // Otherwise the spare height of the panel would be shared out and the rows would grow past their
  // preferred heights.
  group.childForceExpandHeight = false;
  RectTransform& a = Row("a", panel, 100);
  RectTransform& hidden = Row("hidden", panel, 100);
  RectTransform& b = Row("b", panel, 50);
  hidden.sceneObject().SetActive(false);

  LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
  // The panel's top at 300 less the padding of 20 gives 280, and the row is 100 high.
  EXPECT_EQ(TopBottom(a), Vector2(280, 180));
  // Row a ends at 180, and one spacing of 10 puts b at 170. A hidden row that still counted would
  // push b down to 60.
  EXPECT_EQ(TopBottom(b), Vector2(170, 120)) << "the inactive row takes no room";
  const Rect wa = a.GetWorldRect();
  EXPECT_FLOAT_EQ(wa.xMin(), -195);
  EXPECT_FLOAT_EQ(wa.width, 380) << "width controlled and expanded inside the padding";

  // Activating the row is picked up by the end-of-frame rebuild.
  hidden.sceneObject().SetActive(true);
  tw.Step();
  EXPECT_EQ(TopBottom(hidden), Vector2(170, 70));
  EXPECT_EQ(TopBottom(b), Vector2(60, 10));
  // The middle of b's edges at 60 and 10.
  EXPECT_FLOAT_EQ(b.localPosition().y, 35) << "the plain transform is settled too";

  // A group asked to count scales lets a row shrunk to nothing give its room away (the
  // spacing after it stays).
  group.childScaleHeight = true;
  // The row still starts at 170 but now takes 0 instead of 100. The spacing of 10 after it
  // remains, so b moves up from 60 to 160.
  hidden.setLocalScale({1, 0, 1});
  tw.Step();
  EXPECT_EQ(TopBottom(b), Vector2(160, 110));
}

TEST_F(UiLayoutTest, AlignmentAndUncontrolledSizes) {
  RectTransform& panel = Make("Panel", nullptr, {400, 600});
  auto& group = panel.sceneObject().AddComponent<VerticalLayoutGroup>();
  // With control and expansion both off, the group only places the children and leaves their sizes
  // alone.
  group.childControlWidth = false;
  group.childControlHeight = false;
  group.childForceExpandWidth = false;
  group.childForceExpandHeight = false;
  group.childAlignment = TextAnchor::LowerRight;
  RectTransform& a = Make("a", &panel, {100, 40});
  RectTransform& b = Make("b", &panel, {60, 20});
  LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
  // Their own sizes, stacked against the lower-right corner.
  EXPECT_EQ(a.GetWorldRect(), Rect(100, -300 + 20, 100, 40));
  // A Rect is given by its lower-left corner and its size. The last child sits on the bottom edge
  // at -300 and ends at the right edge, 200 - 60 = 140; a rests on top of it, 20 higher.
  EXPECT_EQ(b.GetWorldRect(), Rect(140, -300, 60, 20));
}

TEST_F(UiLayoutTest, HorizontalLayoutSharesLeftoverSpaceByFlexibleWidth) {
  RectTransform& bar = Make("Bar", nullptr, {400, 50});
  auto& group = bar.sceneObject().AddComponent<HorizontalLayoutGroup>();
  // Leaves the sharing to the flexible widths alone, so the fixed child stays at its preferred 80.
  group.childForceExpandWidth = false;
  group.spacing = 20;
  RectTransform& fixed = Make("fixed", &bar, {1, 1});
  fixed.sceneObject().AddComponent<LayoutElement>().preferredWidth = 80;
  RectTransform& one = Make("one", &bar, {1, 1});
  one.sceneObject().AddComponent<LayoutElement>().flexibleWidth = 1;
  RectTransform& three = Make("three", &bar, {1, 1});
  three.sceneObject().AddComponent<LayoutElement>().flexibleWidth = 3;
  LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
  EXPECT_FLOAT_EQ(fixed.rect().width, 80);
  // From the 400, the fixed 80 and two gaps of 20 leave 280. Split 1 to 3, that gives 70 and 210.
  EXPECT_FLOAT_EQ(one.rect().width, 70);
  EXPECT_FLOAT_EQ(three.rect().width, 210);
  EXPECT_FLOAT_EQ(three.GetWorldRect().xMax(), 200);
  EXPECT_FLOAT_EQ(one.rect().height, 50) << "heights expand to the bar";
}

TEST_F(UiLayoutTest, FitterSizesAListToItsRowsAndTextToItsContent) {
  RectTransform& list = Make("List", nullptr, {300, 10});
  auto& group = list.sceneObject().AddComponent<VerticalLayoutGroup>();
  group.childForceExpandHeight = false;
  group.padding.top = 4;
  group.spacing = 2;
  // The group only places the rows. The fitter is what turns their total height into the list's
  // own height, replacing the 10 it was made with.
  list.sceneObject().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  RectTransform& label = Make("label", &list, {1, 1});
  auto& text = label.sceneObject().AddComponent<Text>();
  text.fontSize = 20;
  text.text = "one\ntwo";
  Row("row", list, 30);

  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  // The built-in estimate is lines times font size times 1.15, here 46, so the list comes to 4 +
  // 46 + 2 + 30 = 82.
  const float textHeight = 2 * 20 * 1.15f;
  EXPECT_FLOAT_EQ(label.rect().height, textHeight);
  EXPECT_FLOAT_EQ(list.rect().height, 4 + textHeight + 2 + 30);

  // A measurer installed by the window replaces the estimate.
  Text::SetMeasurer([](const Text&, float) { return Vector2(10, 7); });
  // No text or setting was touched, so the new measurer alone must make the frame's end lay the
  // list out again.
  tw.Step();
  EXPECT_FLOAT_EQ(list.rect().height, 4 + 7 + 2 + 30);
}

// The end-of-frame pass rebuilds only layouts whose inputs changed; a change anywhere they read
// (a text, a group setting, a child's activity) is still picked up by the next frame's end.
TEST_F(UiLayoutTest, OnlyChangedLayoutsAreRebuiltAtTheEndOfTheFrame) {
  auto list = [&](const std::string& name) -> Text& {
    RectTransform& l = Make(name, nullptr, {300, 10});
    auto& group = l.sceneObject().AddComponent<VerticalLayoutGroup>();
    group.childForceExpandHeight = false;
    l.sceneObject().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto& text = Make(name + " label", &l, {1, 1}).sceneObject().AddComponent<Text>();
    text.fontSize = 20;
    text.text = "one";
    return text;
  };
  Text& a = list("A");
  Text& b = list("B");
  // The helper returns the label's text, and the list that is laid out is the label's parent.
  auto& aList = static_cast<RectTransform&>(*a.transform().parent());
  auto& bList = static_cast<RectTransform&>(*b.transform().parent());
  const UiSystem& ui = tw->GetSystem<UiSystem>();
  tw.Step();
  const float line = 20 * 1.15f;
  EXPECT_FLOAT_EQ(aList.rect().height, line);
  // Taken as a base once both lists have settled, so the test does not depend on how many rebuilds
  // the first frame needed.
  const uint64_t settled = ui.layoutRebuildCount();
  tw.Step();
  EXPECT_EQ(ui.layoutRebuildCount(), settled) << "nothing changed: nothing rebuilt";

  // A plain assignment with no request for a rebuild: the end-of-frame pass has to notice the new
  // text by itself.
  a.text = "one\ntwo";
  tw.Step();
  EXPECT_FLOAT_EQ(aList.rect().height, 2 * line) << "the changed text relayouts its list";
  EXPECT_FLOAT_EQ(bList.rect().height, line);
  EXPECT_EQ(ui.layoutRebuildCount(), settled + 1) << "the untouched list is not rebuilt";

  bList.sceneObject().GetComponent<VerticalLayoutGroup>()->padding.top = 5;
  tw.Step();
  EXPECT_FLOAT_EQ(bList.rect().height, 5 + line) << "a group setting counts as a change";
  b.sceneObject().SetActive(false);
  tw.Step();
  // With its only child inactive, the list shrinks to the top padding.
  EXPECT_FLOAT_EQ(bList.rect().height, 5) << "so does a child going inactive";
  // Three changes since the base, three rebuilds: one for A's text, and two for B, its padding and
  // its child.
  EXPECT_EQ(ui.layoutRebuildCount(), settled + 3);
}

// A still layout is not rebuilt, so every kind of edit it reads must still reach it: settings
// written straight into public fields as much as edits made through setters and the hierarchy.
TEST_F(UiLayoutTest, EveryEditALayoutReadsRelayoutsItAtTheEndOfTheFrame) {
  struct Case {
    const char* edit;
    std::function<void(RectTransform& list, RectTransform& a, RectTransform& b)> apply;
    float height;  // of the list after the edit; the two rows start 30 and 20 tall
  };
  const Case cases[] = {
      {"a row's preferred height written into its element",
       [](RectTransform&, RectTransform& a, RectTransform&) { a.sceneObject().GetComponent<LayoutElement>()->preferredHeight = 45; },
       65},
      {"an image's size written into it",
       [](RectTransform&, RectTransform&, RectTransform& b) { b.sceneObject().GetComponent<Image>()->spriteSize = {10, 5}; }, 35},
      {"a row's element disabled",
       [](RectTransform&, RectTransform& a, RectTransform&) { a.sceneObject().GetComponent<LayoutElement>()->setEnabled(false); },
       20},
      {"the group's spacing written into it",
       [](RectTransform& list, RectTransform&, RectTransform&) { list.sceneObject().GetComponent<VerticalLayoutGroup>()->spacing = 4; },
       54},
      {"a row added",
       [this](RectTransform& list, RectTransform&, RectTransform&) { Row("c", list, 7); }, 57},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    RectTransform& list = Make(std::string("List: ") + c.edit, nullptr, {300, 10});
    auto& group = list.sceneObject().AddComponent<VerticalLayoutGroup>();
    group.childForceExpandHeight = false;
    list.sceneObject().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform& a = Row("a", list, 30);
    RectTransform& b = Make("b", &list, {10, 10});
    b.sceneObject().AddComponent<Image>().spriteSize = {10, 20};
    const UiSystem& ui = tw->GetSystem<UiSystem>();
    tw.Step();
    tw.Step();
    ASSERT_FLOAT_EQ(list.rect().height, 50);
    const uint64_t settled = ui.layoutRebuildCount();

    c.apply(list, a, b);
    tw.Step();
    EXPECT_FLOAT_EQ(list.rect().height, c.height);
    EXPECT_EQ(ui.layoutRebuildCount(), settled + 1);
    tw.Step();
    EXPECT_EQ(ui.layoutRebuildCount(), settled + 1) << "settled again after the edit";
    list.sceneObject().SetActive(false);  // out of the next case's way
  }
}

// Rows trade places: the same rows and sizes in a new order still relayout.
TEST_F(UiLayoutTest, ReorderedRowsAreRestackedAtTheEndOfTheFrame) {
  RectTransform& list = Make("List", nullptr, {300, 100});
  list.sceneObject().AddComponent<VerticalLayoutGroup>().childForceExpandHeight = false;
  RectTransform& a = Row("a", list, 30);
  RectTransform& b = Row("b", list, 20);
  tw.Step();
  ASSERT_FLOAT_EQ(TopBottom(b).x, TopBottom(a).y);
  b.SetSiblingIndex(0);
  tw.Step();
  EXPECT_FLOAT_EQ(TopBottom(b).x, 50) << "b now at the top of the 100-tall list";
  EXPECT_FLOAT_EQ(TopBottom(a).x, TopBottom(b).y);
}

}  // namespace
