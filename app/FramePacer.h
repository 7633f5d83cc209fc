#pragma once
// Real-time frames for the window. Each frame steps the game by the real time since the frame
// before (at most Time::maximumDeltaTime after a hitch, so a stall does not jump the game ahead;
// the fixed physics step runs inside as usual), and the loop is held to the game's target frame
// rate, Application::targetFrameRate (60 while the game has asked for none), by sleeping out
// what is left of each frame. With vertical sync on, the swap may hold the loop back further; a
// driver that ignores the request changes nothing, since the sleep paces the loop either way.
//
//   FramePacer pacer;
//   while (running) {
//     world.Step(pacer.NextStep());
//     ...draw...
//     pacer.Wait();
//   }
#include <chrono>
#include <functional>

namespace app {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;
  using SleepUntil = std::function<void(Clock::time_point)>;

  // `now` reads the clock and `sleepUntil` waits for it (tests give a clock of their own, that
  // moves only when told); an empty `sleepUntil` sleeps the thread.
  explicit FramePacer(Now now = Clock::now, SleepUntil sleepUntil = {})
      : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

  // Seconds the coming frame steps: the real time since the previous call, clamped; the first
  // frame (and the first after Restart) steps one target frame.
  float NextStep();
  // Sleeps until this frame's share of 1 / target rate is used up. A loop that has fallen more
  // than a frame behind starts counting afresh instead of rushing to catch up.
  void Wait();
  // After a pause: the time it stood still is not handed to the game.
  void Restart() { started_ = false; }

  // Application::targetFrameRate, or 60 when it is not positive.
  static int TargetFrameRate();

 private:
  Now now_;
  SleepUntil sleepUntil_;
  bool started_ = false;
  Clock::time_point last_{};
  Clock::time_point deadline_{};
};

}  // namespace app
