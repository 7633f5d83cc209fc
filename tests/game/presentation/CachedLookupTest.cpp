// The cached transform and rectangle lookups the interface effects build on.
#include <gtest/gtest.h>

#include "presentation/CachedRectTransform.h"
#include "presentation/CachedRectTransformAndTransform.h"
#include "support/TestWorld.h"

namespace {
// Empty subclasses give the lookups concrete component types that can be added to an object.
class RectUser : public CachedRectTransform {};
class BothUser : public CachedRectTransformAndTransform {};
}  // namespace

// An object authored with "rect" has a rectangle that is its transform, so both lookups must
// return the same address.
TEST(CachedLookups, FindTheRectangleOnInterfaceObjectsOnly) {
  test::TestWorld tw;
  tw.LoadScene(R"({"objects": [
    {"name": "UI", "rect": {}, "components": [{"type": "Canvas"}], "children": [{"name": "Label", "rect": {}}]},
    {"name": "Prop"}]})");
  SceneObject* label = tw->Find("Label");
  SceneObject* prop = tw->Find("Prop");

  auto* labelRect = &label->AddComponent<RectUser>();
  auto* labelBoth = &label->AddComponent<BothUser>();
  ASSERT_NE(labelRect->MyRectTransform(), nullptr);
  EXPECT_EQ(labelRect->MyRectTransform(), &label->transform());
  EXPECT_EQ(labelBoth->MyRectTransform(), &label->transform());
  EXPECT_EQ(labelBoth->MyTransform(), &label->transform());

  // A plain object has a transform but no rectangle.
  auto* propBoth = &prop->AddComponent<BothUser>();
  // The lookup reports a missing rectangle as null, so effects placed on plain objects have to
  // check for it. The combined variant still finds the transform there.
  EXPECT_EQ(prop->AddComponent<RectUser>().MyRectTransform(), nullptr);
  EXPECT_EQ(propBoth->MyRectTransform(), nullptr);
  EXPECT_EQ(propBoth->MyTransform(), &prop->transform());
}
