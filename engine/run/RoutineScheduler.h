#pragma once
// Runs the routines of every behaviour. A routine belongs to an owner id (the behaviour);
// stopping the owner's routines destroys their frames at once, locals and all.
//
// The world ticks the scheduler in its frame order: TickFixed after each physics step,
// TickUpdate after Update (time waits, NextFrame, WaitUntil/WaitWhile), TickEndOfFrame
// after drawing. A routine resumes at most once per tick and never in the tick that
// started its wait. Waiting costs nothing per frame beyond a check of its deadline.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/run/Routine.h"

namespace engine {

struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the body at once up to its first wait, then keeps it until it ends or is stopped.
  // A routine that ends before waiting still gets a handle; IsRunning reads false.
  RoutineHandle Start(std::uint64_t ownerId, Routine routine);

  // A routine that stops itself (or is stopped while it runs) carries on to its next wait
  // and is destroyed there. Unknown or finished handles are ignored.
  void Stop(RoutineHandle handle);
  void StopAll(std::uint64_t ownerId);
  void Clear();

  bool IsRunning(RoutineHandle handle) const;
  std::size_t RunningCount() const;
  std::size_t RunningCount(std::uint64_t ownerId) const;

  void TickUpdate();
  void TickFixed();
  void TickEndOfFrame();

  // Receives a message for each exception that escapes a routine; that routine ends.
  std::function<void(const std::string&)> onError;

 private:
  struct Task {
    Routine::Handle frame;
    std::uint64_t id = 0;
    std::uint64_t owner = 0;
    bool running = false;        // its code is on the call stack right now
    bool stopRequested = false;  // destroy it as soon as it suspends
    bool dead = false;
  };

  std::size_t Find(std::uint64_t id) const;  // index, or tasks_.size()
  void Resume(std::size_t index);
  void AfterResume(std::size_t index);
  void StopAt(std::size_t index);
  void Destroy(std::size_t index);
  void Stamp(routine_detail::WaitState& state) const;
  bool UpdateWaitOver(std::size_t index);
  void ReportError(std::uint64_t owner, const std::exception_ptr& error);
  void CompactIfIdle();

  std::vector<Task> tasks_;  // in start order; ids ascend, so lookups bisect
  std::uint64_t nextId_ = 0;
  std::uint64_t fixedTicks_ = 0;
  std::uint64_t endOfFrameTicks_ = 0;
  int busy_ = 0;  // resumes and ticks in progress; tasks_ is compacted only when idle
};

}  // namespace engine
