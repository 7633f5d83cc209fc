#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A signed duration, microsecond precision. Saved times keep whole seconds; the difference of two
// clock readings keeps the fraction, so a countdown can show how much of a second is left.
class TimeSpan {
 public:
  static constexpr int64_t kMicrosPerSecond = 1000000;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t seconds) : micros_(seconds * kMicrosPerSecond) {}
  static constexpr TimeSpan FromMicroseconds(int64_t micros) {
    TimeSpan t;
    t.micros_ = micros;
    return t;
  }

  // Whole seconds, the fraction cut off towards zero.
  constexpr int64_t Seconds() const { return micros_ / kMicrosPerSecond; }
  constexpr int64_t TotalMicroseconds() const { return micros_; }
  constexpr double TotalSeconds() const { return static_cast<double>(micros_) / kMicrosPerSecond; }
  constexpr double TotalMinutes() const { return TotalSeconds() / 60.0; }
  constexpr double TotalHours() const { return TotalSeconds() / 3600.0; }
  constexpr double TotalDays() const { return TotalSeconds() / 86400.0; }

  // "[-][d.]hh:mm:ss[.fffffff]": the day count only when at least one whole day, seven fraction
  // digits only when the fraction is not zero (e.g. "1.02:00:00", "-00:00:05.5000000").
  std::string ToString() const;

  constexpr TimeSpan operator-() const { return FromMicroseconds(-micros_); }
  constexpr TimeSpan operator+(TimeSpan o) const { return FromMicroseconds(micros_ + o.micros_); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  int64_t micros_ = 0;
};

// A local wall-clock date and time, microsecond precision, with no time zone attached: arithmetic is
// plain calendar arithmetic on the proleptic Gregorian calendar, so results never depend on the
// machine's zone or daylight-saving rules. Values stay within 0001-01-01 00:00:00 and
// 9999-12-31 23:59:59; arithmetic that would leave that range stops at its end.
class DateTime {
 public:
  constexpr DateTime() = default;  // 0001-01-01 00:00:00
  // Out-of-range fields carry over like a calendar would (January 32 is February 1).
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  static DateTime MinValue();
  static DateTime MaxValue();
  // Seconds counted from 0001-01-01 00:00:00 (clamped to the valid range).
  static DateTime FromSecondsSinceStart(int64_t seconds);
  int64_t SecondsSinceStart() const { return seconds_; }
  // The same time with a fraction of a second (0..999999 µs) added; the text form leaves it out.
  DateTime WithMicrosecond(int micros) const;

  int Year() const;
  int Month() const;   // 1..12
  int Day() const;     // 1..31
  int Hour() const;    // 0..23
  int Minute() const;  // 0..59
  int Second() const;  // 0..59
  int Microsecond() const { return micros_; }  // 0..999999

  // Fractions are rounded to the nearest second (the fraction this time already has is kept).
  DateTime AddSeconds(double seconds) const;
  // Keeps the fraction, to the microsecond: the wall clock of the game and of tests.
  DateTime AddSecondsExact(double seconds) const;
  DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }
  DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
  DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }

  // The one text form of the game: "MM/dd/yyyy HH:mm:ss", e.g. "12/23/2026 05:18:13".
  std::string ToString() const;
  // Accepts "M/d/yyyy H:m:s" (one or two digits per field, as written by ToString) and ISO
  // "yyyy-MM-dd HH:mm:ss" (or with a 'T'); surrounding spaces are ignored. Anything else, and any
  // date that does not exist, gives nullopt.
  static std::optional<DateTime> Parse(std::string_view text);

  TimeSpan operator-(const DateTime& other) const {
    return TimeSpan::FromMicroseconds((seconds_ - other.seconds_) * TimeSpan::kMicrosPerSecond + micros_ -
                                      other.micros_);
  }
  DateTime operator+(TimeSpan span) const;
  DateTime operator-(TimeSpan span) const { return *this + (-span); }
  auto operator<=>(const DateTime&) const = default;

 private:
  struct Civil {
    int year, month, day, hour, minute, second;
  };
  Civil ToCivil() const;

  int64_t seconds_ = 0;
  int32_t micros_ = 0;  // declared after seconds_ so the ordering compares seconds first
};

}  // namespace engine
