/*
 * Converts between calendar fields and a single count of seconds from 0001-01-01, and does its
 * arithmetic on that count. The constructor and Parse turn fields into seconds through
 * DaysFromCivil; ToCivil goes back through CivilFromDays for the date getters and ToString. New
 * counts are clamped to 0..kMaxSeconds before they are stored, so the reading code can use plain
 * division and remainder with no case for negative numbers. The fraction lives apart in micros_
 * and has to be put back whenever a new count is built.
 */
#include "engine/platform/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to a civil date (H. Hinnant's algorithm; exact for every Gregorian date).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at the very end.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days before the month in a March-based year: April gives (153 + 2) / 5 = 31, May (306 + 2) / 5
  // = 61.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Ymd {
  int64_t y, m, d;
};

constexpr Ymd CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365; the last term keeps day 146096, the final one
  // of the era, in year 399 instead of 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

constexpr int64_t kStartDays = DaysFromCivil(1, 1, 1);
constexpr int64_t kMaxSeconds = (DaysFromCivil(9999, 12, 31) - kStartDays + 1) * kSecondsPerDay - 1;

// Rounds towards negative infinity where / rounds towards zero: -1 by 12 gives -1, not 0. The
// divisor must not be zero.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// A tiny cursor over the text being parsed; every read checks its bounds.
struct Cursor {
  std::string_view text;
  size_t pos = 0;

  bool Done() const { return pos == text.size(); }
  bool Take(char c) {
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  // Reads minDigits..maxDigits decimal digits.
  bool Number(int minDigits, int maxDigits, int& out) {
    // A failed read still moves pos and sets out. The callers ask for at most four digits, so
    // value cannot overflow; surplus digits stay for the next Take to reject.
    int value = 0, count = 0;
    while (pos < text.size() && count < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
      value = value * 10 + (text[pos] - '0');
      ++pos;
      ++count;
    }
    out = value;
    return count >= minDigits;
  }
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool ParseTime(Cursor& c, int& h, int& mi, int& s) {
  return c.Number(1, 2, h) && c.Take(':') && c.Number(1, 2, mi) && c.Take(':') && c.Number(1, 2, s);
}

bool ParseGeneral(Cursor& c, int& y, int& mo, int& d, int& h, int& mi, int& s) {
  return c.Number(1, 2, mo) && c.Take('/') && c.Number(1, 2, d) && c.Take('/') && c.Number(4, 4, y) &&
         c.Take(' ') && ParseTime(c, h, mi, s) && c.Done();
}

bool ParseIso(Cursor& c, int& y, int& mo, int& d, int& h, int& mi, int& s) {
  return c.Number(4, 4, y) && c.Take('-') && c.Number(2, 2, mo) && c.Take('-') && c.Number(2, 2, d) &&
         (c.Take(' ') || c.Take('T')) && ParseTime(c, h, mi, s) && c.Done();
}

bool ValidCivil(int y, int mo, int d, int h, int mi, int s) {
  // The month test comes before DaysInMonth, which indexes its table with the month unchecked.
  return y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo) && h >= 0 && h < 24 &&
         mi >= 0 && mi < 60 && s >= 0 && s < 60;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
  const int64_t monthIndex = static_cast<int64_t>(month) - 1;
  // Month 0 of 2026 has index -1, so it becomes month 12 of 2025; month 14 becomes February 2027.
  const int64_t y = year + FloorDiv(monthIndex, 12);
  const int64_t m = monthIndex - FloorDiv(monthIndex, 12) * 12 + 1;
  // The day is an offset from the first of the month, so February 30, 2026 lands on March 2 with
  // no month lengths consulted.
  const int64_t days = DaysFromCivil(y, m, 1) + (static_cast<int64_t>(day) - 1) - kStartDays;
  const int64_t secs = days * kSecondsPerDay + static_cast<int64_t>(hour) * 3600 +
                       static_cast<int64_t>(minute) * 60 + second;
  seconds_ = std::clamp<int64_t>(secs, 0, kMaxSeconds);
}

DateTime DateTime::MinValue() { return DateTime(); }
DateTime DateTime::MaxValue() { return FromSecondsSinceStart(kMaxSeconds); }

DateTime DateTime::FromSecondsSinceStart(int64_t seconds) {
  DateTime t;
  t.seconds_ = std::clamp<int64_t>(seconds, 0, kMaxSeconds);
  return t;
}

DateTime::Civil DateTime::ToCivil() const {
  const int64_t days = seconds_ / kSecondsPerDay;
  const int64_t rest = seconds_ % kSecondsPerDay;
  const Ymd ymd = CivilFromDays(days + kStartDays);
  return {static_cast<int>(ymd.y), static_cast<int>(ymd.m), static_cast<int>(ymd.d),
          static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)};
}

int DateTime::Year() const { return ToCivil().year; }
int DateTime::Month() const { return ToCivil().month; }
int DateTime::Day() const { return ToCivil().day; }
int DateTime::Hour() const { return static_cast<int>(seconds_ % kSecondsPerDay / 3600); }
int DateTime::Minute() const { return static_cast<int>(seconds_ / 60 % 60); }
int DateTime::Second() const { return static_cast<int>(seconds_ % 60); }

DateTime DateTime::AddSeconds(double seconds) const {
  if (std::isnan(seconds)) return *this;
  // Clamp before converting: a huge double does not fit an int64.
  const double limit = static_cast<double>(kMaxSeconds) + 1.0;
  // Halves round away from zero. The limit spans the full range, so any start can still reach
  // either end and the sum below fits an int64.
  const double clamped = std::clamp(std::round(seconds), -limit, limit);
  return FromSecondsSinceStart(seconds_ + static_cast<int64_t>(clamped)).WithMicrosecond(micros_);
}

DateTime DateTime::WithMicrosecond(int micros) const {
  DateTime t = *this;
  // Clamped, not carried: 1000000 becomes 999999 and the seconds stay as they are.
  t.micros_ = std::clamp(micros, 0, static_cast<int>(TimeSpan::kMicrosPerSecond) - 1);
  return t;
}

DateTime DateTime::operator+(TimeSpan span) const {
  const int64_t s = span.Seconds();
  // Saturate instead of overflowing for absurd spans.
  if (s > kMaxSeconds) return MaxValue();
  if (s < -kMaxSeconds) return MinValue();
  // The remainder has the sign of the span: 0.2 s plus -0.5 s gives -300000, carry -1, and so
  // 700000 µs in the second before.
  const int64_t micros = micros_ + span.TotalMicroseconds() % TimeSpan::kMicrosPerSecond;
  const int64_t carry = FloorDiv(micros, TimeSpan::kMicrosPerSecond);
  const int64_t total = seconds_ + s + carry;
  if (total < 0) return MinValue();
  if (total > kMaxSeconds) return MaxValue().WithMicrosecond(static_cast<int>(TimeSpan::kMicrosPerSecond) - 1);
  return FromSecondsSinceStart(total).WithMicrosecond(static_cast<int>(micros - carry * TimeSpan::kMicrosPerSecond));
}

DateTime DateTime::AddSecondsExact(double seconds) const {
  if (std::isnan(seconds)) return *this;
  const double limit = static_cast<double>(kMaxSeconds) + 1.0;
  const double clamped = std::clamp(seconds, -limit, limit);
  // At the limit the product is about 3.2e17, well inside an int64.
  return *this + TimeSpan::FromMicroseconds(static_cast<int64_t>(std::llround(clamped * 1e6)));
}

std::string TimeSpan::ToString() const {
  const bool negative = micros_ < 0;
  // The magnitude as unsigned so the most negative value cannot overflow.
  const uint64_t total = negative ? 0 - static_cast<uint64_t>(micros_) : static_cast<uint64_t>(micros_);
  const uint64_t secs = total / kMicrosPerSecond;
  const uint64_t fraction = total % kMicrosPerSecond;
  const uint64_t days = secs / 86400;
  std::string out = negative ? "-" : "";
  char buffer[64];
  if (days > 0) {
    std::snprintf(buffer, sizeof buffer, "%llu.", static_cast<unsigned long long>(days));
    out += buffer;
  }
  // Hours wrap at 24 since whole days are already printed: 93600 seconds give "1." and then
  // "02:00:00".
  std::snprintf(buffer, sizeof buffer, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(secs / 3600 % 24),
                static_cast<unsigned long long>(secs / 60 % 60), static_cast<unsigned long long>(secs % 60));
  out += buffer;
  if (fraction != 0) {
    // Seven digits: tenths of a microsecond, the last always 0 at this precision.
    std::snprintf(buffer, sizeof buffer, ".%07llu", static_cast<unsigned long long>(fraction * 10));
    out += buffer;
  }
  return out;
}

std::string DateTime::ToString() const {
  const Civil c = ToCivil();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, c.hour, c.minute,
                c.second);
  return buffer;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  text = Trim(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // Each form gets its own cursor because a failed attempt leaves pos moved: on "2026-12-23
  // 05:18:13" the first one takes 20 as the month, then misses the slash.
  Cursor general{text};
  Cursor iso{text};
  const bool ok = ParseGeneral(general, y, mo, d, h, mi, s) || ParseIso(iso, y, mo, d, h, mi, s);
  // Checked before construction, which would otherwise carry a date such as February 30 over into
  // March.
  if (!ok || !ValidCivil(y, mo, d, h, mi, s)) return std::nullopt;
  return DateTime(y, mo, d, h, mi, s);
}

}  // namespace engine
