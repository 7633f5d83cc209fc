/*
 * Drives a TweenRunner by hand, one Tick per simulated frame, and checks what it writes into local
 * variables, which callbacks run and how many tweens are left. The fixture gives each test a fresh
 * runner. Tweens read and write the test's locals through captured references, so the runner must
 * not tick once those locals are gone. Each test starts tweens, advances a known number of frames
 * and compares at chosen moments, so the order of Tick, Kill and outside writes is part of what is
 * tested. The last test reaches tweens through a whole TestWorld instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/run/TweenRunner.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

constexpr std::uint64_t kA = 1;
constexpr std::uint64_t kB = 2;
constexpr std::uint64_t kC = 3;

class TweenTest : public ::testing::Test {
 protected:
  void Frames(int n, float dt = 0.1f) {
    // Tick takes the game time step first and the real time step second. Both are equal here, so
    // realtime and ordinary tweens advance alike.
    for (int i = 0; i < n; ++i) tweens.Tick(dt, dt);
  }
  // A float tween on `value` through get/set, as game code writes them.
  Tween FloatOn(std::uint64_t target, float& value, float to, float duration) {
    return tweens.Float(target, [&value] { return value; }, [&value](float v) { value = v; }, to, duration);
  }

  TweenRunner tweens;
};

TEST_F(TweenTest, ReachesTheTargetExactlyAndCompletesOnce) {
  // Back and elastic curves overshoot and bounce touches the end early, so arriving at the target
  // value cannot be what ends a tween; only the elapsed time can.
  for (Ease ease : {Ease::Linear, Ease::OutBack, Ease::InOutElastic, Ease::OutBounce}) {
    SCOPED_TRACE(std::string(EaseName(ease)));
    float x = 2.3f;
    int completed = 0;
    FloatOn(kA, x, 7.1f, 1.0f).SetEase(ease).OnComplete([&] { ++completed; });
    Frames(9);
    EXPECT_NE(x, 7.1f);
    EXPECT_TRUE(tweens.IsTweening(kA));
    Frames(1);
    // Compared exactly on purpose: the last write has to be the target itself, not 2.3 + 4.8 * 1
    // with its rounding.
    EXPECT_EQ(x, 7.1f);
    EXPECT_EQ(completed, 1);
    Frames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens.IsTweening(kA));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
  }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  float x = 0.0f;
  int writes = 0;
  tweens.Float(kA, [&] { return x; }, [&](float v) { x = v; ++writes; }, 10.0f, 1.0f).SetDelay(0.45f);
  Frames(3);
  EXPECT_EQ(writes, 0) << "nothing is touched during the delay";
  x = 4.0f;  // something else moved it meanwhile
  Frames(2);
  // Five frames make 0.5 s, which is 0.05 s past the delay: 4 + (10 - 4) * 0.05 = 4.3. A start
  // value read at creation would give 0.5 instead.
  EXPECT_FLOAT_EQ(x, 4.3f) << "starts from 4, with the 0.05 s of the frame left after the delay";
  Frames(5);
  EXPECT_FLOAT_EQ(x, 7.3f);
  Frames(5);
  EXPECT_EQ(x, 10.0f);
}

// One looping setup over 0 to 1 with passes of one second, and the values expected 0.5, 1.25 and
// 2.0 seconds after the start. A loop count of -1 never completes.
struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  Ease ease;
  float at0_5, at1_25, at2_0;
  bool completes;
};

TEST_F(TweenTest, LoopsRestartBounceOrAddUp) {
  // At 1.25 s the second pass is a quarter done. Restart gives 0.25, Yoyo 1 - 0.25 = 0.75 and
  // Incremental 1 + 0.25. With OutQuad the way back runs the curve in reverse, so it is read at
  // 0.75: 1 - 0.25 * 0.25 = 0.9375. Easing the way back afresh would give 0.5625.
  const LoopCase cases[] = {
      {"restart twice", 2, LoopType::Restart, Ease::Linear, 0.5f, 0.25f, 1.0f, true},
      {"there and back", 2, LoopType::Yoyo, Ease::Linear, 0.5f, 0.75f, 0.0f, true},
      {"back pass mirrors the ease", 2, LoopType::Yoyo, Ease::OutQuad, 0.75f, 0.9375f, 0.0f, true},
      {"incremental", 2, LoopType::Incremental, Ease::Linear, 0.5f, 1.25f, 2.0f, true},
      {"ping-pong for ever", -1, LoopType::Yoyo, Ease::Linear, 0.5f, 0.75f, 0.0f, false},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    float v = -1.0f;
    int completed = 0;
    tweens.Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; })
        .SetLoops(c.loops, c.type)
        .SetEase(c.ease)
        .OnComplete([&] { ++completed; });
    // Steps of 0.25 are exact in binary, so the pass ends at 1.0 and 2.0 s are hit without drift.
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(v, c.at0_5);
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(v, c.at1_25);
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(v, c.at2_0);
    EXPECT_EQ(completed, c.completes ? 1 : 0);
    EXPECT_EQ(tweens.ActiveCount(), c.completes ? 0u : 1u);
    // The endless tween would otherwise stay in the runner, holding references to v and completed,
    // which end with this iteration.
    tweens.KillAll();
  }
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
  float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
  int completedA = 0, completedB = 0, completedC = 0;
  FloatOn(kA, a, 10.0f, 1.0f).OnComplete([&] { ++completedA; });
  FloatOn(kB, b, 10.0f, 1.0f).OnComplete([&] { ++completedB; });
  FloatOn(kC, c, 10.0f, 1.0f).SetDelay(5.0f).OnComplete([&] { ++completedC; });
  // Shares kC with the delayed tween, so the one Kill(kC, true) below has to finish both.
  Tween bounce = FloatOn(kC, d, 10.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
  Frames(3);
  tweens.Kill(kA);
  tweens.Kill(kB, true);
  // The delayed tween has not read its start yet; an outside change now must not alter where it
  // ends.
  c = 2.0f;
  tweens.Kill(kC, true);
  EXPECT_FLOAT_EQ(a, 3.0f);
  EXPECT_EQ(completedA, 0);
  EXPECT_EQ(b, 10.0f);
  EXPECT_EQ(completedB, 1);
  EXPECT_EQ(c, 10.0f) << "a delayed tween completed at once still ends on its target";
  EXPECT_EQ(completedC, 1);
  EXPECT_EQ(d, 0.0f) << "there and back ends where it began";
  EXPECT_FALSE(bounce.isActive());
  // Long enough for the killed tweens to have finished, which would show in a or in a second
  // completion.
  Frames(10);
  EXPECT_FLOAT_EQ(a, 3.0f);
  EXPECT_EQ(completedB, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenWhoseTargetDiedIsDroppedSilently) {
  bool alive = true;
  float x = 0.0f;
  int writes = 0;
  int reads = 0;
  int completed = 0;
  tweens.Float(kA, [&] { return x; }, [&](float v) { x = v; ++writes; }, 10.0f, 1.0f)
      .SetAlive([&] { return alive; })
      .OnComplete([&] { ++completed; });
  // Counts reads too, because a tween still in its delay has not fetched its start value. Its
  // owner dies at 0.3 s, before the 0.5 s delay is over.
  tweens.Float(kB, [&] { ++reads; return x; }, [&](float) { ++writes; }, 10.0f, 1.0f)
      .SetDelay(0.5f)
      .SetAlive([&] { return alive; });
  Frames(3);
  const int writesBefore = writes;
  alive = false;
  Frames(10);
  EXPECT_EQ(writes, writesBefore);
  EXPECT_EQ(reads, 0) << "died during its delay: never read";
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  tweens.Kill(kA, true);  // nothing left to complete
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, ATimerFiresOnceAfterItsTimeUnlessItsLifeEndsOrItIsKilled) {
  int plain = 0, tied = 0, killed = 0;
  bool alive = true;
  tweens.Timer(0.5f, [&] { ++plain; });
  tweens.Timer(0.5f, [&] { ++tied; }).SetAlive([&] { return alive; });
  Tween stopped = tweens.Timer(0.5f, [&] { ++killed; });
  // A timer belongs to no target: killing every tween of a target leaves it running.
  tweens.Kill(kA);
  Frames(3, 0.125f);
  EXPECT_EQ(plain + tied + killed, 0) << "0.375 s of 0.5 s";
  // Both endings come after 0.375 s and before the frame that reaches 0.5 s, so each timer is
  // stopped at the last moment it can be.
  stopped.Kill();
  alive = false;
  Frames(1, 0.125f);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(tied, 0);
  EXPECT_EQ(killed, 0);
  Frames(10);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, RealtimeTweensRunWhileGameTimeIsStopped) {
  float menu = 0.0f;
  float world = 0.0f;
  FloatOn(kA, menu, 1.0f, 0.5f).SetRealtime();
  FloatOn(kB, world, 1.0f, 0.5f);
  // Five ticks with a game step of zero and a real step of 0.1 add up to the whole 0.5 s for the
  // realtime tween alone.
  for (int i = 0; i < 5; ++i) tweens.Tick(0.0f, 0.1f);
  EXPECT_EQ(menu, 1.0f);
  EXPECT_EQ(world, 0.0f);
  EXPECT_TRUE(tweens.IsTweening(kB));
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  int zWrites = 0;
  int chainedDone = 0;
  // Starts a new tween on the same target from inside a completion, while the runner is still in
  // its Tick.
  FloatOn(kA, x, 10.0f, 0.5f).OnComplete([&] {
    FloatOn(kA, x, 0.0f, 1.0f).OnComplete([&] { ++chainedDone; });  // and back
  });
  // y is 0.1 after the first frame and 0.2 after the second, so the 0.15 limit makes the kills
  // happen in frame two. The kC tween was added later and runs later in a frame, so its only write
  // is from frame one.
  FloatOn(kB, y, 1.0f, 1.0f).OnUpdate([&] {
    if (y < 0.15f) return;
    tweens.Kill(kC);  // not yet run this frame
    tweens.Kill(kB);  // itself
  });
  tweens.Float(kC, [&] { return z; }, [&](float v) { z = v; ++zWrites; }, 1.0f, 1.0f);

  Frames(5);
  EXPECT_EQ(x, 10.0f) << "the chained tween starts moving next frame";
  EXPECT_EQ(zWrites, 1) << "killed in the second frame before its turn";
  EXPECT_FLOAT_EQ(y, 0.2f);
  EXPECT_FALSE(tweens.IsTweening(kB));
  Frames(1);
  // The sixth frame is the first of the way back: 10 - 10 * 0.1 = 9. Nine more complete its
  // second.
  EXPECT_FLOAT_EQ(x, 9.0f);
  Frames(9);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(chainedDone, 1);
}

TEST_F(TweenTest, AStaleHandleCannotTouchTheTweenThatReusedItsSlot) {
  float x = 0.0f;
  float y = 0.0f;
  bool staleCompleted = false;
  Tween old = FloatOn(kA, x, 1.0f, 0.1f);
  Frames(1);
  // The slot is free for reuse only once the first tween has ended, so the rest means nothing if
  // this fails.
  ASSERT_FALSE(old.isActive());
  Tween fresh = FloatOn(kB, y, 1.0f, 1.0f);
  // If the old handle reached the new tween, the delay would hold y at 0 and the completing kill
  // would end it early.
  old.SetDelay(100.0f).OnComplete([&] { staleCompleted = true; });
  old.Kill(true);
  EXPECT_TRUE(fresh.isActive());
  Frames(10);
  EXPECT_EQ(y, 1.0f);
  EXPECT_FALSE(staleCompleted);
}

TEST_F(TweenTest, GoingPastTheCapacityWarnsOnceAndStillRuns) {
  std::vector<std::string> warnings;
  tweens.onWarning = [&](const std::string& m) { warnings.push_back(m); };
  tweens.SetCapacity(2);
  float v[4] = {};
  // The third tween is the first past the capacity of 2; the fourth is past it too but must not
  // warn again.
  for (int i = 0; i < 4; ++i) FloatOn(static_cast<std::uint64_t>(10 + i), v[i], 1.0f, 0.2f);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(tweens.ActiveCount(), 4u);
  Frames(2);
  for (float f : v) EXPECT_EQ(f, 1.0f);
}

TEST_F(TweenTest, VectorsColoursRotationsAndRelativeEnds) {
  Quaternion q(1, 0, 0, 0);
  Color c = Color::Black();
  Vector3 p(1.0f);
  float instant = 0.0f;
  bool instantDone = false;
  tweens.Quat(kA, [&] { return q; }, [&](Quaternion v) { q = v; }, math::Euler(0, 90, 0), 1.0f);
  tweens.Rgba(kB, [&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0, 0), 1.0f);
  // A relative end is added to the start: (1, 1, 1) + (0, 2, 0) = (1, 3, 1). Halfway y is 2, where
  // an absolute end would give 1.5.
  tweens.Vec3(kC, [&] { return p; }, [&](Vector3 v) { p = v; }, Vector3(0, 2, 0), 1.0f).SetRelative();
  FloatOn(kC, instant, 5.0f, 0.0f).OnComplete([&] { instantDone = true; });
  Frames(5);
  EXPECT_NEAR(math::EulerAngles(q).y, 45.0f, 1e-3f) << "slerp, not a component blend";
  // Averaging the components of two rotations 90° apart gives a length of about 0.92, so a length
  // of 1 rules that out.
  EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(c.g, 0.25f);
  EXPECT_FLOAT_EQ(c.a, 0.5f);
  EXPECT_FLOAT_EQ(p.y, 2.0f);
  EXPECT_EQ(instant, 5.0f);
  EXPECT_TRUE(instantDone);
  Frames(5);
  EXPECT_EQ(p, Vector3(1, 3, 1));
  EXPECT_EQ(c, Color(1, 0.5f, 0, 0));
}

// Turning by Euler angles goes the long way round: a quaternion blend would take the short arc
// (1000° is -80° away) and a spin of 360° would not move at all.
TEST(TransformTween, EulerTurnsGoThroughTheWholeAngleAndSpinsKeepSpinning) {
  test::TestWorld tw;
  SceneObject& turner = tw->CreateObject("Turner");
  SceneObject& spinner = tw->CreateObject("Spinner");
  TweenEulerAngles(turner, Vector3(0, 1000, 0), 1.0f);
  TweenLocalEulerBy(spinner, Vector3(0, 0, 360), 0.5f).SetLoops(-1);
  // A quarter of 1000° is 250°, and half of a 0.5 s turn is 180°. Later readings wrap: 500° reads
  // as 140° and the final 1000° as 280°.
  tw.Advance(0.25f);
  EXPECT_NEAR(turner.transform().eulerAngles().y, 250.0f, 0.5f);
  EXPECT_NEAR(spinner.transform().localEulerAngles().z, 180.0f, 0.5f);
  tw.Advance(0.25f);
  EXPECT_NEAR(turner.transform().eulerAngles().y, 140.0f, 0.5f) << "half of 1000°";
  tw.Advance(0.6f);
  EXPECT_NEAR(turner.transform().eulerAngles().y, 280.0f, 0.5f);
  EXPECT_TRUE(tw->tweens().IsTweening(spinner.instanceId())) << "an endless spin never completes";
}

}  // namespace
}  // namespace engine
