/*
 * Drives a scheduler of named, owned callbacks through simulated frames and checks what ran and in
 * which order. A frame first advances the global scaled time and then ticks the scheduler, which
 * runs whatever has come due. Callbacks append to a log, so order and count are checked together.
 * Time is static state and is reset around the tests so that none inherits another's clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run/DelayedCalls.h"
#include "engine/run/Time.h"

namespace engine {
namespace {

constexpr std::uint64_t kOwner = 3;
constexpr std::uint64_t kOther = 4;

class DelayedCallsTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }

  void Frame(float dt = 0.1f) {
    // Time has to move before the tick, or calls falling due in this frame would wait for the next
    // one.
    Time::BeginFrame(dt);
    calls.Tick();
  }
  std::function<void()> Record(std::string what) {
    // The text is copied into the callback, but the log is reached through the fixture, which
    // therefore has to outlive the scheduled calls.
    return [this, what] { log.push_back(what); };
  }

  DelayedCalls calls;
  std::vector<std::string> log;
};

TEST_F(DelayedCallsTest, DueCallsRunInDueOrderWithTiesInSchedulingOrder) {
  calls.Schedule(kOwner, "late", 0.3f, 0, Record("late"));
  calls.Schedule(kOwner, "a", 0.1f, 0, Record("a"));
  calls.Schedule(kOther, "b", 0.1f, 0, Record("b"));
  // Due at 0.05, 0.15 and 0.25 within the frame, so it runs once before a and b at 0.1 and twice
  // more before late at 0.3.
  calls.Schedule(kOwner, "repeat", 0.05f, 0.1f, Record("repeat"));
  Frame(0.3f);  // one long frame: everything due so far, interleaved by due time
  EXPECT_EQ(log, (std::vector<std::string>{"repeat", "a", "b", "repeat", "repeat", "late"}));
  EXPECT_FALSE(calls.IsInvoking(kOwner, "late"));
  EXPECT_TRUE(calls.IsInvoking(kOwner, "repeat"));
}

TEST_F(DelayedCallsTest, ZeroDelayWaitsForTheNextTick) {
  calls.Schedule(kOwner, "Die", 0.0f, 0, Record("Die"));
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(calls.IsInvoking(kOwner, "Die"));
  calls.Tick();  // same frame, no time passed
  EXPECT_EQ(log, (std::vector<std::string>{"Die"}));
  // Without a name, the query covers any pending call of that owner.
  EXPECT_FALSE(calls.IsInvoking(kOwner));
}

TEST_F(DelayedCallsTest, CancelByNameTouchesOnlyThatOwnersCallsOfThatName) {
  calls.Schedule(kOwner, "Respawn", 0.5f, 0, Record("Respawn 1"));
  calls.Schedule(kOwner, "Respawn", 0.7f, 0, Record("Respawn 2"));
  calls.Schedule(kOwner, "ResetHitCD", 0.5f, 0, Record("ResetHitCD"));
  calls.Schedule(kOther, "Respawn", 0.5f, 0, Record("other Respawn"));
  // One cancel removes both calls of this name, and the second of run time below passes 0.5 and
  // 0.7 to prove that neither fires.
  calls.Cancel(kOwner, "Respawn");
  EXPECT_FALSE(calls.IsInvoking(kOwner, "Respawn"));
  EXPECT_TRUE(calls.IsInvoking(kOwner, "ResetHitCD"));
  EXPECT_TRUE(calls.IsInvoking(kOther, "Respawn"));
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"ResetHitCD", "other Respawn"}));

  calls.Schedule(kOwner, "a", 1.0f, 0, Record("a"));
  calls.Schedule(kOwner, "b", 1.0f, 1.0f, Record("b"));
  calls.CancelAll(kOwner);
  EXPECT_FALSE(calls.IsInvoking(kOwner));
  EXPECT_EQ(calls.Count(), 0u);
}

TEST_F(DelayedCallsTest, RepeatingCallRunsEveryRateUntilCancelled) {
  int runs = 0;
  calls.Schedule(kOwner, "Tick", 0.1f, 0.2f, [&] { ++runs; });
  for (int i = 0; i < 10; ++i) Frame();  // calls at 0.1, 0.3, 0.5, 0.7, 0.9
  EXPECT_EQ(runs, 5);
  calls.Cancel(kOwner, "Tick");
  // The next run would have been due at 1.1, well inside this second batch of frames.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(runs, 5);
}

TEST_F(DelayedCallsTest, CallsMayScheduleAndCancelDuringTheTick) {
  // This callback changes the list while it is being run: it adds a call that is already due and
  // removes one due in the same tick. The tick must neither pick up the new call nor run the
  // removed one.
  calls.Schedule(kOwner, "first", 0.1f, 0, [&] {
    log.push_back("first");
    EXPECT_FALSE(calls.IsInvoking(kOwner, "first")) << "a one-shot call is no longer pending while it runs";
    calls.Schedule(kOwner, "again", 0.0f, 0, Record("again"));
    calls.Cancel(kOwner, "doomed");
  });
  calls.Schedule(kOwner, "doomed", 0.1f, 0, Record("doomed"));
  calls.Schedule(kOwner, "self", 0.1f, 0.1f, [&] {
    log.push_back("self");
    // A repeating call that cancels itself must not be queued again once it returns.
    calls.Cancel(kOwner, "self");
  });
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "self"})) << "scheduled now runs next tick; cancelled is skipped";
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "self", "again"}));
  Frame();
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(DelayedCallsTest, ScaledTimeDrivesTheDelay) {
  Time::timeScale = 0.0f;
  calls.Schedule(kOwner, "x", 0.1f, 0, Record("x"));
  // With the scale at zero, these frames add no scaled time, so the 0.1 delay is still whole when
  // the scale returns to 1.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(log.empty());
  Time::timeScale = 1.0f;
  Frame();
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace engine
