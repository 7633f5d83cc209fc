// The endless spinners: the tween-driven Rotator and the per-frame EngineRotator.
#include <gtest/gtest.h>

#include <cmath>

#include "presentation/EngineRotator.h"
#include "presentation/Rotator.h"
#include "support/TestWorld.h"

namespace {

// The angle in degrees of the rotation taking a to b.
float DegreesBetween(const Quaternion& a, const Quaternion& b) {
  // The dot product of two unit quaternions is the cosine of half the angle between them: 0.707
  // gives 45 degrees, doubled to 90. The absolute value is needed because q and -q are the same
  // rotation, and the cap at one keeps rounding from pushing acos out of its range into NaN.
  const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return 2.0f * std::acos(d) * engine::math::kRad2Deg;
}

// The axis must have unit length, as angleAxis does not normalise it.
Quaternion Turn(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * engine::math::kDeg2Rad, axis);
}

// One object, already turned so that its own axes differ from the world's.
std::string SpinnerScene(const std::string& component) {
  // With this start rotation, turning about the object's own axis and about the world's give
  // different results, so a mix-up of the two shows in the tests.
  return R"({"objects": [{"id": "s", "name": "Spinner", "rotation": [0, 90, 30], "components": [)" +
         component + "]}]}";
}

}  // namespace

// Compares the spinner with a rotation computed directly from the elapsed time, so that drift over
// many laps would show. A rotation carries no lap count, so -540 degrees compares equal to -180.
TEST(Rotator, TurnsAWholeLapPerPeriodAboutItsOwnAxisForEver) {
  struct Case {
    const char* direction;
    bool inverse;
    Vector3 axis;
  };
  const Case cases[] = {
      {"x", false, {1, 0, 0}},
      {"y", false, {0, 1, 0}},
      {"z", false, {0, 0, 1}},
      {"z", true, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.direction) + (c.inverse ? " inverse" : ""));
    test::TestWorld tw;
    tw.LoadScene(SpinnerScene(std::string(R"({"type": "Rotator", "rotationTimeSeconds": 4, "inverse": )") +
                              (c.inverse ? "true" : "false") + R"(, "rotationDirection": ")" + c.direction +
                              R"("})"));
    Transform& t = tw->Find("Spinner")->transform();
    const Quaternion start = t.localRotation();
    // The plain direction is the negative one; inverse makes it positive.
    const float lap = c.inverse ? 360.0f : -360.0f;
    int frames = 0;
    // A quarter lap, past one lap, and long after.
    for (int target : {60, 360, 6000}) {
      // Targets are total frame counts, so only the difference is stepped: 60, then 300, then
      // 5640.
      tw.Step(target - frames);
      frames = target;
      const float seconds = static_cast<float>(frames) * tw.frameTime();
      // Multiplying on the right applies the turn in the object's own axes. With a period of 4 s,
      // 60 frames are 1 s and -90 degrees, and 6000 frames are 100 s, or 25 whole laps.
      const Quaternion expected = start * Turn(lap * seconds / 4.0f, c.axis);
      EXPECT_LT(DegreesBetween(t.localRotation(), expected), 0.05f) << "after " << seconds << " s";
    }
  }
}

TEST(Rotator, UnknownDirectionTurnsAboutUp) {
  // 7 matches none of the directions, which exercises the fallback.
  EXPECT_EQ(Rotator::AxisOf(static_cast<Rotator::RotationDir>(7)), Vector3(0, 1, 0));
}

TEST(Rotator, StopsWithItsObject) {
  test::TestWorld tw;
  tw.LoadScene(SpinnerScene(R"({"type": "Rotator", "rotationTimeSeconds": 2, "rotationDirection": "y"})"));
  tw.Step(2);
  // Makes sure the tween was running, so that the zero below means it was ended and not that it
  // never began.
  ASSERT_EQ(tw->tweens().ActiveCount(), 1u);
  tw->Destroy(tw->Find("Spinner"));
  // A tween that outlived the object would go on turning a destroyed transform.
  tw.Step(2);
  EXPECT_EQ(tw->tweens().ActiveCount(), 0u);
}

TEST(EngineRotator, TurnsHalfALapPerSecondAboutItsOwnX) {
  for (bool negative : {false, true}) {
    SCOPED_TRACE(negative ? "negative" : "positive");
    test::TestWorld tw;
    tw.LoadScene(SpinnerScene(std::string(R"({"type": "EngineRotator", "negative": )") +
                              (negative ? "true" : "false") + "}"));
    SceneObject* so = tw->Find("Spinner");
    auto* spinner = so->GetComponent<EngineRotator>();
    EXPECT_EQ(spinner->MyTransform(), &so->transform());
    const Quaternion start = so->transform().localRotation();
    tw.Step(30);
    // 30 frames are half a second, so 90 degrees either way. Here the plain direction is positive,
    // the opposite of Rotator.
    const float degrees = (negative ? -180.0f : 180.0f) * 30.0f * tw.frameTime();
    EXPECT_LT(DegreesBetween(so->transform().localRotation(), start * Turn(degrees, Vector3(1, 0, 0))), 0.01f);
  }
}
