// UI rectangles: anchoring inside the parent, following parent resizes, taking over moves made
// through the plain transform, copies, and screen-space canvases fitted to the screen.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Screen.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Each component is compared on its own within 0.001, so a failure shows which axis is off. These
// are EXPECT checks, so both axes are reported and the test carries on.
void ExpectNear(const Vector2& actual, const Vector2& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Compares the lower-left corner and the size rather than two corners. A rectangle that is only
// shifted then fails on the corner alone, and one of the wrong size fails on the size as well.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
  ExpectNear(actual.min(), expected.min(), what);
  ExpectNear(actual.size(), expected.size(), what);
}

class UiRectTransformTest : public ::testing::Test {
 protected:
  // The object is created with a RectTransform as its transform, which is what makes the downcast
  // valid. With no parent the rectangle sits at the root of the world.
  RectTransform& Make(const std::string& name, Transform* parent = nullptr) {
    SceneObject& so = tw->CreateObject(name, parent, TypeOf<RectTransform>());
    return static_cast<RectTransform&>(so.transform());
  }
  // A 400 x 200 rectangle with its pivot in the middle, outside any canvas.
  RectTransform& Panel(const std::string& name = "Panel") {
    // With no parent to stretch across, the size delta is the whole size, so the local extent runs
    // from (-200, -100) to (200, 100). The expected numbers in the tests below are worked out from
    // these edges.
    RectTransform& p = Make(name);
    p.setSizeDelta({400, 200});
    return p;
  }
  // The test framework builds a new fixture for each test, so each one starts with its own world
  // and no objects carry over.
  test::TestWorld tw;
};

TEST_F(UiRectTransformTest, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
  // Anchors and pivot are fractions, of the parent and of the rectangle itself. The expected rect
  // is measured from the element's own pivot, while the expected local position is that pivot seen
  // from the parent's.
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect rect;
    Vector2 local;
  };
  // In the inset case the anchors span the whole 400 x 200 parent, and the delta (-20, -40) leaves
  // 380 x 160, or -190 and -80 from a central pivot. In the upper-left case the anchor is (-200,
  // 100), and the offset (5, -5) puts the pivot at (-195, 95). That pivot is the element's own
  // top-left corner, so its rect starts at (0, -50).
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}, {0, 0}},
      {"upper-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 50}, {0, -50, 50, 50}, {-195, 95}},
      {"lower-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {30, 30}, {-30, 0, 30, 30}, {190, -90}},
      {"stretched across, pivot low", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 0}, {-100, 40}, {-150, 0, 300, 40}, {0, 0}},
  };
  RectTransform& parent = Panel();
  for (const Case& c : cases) {
    // Each case adds another child to the same parent. Siblings have no influence on each other's
    // placement, so earlier cases need no removal.
    RectTransform& r = Make(c.what, &parent);
    r.setAnchorMin(c.anchorMin);
    r.setAnchorMax(c.anchorMax);
    r.setPivot(c.pivot);
    r.setSizeDelta(c.sizeDelta);
    r.setAnchoredPosition(c.anchored);
    // Results are read only after all five inputs are set, because size and position depend on the
    // anchors, pivot and deltas together. The anchored position must also read back as it was
    // given.
    ExpectRect(r.rect(), c.rect, c.what);
    ExpectNear(Vector2(r.localPosition()), c.local, c.what);
    ExpectNear(r.anchoredPosition(), c.anchored, c.what);
  }
}

TEST_F(UiRectTransformTest, ChildrenKeepTheirAnchoringWhenTheParentResizes) {
  RectTransform& parent = Panel();
  RectTransform& bar = Make("Bar", &parent);  // across the whole width, 10 in from each side
  bar.setAnchorMin({0, 1});
  bar.setAnchorMax({1, 1});
  bar.setPivot({0.5f, 1});
  bar.setSizeDelta({-20, 30});
  bar.setAnchoredPosition({0, -5});
  RectTransform& badge = Make("Badge", &bar);  // in the bar's upper-right corner
  badge.setAnchorMin({1, 1});
  badge.setAnchorMax({1, 1});
  badge.setPivot({1, 1});
  badge.setSizeDelta({20, 20});

  // Only the parent is touched here. The new size has to pass through the bar to the badge, two
  // levels down, without any call on either of them.
  parent.setSizeDelta({600, 300});

  EXPECT_FLOAT_EQ(bar.rect().width, 580);
  ExpectNear(bar.anchoredPosition(), {0, -5}, "bar keeps its offset");
  // The parent's top edge is now at 150, and the offset of -5 gives 145. The pivot lies halfway
  // between the two side anchors, so x stays 0.
  ExpectNear(Vector2(bar.localPosition()), {0, 145}, "bar sits below the new top edge");
  // The bar's pivot is at the middle of its top edge, so its upper-right corner is half of 580 to
  // the right, at (290, 0).
  ExpectNear(Vector2(badge.localPosition()), {290, 0}, "badge follows the bar's right end");
  // The badge's pivot is its own upper-right corner, at (290, 145) in the world. Taking off its
  // size of 20 x 20 gives the lower-left corner (270, 125).
  ExpectRect(badge.GetWorldRect(), {270, 125, 20, 20}, "badge in the parent's space");
}

TEST_F(UiRectTransformTest, MovesThroughThePlainTransformBecomeTheAnchoredPosition) {
  RectTransform& parent = Panel();
  RectTransform& knob = Make("Knob", &parent);
  knob.setAnchorMin({0, 0});
  knob.setAnchorMax({0, 0});
  knob.setSizeDelta({20, 20});

  // The panel sits at the origin, so world and parent coordinates agree. Its lower-left corner is
  // (-200, -100), and from there to (-150, -60) is (50, 40).
  knob.setPosition({-150, -60, 0});
  ExpectNear(knob.anchoredPosition(), {50, 40}, "world move read back against the corner anchor");
  parent.setSizeDelta({200, 100});
  ExpectNear(knob.anchoredPosition(), {50, 40}, "the adopted offset survives a resize");
  // The corner of the 200 x 100 parent is (-100, -50), and adding the adopted offset (50, 40)
  // gives (-50, -10).
  ExpectNear(Vector2(knob.localPosition()), {-50, -10}, "and the element moves with its corner");

  // Re-parenting that keeps the world pose re-reads the offset against the new parent.
  RectTransform& other = Make("Other");
  other.setSizeDelta({100, 100});
  other.setLocalPosition({300, 0, 0});
  // The world position has to be taken before the re-parenting, as it is the reference for both
  // checks that follow.
  const Vector3 world = knob.position();
  knob.SetParent(&other, true);
  ExpectNear(Vector2(knob.position()), Vector2(world), "world position kept");
  // The new parent is centred on (300, 0), so its lower-left corner is (250, -50). The knob at
  // (-50, -10) is therefore (-300, 40) away from it.
  ExpectNear(knob.anchoredPosition(), {-300, 40}, "offset from the new parent's lower-left corner");
  other.setSizeDelta({120, 100});
  // Growing from 100 to 120 about a central pivot moves the left edge by half the difference, 10
  // to the left, and the knob goes with it.
  ExpectNear(Vector2(knob.position()), Vector2(world) - Vector2(10, 0), "and it follows that corner from now on");
}

TEST_F(UiRectTransformTest, CopiesUnderAnotherParentKeepTheirAnchoredPlacement) {
  RectTransform& wide = Panel("Wide");
  RectTransform& small = Make("Small");
  small.setSizeDelta({100, 100});
  RectTransform& row = Make("Row", &wide);
  row.setAnchorMin({0, 1});
  row.setAnchorMax({0, 1});
  row.setPivot({0, 1});
  row.setSizeDelta({40, 20});
  row.setAnchoredPosition({10, -10});
  // The anchored position has no depth, so z is given through the plain transform. Passing the
  // present x and y back in keeps the offset at (10, -10).
  row.setLocalPosition(Vector3(row.localPosition().x, row.localPosition().y, 3));

  // The row's plain local position under the wide parent is (-190, 90), which would be wrong under
  // the small one. The copy must be placed from its anchors instead: corner (-50, 50) plus (10,
  // -10) gives (-40, 40).
  SceneObject& copy = tw->Instantiate(row.sceneObject(), &small);
  auto& c = static_cast<RectTransform&>(copy.transform());
  ExpectNear(c.anchoredPosition(), {10, -10}, "anchored position copied");
  ExpectNear(Vector2(c.localPosition()), {-40, 40}, "placed in the new parent's corner");
  EXPECT_FLOAT_EQ(c.localPosition().z, 3);
  // The copy is an ordinary element afterwards: a move to where the original sat is a move.
  c.setLocalPosition({-190, 90, 3});
  // Measured from the small parent's corner (-50, 50), the point (-190, 90) is an offset of (-140,
  // 40). A copy that took over its source's local position as a move would show this same value
  // too early, in the check above.
  ExpectNear(c.anchoredPosition(), {-140, 40}, "later moves are taken over");
}

TEST_F(UiRectTransformTest, ScreenSpaceCanvasCoversTheScreenInCanvasUnits) {
  // The resolution is set before the scene is loaded, because the scale and the canvas size are
  // checked without running a frame in between.
  Screen::SetResolution(1080, 1920);
  tw.LoadScene(R"({"objects": [
    {"name": "Hud", "rect": {}, "components": [
       {"type": "Canvas", "sortingOrder": 2},
       {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960]}],
     "children": [
       {"name": "Corner", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                  "anchoredPosition": [-10, -10], "sizeDelta": [100, 50]}}]}]})");
  auto& hud = static_cast<RectTransform&>(tw->Find("Hud")->transform());
  auto& corner = static_cast<RectTransform&>(tw->Find("Corner")->transform());
  // Width and height both give 2 here, 1080 / 540 and 1920 / 960, so the result does not depend on
  // which side is matched.
  EXPECT_FLOAT_EQ(hud.GetComponent<Canvas>()->scaleFactor(), 2.0f);
  ExpectRect(hud.GetWorldRect(), {0, 0, 1080, 1920}, "canvas is the screen in pixels");
  ExpectRect(hud.rect(), {-270, -480, 540, 960}, "in canvas units");
  // From the screen corner (1080, 1920) the offset of 10 units is 20 pixels, which puts the pivot
  // at (1060, 1900). The element covers 200 x 100 pixels below and left of it.
  ExpectRect(corner.GetWorldRect(), {860, 1800, 200, 100}, "corner element in pixels");

  // The host turns the device: the canvas follows at the start of the next frame.
  Screen::SetResolution(1920, 1080);
  tw.Step();
  ExpectRect(hud.GetWorldRect(), {0, 0, 1920, 1080}, "canvas follows the screen");
  // The scene names no match value, and after the turn the two sides differ: width gives about
  // 3.56 and height 1.125. The expected factor shows that width is the default.
  const float s = 1920.0f / 540.0f;
  // The rectangle is rebuilt from position() instead of GetWorldRect(), to prove that the plain
  // transform moved too. The pivot is the upper-right corner, so the scaled size is subtracted to
  // reach the lower-left one.
  ExpectRect(Rect(Vector2(corner.position()) - Vector2(100, 50) * s, Vector2(100, 50) * s),
             {1920 - 110 * s, 1080 - 60 * s, 100 * s, 50 * s}, "the plain transform is up to date too");
}

TEST_F(UiRectTransformTest, CanvasScalerMatchesWidthHeightOrABlend) {
  struct Case {
    const char* what;
    CanvasScaler::ScaleMode mode;
    Vector2 reference;
    float match;
    Vector2 screen;
    float expected;
  };
  // For the blend, width gives 1600 / 800 = 2 and height 300 / 600 = 0.5. Their base-two
  // logarithms are 1 and -1, which average to 0 and so to a factor of 1, where a plain mean would
  // give 1.25.
  const Case cases[] = {
      {"width, twice the reference", CanvasScaler::ScaleMode::ScaleWithScreenSize, {540, 960}, 0, {1080, 1920}, 2.0f},
      {"width, smaller screen", CanvasScaler::ScaleMode::ScaleWithScreenSize, {1080, 1920}, 0, {720, 1280}, 720.0f / 1080},
      {"width ignores the height", CanvasScaler::ScaleMode::ScaleWithScreenSize, {800, 600}, 0, {1600, 300}, 2.0f},
      {"height", CanvasScaler::ScaleMode::ScaleWithScreenSize, {800, 600}, 1, {1600, 300}, 0.5f},
      {"halfway blends logarithmically", CanvasScaler::ScaleMode::ScaleWithScreenSize, {800, 600}, 0.5f, {1600, 300}, 1.0f},
      {"constant pixel size", CanvasScaler::ScaleMode::ConstantPixelSize, {800, 600}, 0, {1600, 300}, 1.5f},
      {"broken reference falls back to 1", CanvasScaler::ScaleMode::ScaleWithScreenSize, {0, 0}, 0, {1080, 1920}, 1.0f},
  };
  for (const Case& c : cases) {
    // The scaler stands alone, without object or world. The computation needs only its fields and
    // the screen size passed in.
    CanvasScaler scaler;
    scaler.uiScaleMode = c.mode;
    // The fixed factor is set in every case, so the screen-size modes also prove that they ignore
    // it. Only the constant pixel size returns it.
    scaler.scaleFactor = 1.5f;
    scaler.referenceResolution = c.reference;
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.expected, 1e-4f) << c.what;
  }
}

TEST_F(UiRectTransformTest, WorldSpaceCanvasGivesWorldCorners) {
  RectTransform& board = Make("Board");
  auto& canvas = board.sceneObject().AddComponent<Canvas>();
  // In world space the canvas is not fitted to the screen, so the size, position and turn set next
  // stay the board's own.
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  board.setSizeDelta({2, 1});
  board.setLocalPosition({10, 5, 3});
  board.setLocalEulerAngles({0, 90, 0});
  // Corner 0 is the lower left, (-1, -0.5) on the board, and corner 2 the upper right, (1, 0.5).
  // After the turn the local x of -1 becomes +1 along z, giving (10, 4.5, 4), and the opposite
  // corner has y 5.5 and z 2.
  const auto corners = board.GetWorldCorners();
  // Turned a quarter about y: local +x points along world -z.
  EXPECT_NEAR(corners[0].x, 10, 1e-4f);
  EXPECT_NEAR(corners[0].y, 4.5f, 1e-4f);
  EXPECT_NEAR(corners[0].z, 4, 1e-4f);
  EXPECT_NEAR(corners[2].z, 2, 1e-4f);
  EXPECT_NEAR(corners[2].y, 5.5f, 1e-4f);
}

}  // namespace
