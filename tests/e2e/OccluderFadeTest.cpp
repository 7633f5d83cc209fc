// What fades between the camera and the hero, and how fast it fades and comes back.
#include <gtest/gtest.h>

#include "app/OccluderFade.h"
#include "engine/render/Mesh.h"

namespace {

using app::OccluderFade;
using engine::Bounds;
using engine::Vector3;

TEST(OccluderFade, SegmentMeetsABoxOnlyWhereItPassesThroughIt) {
  const Bounds box({0, 1, 0}, {2, 2, 2});  // from (-1, 0, -1) to (1, 2, 1)
  struct Case {
    const char* what;
    Vector3 a, b;
    bool hits;
  } cases[] = {
      {"straight through", {0, 1, -5}, {0, 1, 5}, true},
      {"ends inside", {0, 1, -5}, {0, 1, 0}, true},
      {"starts inside", {0.5f, 0.5f, 0.5f}, {9, 9, 9}, true},
      {"stops short", {0, 1, -5}, {0, 1, -1.5f}, false},
      {"passes above", {0, 3, -5}, {0, 3, 5}, false},
      {"diagonal past a corner", {2.5f, 1, 0}, {0, 1, 2.5f}, false},
      {"diagonal through a corner", {1.5f, 1, 0}, {0, 1, 1.5f}, true},
      {"parallel to a face, outside", {1.5f, 0, -5}, {1.5f, 2, 5}, false},
      {"down onto the top", {0, 5, 0}, {0, 2, 0}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(OccluderFade::SegmentHits(c.a, c.b, box), c.hits) << c.what;
}

// A tree's crown is a cone: its box spreads over the ground beside the trunk, where the hero
// may stand in plain sight.
TEST(OccluderFade, OnlyALineThroughTheMeshItselfCountsAsHidingTheHero) {
  engine::MeshPrimitive cone;
  cone.shape = engine::PrimitiveShape::Cone;
  cone.scale = Vector3(2, 3, 2);  // a point 3 m up from a base 2 m across
  const engine::MeshData crown = engine::Mesh::Build({cone});
  const Bounds box = crown.bounds;
  const Vector3 eye(0, 2, -10);
  const Vector3 besideTheBase(0.9f, -1.4f, -0.9f);  // the box's lower corner nearest the eye
  ASSERT_TRUE(OccluderFade::SegmentHits(eye, besideTheBase, box));
  EXPECT_FALSE(OccluderFade::SegmentHits(eye, besideTheBase, crown)) << "the box corner is outside the cone";
  EXPECT_TRUE(OccluderFade::SegmentHits(eye, box.center + Vector3(0, 0, 3), crown)) << "a line through the crown";

  OccluderFade fade;
  fade.BeginFrame(eye, {besideTheBase}, 0.0f);
  EXPECT_EQ(fade.AlphaFor(1, box, &crown), 1.0f);
  EXPECT_LT(fade.AlphaFor(2, box), 1.0f) << "without its mesh the box decides";
  fade.EndFrame();
}

TEST(OccluderFade, FadesOverAFifthOfASecondWhileHidingAndComesBackAfter) {
  OccluderFade fade;
  const Bounds tree({0, 2, -3}, {2, 4, 2});
  const Bounds aside({6, 2, -3}, {2, 4, 2});
  const Vector3 eye(0, 8, -12);
  const std::vector<Vector3> hero{{0, 1, 0}};
  constexpr float kFrame = 0.05f;
  auto frame = [&](const std::vector<Vector3>& targets, float* treeAlpha, float* asideAlpha) {
    fade.BeginFrame(eye, targets, kFrame);
    *treeAlpha = fade.AlphaFor(1, tree);
    *asideAlpha = fade.AlphaFor(2, aside);
    fade.EndFrame();
  };
  float t = 0, a = 0;
  frame(hero, &t, &a);
  EXPECT_LT(t, 1.0f);
  EXPECT_GT(t, OccluderFade::kFadedAlpha) << "the fade jumped instead of running";
  EXPECT_EQ(a, 1.0f) << "a tree off the line of sight faded";
  for (int i = 0; i < 4; ++i) frame(hero, &t, &a);  // 0.25 s in all
  EXPECT_FLOAT_EQ(t, OccluderFade::kFadedAlpha);

  frame({}, &t, &a);  // no hero: nothing hides him
  EXPECT_GT(t, OccluderFade::kFadedAlpha);
  for (int i = 0; i < 4; ++i) frame({}, &t, &a);
  EXPECT_EQ(t, 1.0f);

  // A stalled frame (no time known) moves the fade all the way at once.
  fade.BeginFrame(eye, hero, 0.0f);
  EXPECT_FLOAT_EQ(fade.AlphaFor(1, tree), OccluderFade::kFadedAlpha);
  fade.EndFrame();
}

}  // namespace
