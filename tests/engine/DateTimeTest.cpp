/*
 * Pins down calendar arithmetic, the text forms of times and spans, and the replaceable clock.
 * Times are compared directly or through their text, which carries whole seconds only, so
 * fractions are checked through microseconds. The current clock is shared by the whole process, so
 * a test that installs its own must put the default back before that clock goes out of scope.
 */
#include "engine/platform/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Clock.h"

namespace engine {
namespace {

TEST(DateTimeTest, TextFormRoundTrips) {
  struct Case {
    DateTime time;
    const char* text;
  };
  const Case cases[] = {
      {DateTime(2026, 12, 23, 5, 18, 13), "12/23/2026 05:18:13"},
      {DateTime(2024, 2, 29, 23, 59, 59), "02/29/2024 23:59:59"},
      {DateTime::MinValue(), "01/01/0001 00:00:00"},
      {DateTime::MaxValue(), "12/31/9999 23:59:59"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.time.ToString(), c.text);
    // Parse returns an optional, so this comparison also fails when the text is rejected.
    EXPECT_EQ(DateTime::Parse(c.text), c.time) << c.text;
  }
  const DateTime t = DateTime(2026, 7, 4, 13, 2, 59);
  EXPECT_EQ(t.Year(), 2026);
  EXPECT_EQ(t.Month(), 7);
  EXPECT_EQ(t.Day(), 4);
  EXPECT_EQ(t.Hour(), 13);
  EXPECT_EQ(t.Minute(), 2);
  EXPECT_EQ(t.Second(), 59);
}

TEST(DateTimeTest, ParseAcceptsTheGeneralAndIsoFormsOnly) {
  const DateTime expected(2026, 1, 5, 5, 7, 9);
  // Slash dates may drop leading zeros and have spaces around them. The ISO form takes either a
  // space or a T before the time.
  for (const char* text : {"01/05/2026 05:07:09", "1/5/2026 5:7:9", "2026-01-05 05:07:09", "2026-01-05T05:07:09",
                           "  01/05/2026 05:07:09 "}) {
    EXPECT_EQ(DateTime::Parse(text), expected) << text;
  }
  // Near misses have to fail rather than carry over as constructor fields do: 02/30 does not
  // become March 2, and hour 24 does not become the next day. Missing times, two-digit years,
  // trailing characters and unpadded ISO months are refused too.
  for (const char* text : {"", "garbage", "02/30/2026 00:00:00", "02/29/2025 00:00:00", "13/01/2026 00:00:00",
                           "00/10/2026 00:00:00", "12/23/2026 24:00:00", "12/23/2026 05:60:00", "12/23/2026",
                           "12/23/26 05:18:13", "12/23/2026 05:18:13x", "12-23-2026 05:18:13",
                           "2026-1-05 05:07:09", "01/05/0000 00:00:00", "123/05/2026 05:07:09"}) {
    EXPECT_FALSE(DateTime::Parse(text).has_value()) << text;
  }
}

TEST(DateTimeTest, AddingCrossesMonthYearAndLeapDays) {
  struct Case {
    DateTime start;
    // A pointer to member lets one table drive the different Add methods, which therefore need to
    // keep this same signature.
    DateTime (DateTime::*add)(double) const;
    double amount;
    DateTime expected;
  };
  // The century rows follow the Gregorian rule: 2100 is not a leap year, 2000 is. January 31 plus
  // 30 days uses up February's 28 and lands on March 2. Adding 1.6 seconds rounds to 2, results
  // beyond the range stop at MinValue or MaxValue, and a NaN amount leaves the time as it was.
  const Case cases[] = {
      {DateTime(2026, 12, 31, 23, 0, 0), &DateTime::AddHours, 1, DateTime(2027, 1, 1, 0, 0, 0)},
      {DateTime(2026, 3, 1, 0, 0, 0), &DateTime::AddHours, -1, DateTime(2026, 2, 28, 23, 0, 0)},
      {DateTime(2024, 2, 28, 12, 0, 0), &DateTime::AddDays, 1, DateTime(2024, 2, 29, 12, 0, 0)},
      {DateTime(2023, 2, 28, 12, 0, 0), &DateTime::AddDays, 1, DateTime(2023, 3, 1, 12, 0, 0)},
      {DateTime(2100, 2, 28), &DateTime::AddDays, 1, DateTime(2100, 3, 1)},
      {DateTime(2000, 2, 28), &DateTime::AddDays, 1, DateTime(2000, 2, 29)},
      {DateTime(2026, 1, 31), &DateTime::AddDays, 30, DateTime(2026, 3, 2)},
      {DateTime(2026, 1, 1), &DateTime::AddDays, 365, DateTime(2027, 1, 1)},
      {DateTime(2026, 1, 1), &DateTime::AddDays, 0.5, DateTime(2026, 1, 1, 12, 0, 0)},
      {DateTime(2026, 1, 1), &DateTime::AddSeconds, 1.6, DateTime(2026, 1, 1, 0, 0, 2)},
      {DateTime(2026, 1, 1), &DateTime::AddMinutes, -1, DateTime(2025, 12, 31, 23, 59, 0)},
      {DateTime(9999, 12, 31), &DateTime::AddDays, 2, DateTime::MaxValue()},
      {DateTime(1, 1, 1, 1), &DateTime::AddDays, -1e300, DateTime::MinValue()},
      {DateTime(2026, 1, 1), &DateTime::AddSeconds, std::nan(""), DateTime(2026, 1, 1)},
  };
  for (const Case& c : cases) {
    // Comparing text makes a failure print readable dates, at the price of ignoring anything below
    // a second.
    EXPECT_EQ((c.start.*c.add)(c.amount).ToString(), c.expected.ToString())
        << c.start.ToString() << " + " << c.amount;
  }
  // Out-of-range fields carry over.
  EXPECT_EQ(DateTime(2026, 1, 32), DateTime(2026, 2, 1));
  // Months carry in both directions: 13 is January of the next year and 0 is December of the year
  // before.
  EXPECT_EQ(DateTime(2026, 13, 1), DateTime(2027, 1, 1));
  EXPECT_EQ(DateTime(2026, 0, 1), DateTime(2025, 12, 1));
}

TEST(DateTimeTest, DifferencesAndComparisons) {
  const DateTime a(2026, 1, 1, 12, 0, 0);
  const DateTime b(2026, 1, 2, 0, 0, 0);
  const TimeSpan span = b - a;
  EXPECT_EQ(span.TotalSeconds(), 43200.0);
  EXPECT_EQ(span.TotalMinutes(), 720.0);
  EXPECT_EQ(span.TotalHours(), 12.0);
  EXPECT_EQ(span.TotalDays(), 0.5);
  EXPECT_EQ((a - b).TotalHours(), -12.0);
  EXPECT_EQ(a + span, b);
  EXPECT_EQ(b - span, a);
  EXPECT_LT(a, b);
  EXPECT_GT(b, a);
  // The length depends on which February lies between the dates. The first pair spans February
  // 2027 with 28 days, the second February 2028 with 29.
  EXPECT_EQ((DateTime(2027, 3, 1) - DateTime(2026, 3, 1)).TotalDays(), 365.0);
  EXPECT_EQ((DateTime(2028, 3, 1) - DateTime(2027, 3, 1)).TotalDays(), 366.0);
}

TEST(ClockTest, FixedClockStandsInForTheSystemClock) {
  const DateTime systemNow = Clock::Current().Now();
  EXPECT_GE(systemNow.Year(), 2024);

  FixedClock clock(DateTime(2026, 5, 1, 8, 0, 0));
  // The clock is handed over by address, so it has to outlive its time as the current one.
  Clock::SetCurrent(&clock);
  clock.Advance(90);
  EXPECT_EQ(Clock::Current().Now(), DateTime(2026, 5, 1, 8, 1, 30));
  clock.Set(DateTime(2030, 1, 1));
  EXPECT_EQ(Clock::Current().Now(), DateTime(2030, 1, 1));
  // Null brings back a clock other than the local one. Without this call, later tests could reach
  // a destroyed object.
  Clock::SetCurrent(nullptr);
  EXPECT_NE(&Clock::Current(), &clock);
}

TEST(DateTimeTest, ClockReadingsKeepTheFractionOfASecond) {
  FixedClock clock(DateTime(2026, 5, 1, 10, 0, 0));
  clock.Advance(0.4);
  EXPECT_EQ(clock.Now().Microsecond(), 400000);
  EXPECT_EQ(clock.Now().ToString(), "05/01/2026 10:00:00");  // the saved form stays at whole seconds
  EXPECT_DOUBLE_EQ((clock.Now() - DateTime(2026, 5, 1, 10, 0, 0)).TotalSeconds(), 0.4);
  EXPECT_LT(DateTime(2026, 5, 1, 10, 0, 0), clock.Now());
  clock.Advance(-0.5);  // backwards across the whole second borrows from it
  // 0.4 - 0.5 leaves -0.1 s, stored as the previous second plus 900000 microseconds, so the
  // microsecond part stays positive.
  EXPECT_EQ(clock.Now(), DateTime(2026, 5, 1, 9, 59, 59).WithMicrosecond(900000));
  // A rounding add keeps the fraction the time already had.
  EXPECT_EQ(clock.Now().AddSeconds(1.2).Microsecond(), 900000);
}

TEST(DateTimeTest, TimeSpanTextForm) {
  // Days appear only when nonzero and are followed by a dot, so 26 hours reads 1.02:00:00. A
  // fraction appears only when nonzero and has seven digits, which is why one microsecond ends in
  // 0000010. A single minus sign covers the whole span.
  const struct {
    TimeSpan span;
    const char* text;
  } cases[] = {
      {TimeSpan(0), "00:00:00"},
      {TimeSpan(2 * 3600), "02:00:00"},
      {TimeSpan(26 * 3600), "1.02:00:00"},
      {TimeSpan(-5), "-00:00:05"},
      {TimeSpan::FromMicroseconds(7199600000), "01:59:59.6000000"},
      {TimeSpan::FromMicroseconds(-1), "-00:00:00.0000010"},
      {TimeSpan(3 * 86400 + 59), "3.00:00:59"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.span.ToString(), c.text);
  // The gate's countdown: two hours after an entry at 10:00:00, read at 10:00:00.4, plus a second.
  const DateTime due = DateTime(2026, 5, 1, 12, 0, 0);
  const DateTime now = DateTime(2026, 5, 1, 10, 0, 0).WithMicrosecond(400000);
  // The difference is 01:59:59.6, and the added second carries through seconds and minutes into
  // the hour.
  EXPECT_EQ((due - now + TimeSpan(1)).ToString(), "02:00:00.6000000");
}

}  // namespace
}  // namespace engine
