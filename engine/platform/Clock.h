#pragma once

#include "engine/platform/DateTime.h"

namespace engine {

// Where "now" comes from. The base class reads the machine's local time; tests put a FixedClock
// in its place so that offline production, timed gates and reminders can be driven step by step.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const;

  // The clock in use: the one set by SetCurrent, else the system clock. nullptr restores it.
  static Clock& Current();
  static void SetCurrent(Clock* clock);
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime now = DateTime(2026, 1, 1)) : now_(now) {}
  DateTime Now() const override { return now_; }
  void Set(DateTime now) { now_ = now; }
  void Advance(double seconds) { now_ = now_.AddSecondsExact(seconds); }

 private:
  DateTime now_;
};

}  // namespace engine
