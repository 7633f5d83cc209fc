// The maker's toolbox: sorting, random draws, shuffles, geometry, names and property blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include <nlohmann/json.hpp>

#include "devtools/SortMethods.h"
#include "devtools/VelmoExtensions.h"
#include "devtools/VelmoUtilities.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

using Velmo::Tools::IQuickSortCompatible;
using Velmo::Tools::SortMethods;
using Velmo::Tools::VelmoExtensions;
using Velmo::Tools::VelmoUtilities;

namespace {

// The smallest element that can be sorted through the interface, with GetValue as its sort key.
struct Score : IQuickSortCompatible {
  int value;
  explicit Score(int v) : value(v) {}
  int GetValue() const override { return value; }
};

}  // namespace

TEST(Toolbox, QuickSortOrdersRangesWithRepeatsAndLeavesTheRestAlone) {
  const std::vector<std::vector<int>> inputs = {
      {}, {7}, {2, 1}, {2, 3, 1, 2}, {5, 5, 5, 5}, {3, -1, 3, 0, -1, 9, 3}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}};
  for (const auto& input : inputs) {
    std::vector<int> sorted = input;
    // The right bound is inclusive, hence size - 1. The empty input passes 0 and -1, which has to
    // be a harmless call.
    VelmoUtilities::Quick_Sort(sorted, 0, static_cast<int>(sorted.size()) - 1);
    std::vector<int> expected = input;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
  }
  // A middle range only.
  std::vector<int> part = {9, 4, 3, 1, 2, 0};
  // Positions 1 to 4 hold 4, 3, 1, 2 and come out as 1, 2, 3, 4. The 9 and the 0 outside stay put
  // although they are out of order.
  SortMethods::Quick_Sort(part, 1, 4);
  EXPECT_EQ(part, (std::vector<int>{9, 1, 2, 3, 4, 0}));
  int raw[] = {4, 2, 2, 8, 1};
  SortMethods::Quick_Sort(raw, 0, 4);
  EXPECT_TRUE(std::is_sorted(std::begin(raw), std::end(raw)));

  // Many seeded random arrays with repeats.
  test::TestWorld tw;
  for (int round = 0; round < 200; ++round) {
    std::vector<int> v(static_cast<size_t>(Random::Range(1, 40)));
    // The values span only about ten numbers, so the longer arrays are bound to hold repeats.
    for (int& x : v) x = Random::Range(0, 10);
    SortMethods::Quick_Sort(v, 0, static_cast<int>(v.size()) - 1);
    ASSERT_TRUE(std::is_sorted(v.begin(), v.end())) << round;
  }

  Score a(30), b(10), c(20), d(10);
  // The sort moves the pointers and leaves the scores where they are. b and d share the key 10, so
  // the check compares keys and does not ask which of the two comes first.
  std::vector<IQuickSortCompatible*> scores = {&a, &b, &c, &d};
  SortMethods::Quick_Sort(scores, 0, 3);
  std::vector<int> keys;
  for (auto* s : scores) keys.push_back(s->GetValue());
  EXPECT_EQ(keys, (std::vector<int>{10, 10, 20, 30}));
}

TEST(Toolbox, RandomNumberArraysAreDistinctInRangeAndSkipTheIgnored) {
  test::TestWorld tw;
  // Of 0 to 7, leaving out 2 and 3 keeps six candidates, so five distinct draws are possible.
  const auto drawn = VelmoUtilities::GenerateRandomNumberArray(5, 8, {2, 3});
  ASSERT_EQ(drawn.size(), 5u);
  for (int n : drawn) {
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 8);
    EXPECT_NE(n, 2);
    EXPECT_NE(n, 3);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), n), 1);
  }
  // A count of zero or less gives an empty result.
  EXPECT_TRUE(VelmoUtilities::GenerateRandomNumberArray(0, 8).empty());
  EXPECT_TRUE(VelmoUtilities::GenerateRandomNumberArray(-2, 8).empty());

  // Asking for more than there is gives all there is, with a warning, instead of never ending.
  auto all = VelmoUtilities::GenerateRandomNumberArray(10, 4, {1});
  // The draw order is random, so the result is sorted before it is compared. Of 0 to 3 without 1,
  // only three numbers remain for the ten asked for.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(tw.log().Count(engine::LogType::Warning), 1);
}

TEST(Toolbox, ShuffleIsASeededPermutation) {
  std::vector<int> first(20), second(20);
  std::iota(first.begin(), first.end(), 0);
  std::iota(second.begin(), second.end(), 0);
  {
    // Each shuffle gets a world of its own, in its own scope, so both start from the same seed. In
    // one shared world the second shuffle would carry on the random sequence and come out
    // differently.
    test::TestWorld tw;
    VelmoUtilities::Shuffle(first);
  }
  {
    test::TestWorld tw;
    VelmoExtensions::Shuffle(second);
  }
  EXPECT_EQ(first, second);  // same seed, same order
  std::vector<int> sorted = first;
  // Sorting back to 0 to 19 proves that no element was lost or doubled.
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> identity(20);
  std::iota(identity.begin(), identity.end(), 0);
  EXPECT_EQ(sorted, identity);
  // Without this a shuffle that did nothing would pass the checks above.
  EXPECT_NE(first, identity);
}

TEST(Toolbox, Geometry) {
  // Distance to the line through p1 and p2.
  EXPECT_FLOAT_EQ(VelmoUtilities::DistanceFromPointToPlane({0, 1}, {0, 0}, {2, 0}), 1.0f);
  // The point lies below the line and beyond x = 2, yet the result is 3: the distance has no sign
  // and is taken to the endless line, not to the segment.
  EXPECT_FLOAT_EQ(VelmoUtilities::DistanceFromPointToPlane({5, -3}, {0, 0}, {2, 0}), 3.0f);
  EXPECT_NEAR(VelmoUtilities::DistanceFromPointToPlane({1, 0}, {0, 0}, {1, 1}), std::sqrt(0.5f), 1e-6f);
  // Equal points define no line, so the distance to the point itself is expected: the root of 9 +
  // 16, which is 5.
  EXPECT_FLOAT_EQ(VelmoUtilities::DistanceFromPointToPlane({3, 4}, {0, 0}, {0, 0}), 5.0f);

  // Positive degrees turn counter-clockwise, from +x to +y.
  const Vector2 turned = VelmoUtilities::RotateVector({1, 0}, 90.0f);
  EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
  EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
  const Vector2 back = VelmoUtilities::RotateVector({0, 2}, -90.0f);
  EXPECT_NEAR(back.x, 2.0f, 1e-6f);
  EXPECT_NEAR(back.y, 0.0f, 1e-6f);

  // The direction is the first argument minus the second, so it points from the second to the
  // first.
  EXPECT_EQ(VelmoExtensions::Direction(Vector3(3, 2, 1), Vector3(1, 1, 1)), Vector3(2, 1, 0));
  EXPECT_EQ(VelmoExtensions::NormalizedDirection(Vector2(0, 5), Vector2(0, 1)), Vector2(0, 1));
  // Equal points have no direction. The result must be the zero vector and not a division by a
  // zero length.
  EXPECT_EQ(VelmoExtensions::NormalizedDirection(Vector3(1, 1, 1), Vector3(1, 1, 1)), Vector3(0.0f));
  Vector3 a(4, 0, 0);
  // This form overwrites its first argument with the result.
  VelmoExtensions::GetNormalizedDirection(a, Vector3(0, 0, 0));
  EXPECT_EQ(a, Vector3(1, 0, 0));
  EXPECT_TRUE(VelmoExtensions::VectorsEqualIgnoreY(Vector3(1, 5, 2), Vector3(1, -3, 2)));
  // Apart from y the comparison is strict: a difference of 0.001 in z is enough to fail.
  EXPECT_FALSE(VelmoExtensions::VectorsEqualIgnoreY(Vector3(1, 5, 2), Vector3(1, 5, 2.001f)));
  EXPECT_TRUE(VelmoExtensions::VectorsEqual(Vector3(1, 2, 3), Vector3(1.05f, 1.95f, 3), 0.1f));
  // The y values differ by 0.2, twice the tolerance.
  EXPECT_FALSE(VelmoExtensions::VectorsEqual(Vector2(1, 2), Vector2(1, 2.2f), 0.1f));
}

TEST(Toolbox, CurveFollowsTheBezierThroughThreeChildren) {
  test::TestWorld tw;
  SceneObject& points = tw->CreateObject("Points");
  const Vector3 corners[] = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
  for (const Vector3& p : corners) tw->CreateObject("P", &points.transform()).transform().setPosition(p);
  SceneObject& lineObject = tw->CreateObject("Line");
  auto& line = lineObject.AddComponent<engine::LineRenderer>();
  // With the argument 2 the curve is sampled at t = 0, 0.5 and 1, giving three points. At 0.5 the
  // weights are 0.25, 0.5 and 0.25, so the middle is (0.5 + 0.5, 0.5 * 2, 0) = (1, 1, 0). The
  // curve meets the outer corners but only bends towards the middle one.
  VelmoUtilities::Curve(line, 2.0f, points.transform());
  ASSERT_EQ(line.positionCount(), 3);
  EXPECT_EQ(line.positions[0], Vector3(0, 0, 0));
  EXPECT_EQ(line.positions[1], Vector3(1, 1, 0));
  EXPECT_EQ(line.positions[2], Vector3(2, 0, 0));
}

TEST(Toolbox, NamesAreCheckedAndCleaned) {
  const std::vector<char> allowed = {'a', 'b', 'c', ' '};
  struct Case {
    const char* name;
    short min, max;
    const std::vector<char>* chars;
    bool ok;
  };
  // The upper limit is exclusive: ten letters fail against 10 and nine pass. An empty name fails
  // even with a minimum of 0, as does a space at either end, while one inside passes when the list
  // allows it. A null list puts no limit on the letters.
  const Case cases[] = {
      {"hero", 3, 10, nullptr, true},   {"", 0, 10, nullptr, false},       {"ab", 3, 10, nullptr, false},
      {"abcdefghij", 3, 10, nullptr, false}, {"abcdefghi", 3, 10, nullptr, true}, {" hero", 3, 10, nullptr, false},
      {"hero ", 3, 10, nullptr, false}, {"ab ca", 3, 10, &allowed, true},  {"abd", 3, 10, &allowed, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VelmoExtensions::VerifyName(c.name, c.min, c.max, c.chars), c.ok) << '"' << c.name << '"';

  // The second argument is a set of single characters to drop, not a sequence to look for.
  EXPECT_EQ(VelmoExtensions::ReplaceChars("I-s_l-e", "-_"), "Isle");
  EXPECT_EQ(VelmoExtensions::ReplaceChars("", "-_"), "");
  EXPECT_EQ(VelmoExtensions::ReplaceChars("f.o.r.g.e", std::vector<char>{'.'}), "forge");
}

TEST(Toolbox, RandomNamesComeFromTheTableAndTheNamesAsset) {
  test::TestWorld tw;
  const auto& table = VelmoUtilities::RandomNames();
  EXPECT_EQ(table.size(), 84u);
  // Which name is drawn is left open, so the test only asks that each one is in the table.
  for (int i = 0; i < 20; ++i) {
    const std::string name = VelmoUtilities::GenerateRandomName();
    EXPECT_NE(std::find(table.begin(), table.end(), name), table.end()) << name;
  }
  engine::Json doc;
  std::vector<engine::ContentError> problems;
  // The asset is read here independently of the function under test. The list below cannot be
  // taken from an unread document, so a failure ends the test.
  ASSERT_TRUE(tw->assets().ReadJson(VelmoUtilities::kNamesResource, doc, problems));
  const auto names = doc["Names"].get<std::vector<std::string>>();
  const std::string fromAsset = VelmoUtilities::GenerateRandomNameJson();
  EXPECT_NE(std::find(names.begin(), names.end(), fromAsset), names.end()) << fromAsset;
}

TEST(Toolbox, PropertyShortcutsShareOneBlockUntilCleared) {
  test::TestWorld tw;
  auto& first = tw->CreateObject("A").AddComponent<engine::MeshRenderer>();
  auto& second = tw->CreateObject("B").AddComponent<engine::MeshRenderer>();
  // The shared block belongs to no world and may still hold values from an earlier test, so it is
  // emptied first.
  VelmoUtilities::ClearMaterialPropertyBlock();
  VelmoUtilities::ChangeMaterialColor(first, Color(1, 0, 0, 1), "_Color");
  VelmoUtilities::ChangeMaterialTexture(second, "sprites/Wood", "_MainTex");
  EXPECT_EQ(first.propertyBlock().GetColor("_Color"), Color(1, 0, 0, 1));
  // The first renderer keeps the block as it was when its colour was set, so the texture added
  // later does not show up in it.
  EXPECT_FALSE(first.propertyBlock().HasProperty("_MainTex"));
  // The second renderer got the colour set earlier too: the block is shared.
  EXPECT_EQ(second.propertyBlock().GetColor("_Color"), Color(1, 0, 0, 1));
  EXPECT_EQ(second.propertyBlock().GetTexture("_MainTex"), "sprites/Wood");
  VelmoUtilities::ClearMaterialPropertyBlock();
  VelmoUtilities::ChangeMaterialColorAndTexture(first, Color(0, 1, 0, 1), "sprites/Stone", "_Tint", "_Tex");
  // Applying the block replaces everything the renderer had, so the old "_Color" is gone once the
  // shared block was cleared.
  EXPECT_FALSE(first.propertyBlock().HasProperty("_Color"));
  EXPECT_EQ(first.propertyBlock().GetTexture("_Tex"), "sprites/Stone");
  // Leaves the shared block empty for whichever test runs next.
  VelmoUtilities::ClearMaterialPropertyBlock();
}
