/*
 * Runs coroutines through a RoutineScheduler one simulated frame at a time, checking when each
 * wait resumes and what happens to a routine that is stopped or throws. Frame() advances the
 * static Time clock and then calls the scheduler's ticks in a fixed order, while the routines
 * report back through a log or the frame number at which they resumed. Time is shared by the whole
 * process, so it is reset around each test. Start gives a handle for one routine, and the owner
 * number passed to it lets StopAll end a group.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/run/RoutineScheduler.h"
#include "engine/run/Time.h"

namespace engine {
namespace {

// Arbitrary owner numbers; they just have to differ, so that stopping one owner can be seen to
// spare the other.
constexpr std::uint64_t kOwner = 7;
constexpr std::uint64_t kOther = 8;

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }

  // One frame in the world's order: physics steps, Update, routines, end of frame.
  void Frame(float dt = 0.1f, const std::function<void()>& update = {}) {
    Time::BeginFrame(dt);
    // A frame may hold no physics step, one or several. With a step of 0.25 s and frames of 0.1 s,
    // the first step comes due in the third frame.
    while (Time::FixedStepDue()) {
      Time::BeginFixedStep();
      scheduler.TickFixed();
      Time::EndFixedStep();
    }
    // The default argument is an empty function, which tests false; calling it would throw.
    if (update) update();
    scheduler.TickUpdate();
    scheduler.TickEndOfFrame();
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }

  RoutineScheduler scheduler;
  std::vector<std::string> log;
};

// The wait is taken by value so that it lives in the coroutine's own frame. A reference would
// dangle, since the caller's temporary is gone long before the routine resumes.
template <class Awaitable>
Routine MarkAfter(Awaitable wait, int* resumedAt) {
  co_await wait;
  *resumedAt = Time::frameCount;
}

// Ticks are counted from the frame in which the routine started, so 0 means it resumed within that
// same frame.
struct AwaitCase {
  const char* name;
  std::function<Routine(int*)> start;
  float timeScale;
  float fixedDeltaTime;
  int expectedTicksLater;
};

TEST_F(RoutineTest, EachWaitResumesWhenItShould) {
  // At half speed each 0.1 s frame adds 0.05 s of game time, so a wait of 0.5 takes 10 frames.
  // WaitRealtime counts unscaled time and needs 5 frames even at scale 0. With 0.25 s physics
  // steps, the first step after frame 1 falls in frame 3, two ticks later.
  const std::vector<AwaitCase> cases = {
      {"Wait 0.7", [](int* at) { return MarkAfter(Wait(0.7f), at); }, 1.0f, 0.02f, 7},
      {"Wait 0.3 despite float sums", [](int* at) { return MarkAfter(Wait(0.3f), at); }, 1.0f, 0.02f, 3},
      {"Wait 0 is the next frame", [](int* at) { return MarkAfter(Wait(0.0f), at); }, 1.0f, 0.02f, 1},
      {"Wait in half-speed time", [](int* at) { return MarkAfter(Wait(0.5f), at); }, 0.5f, 0.02f, 10},
      {"WaitRealtime ignores a stopped clock", [](int* at) { return MarkAfter(WaitRealtime(0.5f), at); }, 0.0f,
       0.02f, 5},
      {"NextFrame", [](int* at) { return MarkAfter(NextFrame(), at); }, 1.0f, 0.02f, 1},
      {"WaitFixed waits for a physics step", [](int* at) { return MarkAfter(WaitFixed(), at); }, 1.0f, 0.25f, 2},
      {"WaitEndOfFrame is this frame's end", [](int* at) { return MarkAfter(WaitEndOfFrame(), at); }, 1.0f,
       0.02f, 0},
  };
  for (const AwaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Time::Reset();
    Time::timeScale = c.timeScale;
    Time::fixedDeltaTime = c.fixedDeltaTime;
    // -1 marks a routine that has not resumed. The loop below gives up after frame 20, and the
    // result of -2 then matches no expected value, so a stuck routine fails instead of hanging.
    int resumedAt = -1;
    // Started from Update in frame 1, as a behaviour would.
    Frame(0.1f, [&] { scheduler.Start(kOwner, c.start(&resumedAt)); });
    for (int f = 2; f <= 20 && resumedAt < 0; ++f) Frame();
    EXPECT_EQ(resumedAt - 1, c.expectedTicksLater);
    // The scheduler is shared by all rows, so each must end with nothing left running.
    EXPECT_EQ(scheduler.RunningCount(), 0u);
  }
}

// The name is passed by value because it is used again after the wait; the log is a reference to
// something that outlives the routine.
Routine Logged(std::vector<std::string>& log, std::string name) {
  log.push_back(name + " begins");
  co_await Wait(0.2f);
  log.push_back(name + " ends");
}

TEST_F(RoutineTest, BodyRunsAtOnceUpToItsFirstWait) {
  // Start itself runs the body to its first co_await, so the first log entry is there before any
  // frame has passed. The 0.2 s wait then takes two frames of 0.1 s.
  const RoutineHandle h = scheduler.Start(kOwner, Logged(log, "blink"));
  EXPECT_EQ(log, (std::vector<std::string>{"blink begins"}));
  EXPECT_TRUE(scheduler.IsRunning(h));
  Frames(2);
  EXPECT_EQ(log.back(), "blink ends");
  EXPECT_FALSE(scheduler.IsRunning(h));
}

// Crosses the phases in an order that needs three frames with time in them: a wait for a phase
// already past in this frame is met in a later one.
Routine Phases(std::vector<std::string>& log) {
  co_await WaitFixed();
  log.push_back("fixed");
  co_await NextFrame();
  log.push_back("update");
  co_await WaitEndOfFrame();
  log.push_back("end of frame");
  co_await WaitFixed();
  log.push_back("fixed again");
}

TEST_F(RoutineTest, PhaseWaitsFollowTheFrameOrder) {
  scheduler.Start(kOwner, Phases(log));
  Frame(0.02f);  // one physics step, then Update, then the end of the frame
  EXPECT_EQ(log, (std::vector<std::string>{"fixed"})) << "NextFrame from a physics step is next frame";
  // Update and end of frame come in the same frame here, because WaitEndOfFrame was reached before
  // that frame's last tick.
  Frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"fixed", "update", "end of frame"}));
  Frame(0.0f);  // no physics step in a frame of no time
  EXPECT_EQ(log.size(), 3u);
  Frame(0.02f);
  EXPECT_EQ(log.back(), "fixed again");
}

Routine StartsAnother(RoutineScheduler& s, std::vector<std::string>& log, bool atEndOfFrame) {
  if (atEndOfFrame) {
    co_await WaitEndOfFrame();
  } else {
    co_await NextFrame();
  }
  log.push_back("outer resumed at " + std::to_string(Time::frameCount));
  // The lambda captures nothing and takes what it needs as parameters. Captures live in the lambda
  // object, a temporary that dies after this statement, while parameters are kept in the coroutine
  // frame until the routine ends.
  s.Start(kOwner, [](std::vector<std::string>& l, bool end) -> Routine {
    if (end) {
      co_await WaitEndOfFrame();
    } else {
      co_await Wait(0.0f);
    }
    l.push_back("inner resumed at " + std::to_string(Time::frameCount));
  }(log, atEndOfFrame));
}

// The inner wait could already be met in the tick that started it, so this shows that a tick
// leaves newcomers alone. The first pass resumes in frames 1 and 2, the second in frames 3 and 4,
// hence the expectations relative to frameCount.
TEST_F(RoutineTest, ARoutineStartedDuringATickWaitsForTheNextOne) {
  for (bool atEnd : {false, true}) {
    SCOPED_TRACE(atEnd ? "end of frame" : "update");
    log.clear();
    scheduler.Start(kOwner, StartsAnother(scheduler, log, atEnd));
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"outer resumed at " + std::to_string(Time::frameCount - 1),
                                             "inner resumed at " + std::to_string(Time::frameCount)}));
  }
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileFollowTheirCondition) {
  bool open = false;
  int untilAt = -1;
  int whileAt = -1;
  // The conditions read the local flag by reference each time they are polled, so both routines
  // must finish before this test returns.
  scheduler.Start(kOwner, MarkAfter(WaitUntil([&] { return open; }), &untilAt));
  scheduler.Start(kOwner, MarkAfter(WaitWhile([&] { return !open; }), &whileAt));
  Frames(3);
  EXPECT_EQ(untilAt, -1);
  open = true;
  Frame();
  EXPECT_EQ(untilAt, 4);
  EXPECT_EQ(whileAt, 4);

  int alreadyMet = -1;
  // The condition is checked as soon as it is awaited, so the routine runs to its end inside
  // Start, while the frame count is still 4.
  scheduler.Start(kOwner, MarkAfter(WaitUntil([] { return true; }), &alreadyMet));
  EXPECT_EQ(alreadyMet, 4) << "a condition already true does not cost a frame";
}

// Counts its own destruction. As a local in a coroutine it dies with that coroutine's frame,
// whether the body ended or the frame was destroyed while suspended, which makes freed frames
// visible.
struct Probe {
  int* destroyed;
  ~Probe() { ++*destroyed; }
};

Routine Child(int* destroyed, std::vector<std::string>& log) {
  Probe p{destroyed};
  log.push_back("child waits");
  co_await Wait(0.2f);
  log.push_back("child done");
}

Routine Parent(int* destroyed, std::vector<std::string>& log) {
  Probe p{destroyed};
  log.push_back("parent begins");
  co_await Child(destroyed, log);
  log.push_back("parent continues");
  // Long enough to keep the parent suspended for the whole test, so its Probe is counted just when
  // something stops it.
  co_await Wait(100.0f);
  log.push_back("never");
}

// The child's wait of 0.2 s ends in the second frame, and the parent goes on in that same tick
// without losing a frame.
TEST_F(RoutineTest, NestedRoutineResumesItsCallerWhenItEnds) {
  int destroyed = 0;
  scheduler.Start(kOwner, Parent(&destroyed, log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child waits"}));
  Frame();
  EXPECT_EQ(log.size(), 2u);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child waits", "child done", "parent continues"}));
  EXPECT_EQ(destroyed, 1) << "the child's frame is gone once it finished";
}

TEST_F(RoutineTest, StopAllDestroysSuspendedFramesOfThatOwnerOnly) {
  int destroyed = 0;
  int otherDestroyed = 0;
  const RoutineHandle mine = scheduler.Start(kOwner, Parent(&destroyed, log));
  const RoutineHandle theirs = scheduler.Start(kOther, Parent(&otherDestroyed, log));
  Frame();
  scheduler.StopAll(kOwner);
  EXPECT_EQ(destroyed, 2) << "parent and nested child frames are freed at once";
  EXPECT_FALSE(scheduler.IsRunning(mine));
  EXPECT_TRUE(scheduler.IsRunning(theirs));
  EXPECT_EQ(otherDestroyed, 0);

  scheduler.Stop(theirs);
  scheduler.Stop(theirs);  // stale handles are ignored
  // A default handle names no routine, so stopping it changes nothing.
  scheduler.Stop(RoutineHandle{});
  EXPECT_EQ(otherDestroyed, 2);
  EXPECT_EQ(scheduler.RunningCount(), 0u);
}

Routine StopsItself(RoutineScheduler& s, std::vector<std::string>& log) {
  co_await NextFrame();
  s.StopAll(kOwner);
  log.push_back("runs on to its next wait");
  co_await NextFrame();
  log.push_back("never");
}

// A coroutine cannot be destroyed while its own code is running. StopAll called from inside
// therefore takes effect when the body next suspends: the line after the call still runs, the one
// after the wait does not.
TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsNextWait) {
  const RoutineHandle h = scheduler.Start(kOwner, StopsItself(scheduler, log));
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"runs on to its next wait"}));
  EXPECT_FALSE(scheduler.IsRunning(h));
}

Routine Throws(std::vector<std::string>& log) {
  co_await NextFrame();
  throw std::runtime_error("broken");
}

// The child's exception is thrown again at the co_await in the parent, so an ordinary try block
// catches it and the parent can go on waiting.
Routine CatchesChild(std::vector<std::string>& log) {
  try {
    co_await Throws(log);
  } catch (const std::runtime_error& e) {
    log.push_back(std::string("caught ") + e.what());
  }
  co_await NextFrame();
  log.push_back("carries on");
}

// The same throwing routine runs twice, once awaited and once on its own. The awaited failure is
// caught by its parent, so the hook hears just the bare one.
TEST_F(RoutineTest, ExceptionsReachTheAwaitingRoutineOrTheErrorHook) {
  std::vector<std::string> errors;
  scheduler.onError = [&](const std::string& m) { errors.push_back(m); };
  scheduler.Start(kOwner, CatchesChild(log));
  const RoutineHandle bare = scheduler.Start(kOwner, Throws(log));
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"caught broken", "carries on"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken"), std::string::npos);
  EXPECT_FALSE(scheduler.IsRunning(bare));
}

// The condition is polled once when the wait begins and again in the first frame, where the second
// call throws. The count stays at 2 over the remaining frames because the failed routine is no
// longer polled.
TEST_F(RoutineTest, ThrowingConditionEndsOnlyItsRoutine) {
  std::vector<std::string> errors;
  scheduler.onError = [&](const std::string& m) { errors.push_back(m); };
  int calls = 0;
  const RoutineHandle h = scheduler.Start(kOwner, [](int* n) -> Routine {
    co_await WaitUntil([n]() -> bool {
      if (++*n > 1) throw std::logic_error("bad condition");
      return false;
    });
  }(&calls));
  Frames(3);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(scheduler.IsRunning(h));
}

}  // namespace
}  // namespace engine
