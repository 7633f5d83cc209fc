/*
 * Drives coroutines from three tick functions, one for each point of the frame at which a wait can
 * end. Start adds a task and runs it to its first wait; AfterResume then destroys it or stamps the
 * wait, and a later tick resumes it once that stamp is older than the current count. Resumed code
 * may start or stop routines, so tasks are addressed by index and finished ones stay in tasks_ as
 * dead entries. CompactIfIdle removes those when busy_ is back at zero.
 */
#include "engine/run/RoutineScheduler.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/run/Time.h"

namespace engine {

using routine_detail::WaitKind;
using routine_detail::WaitState;

RoutineScheduler::~RoutineScheduler() { Clear(); }

// An empty routine gets the empty handle. Ids are counted up before use, so the first is 1 and 0
// stays free to mean no routine.
RoutineHandle RoutineScheduler::Start(std::uint64_t ownerId, Routine routine) {
  Routine::Handle frame = routine.Release();
  if (!frame) return {};
  Task task;
  task.frame = frame;
  task.id = ++nextId_;
  task.owner = ownerId;
  tasks_.push_back(task);
  // Before the first resume the outermost routine is its own leaf, so Resume enters its body.
  frame.promise().state.leaf = frame;
  Resume(tasks_.size() - 1);
  return RoutineHandle{task.id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  const std::size_t i = Find(handle.id);
  if (i < tasks_.size()) StopAt(i);
}

void RoutineScheduler::StopAll(std::uint64_t ownerId) {
  // Index loop: destroying a frame may run destructors that start routines.
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    if (tasks_[i].owner == ownerId) StopAt(i);
  }
  CompactIfIdle();
}

// The size is read anew on each pass, so routines started by destructors during the loop are
// stopped as well.
void RoutineScheduler::Clear() {
  for (std::size_t i = 0; i < tasks_.size(); ++i) StopAt(i);
  CompactIfIdle();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const std::size_t i = Find(handle.id);
  // A task asked to stop reads as not running from that moment, although its frame lives on until
  // it suspends.
  return i < tasks_.size() && !tasks_[i].dead && !tasks_[i].stopRequested;
}

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const Task& t) {
    return !t.dead && !t.stopRequested;
  }));
}

std::size_t RoutineScheduler::RunningCount(std::uint64_t ownerId) const {
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [&](const Task& t) {
    return t.owner == ownerId && !t.dead && !t.stopRequested;
  }));
}

void RoutineScheduler::TickUpdate() {
  ++busy_;
  // Routines started during the tick sit past `n`; their waits began this frame anyway.
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (UpdateWaitOver(i)) Resume(i);
  }
  --busy_;
  CompactIfIdle();
}

void RoutineScheduler::TickFixed() {
  ++busy_;
  // Counting before the comparison lets older waits through: one stamped 7 resumes when the count
  // becomes 8, while one begun during this tick is stamped 8 and waits for 9.
  ++fixedTicks_;
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Task& t = tasks_[i];
    if (t.dead || t.running || t.stopRequested) continue;
    const WaitState& s = t.frame.promise().state;
    if (s.kind == WaitKind::Fixed && s.stamp < fixedTicks_) Resume(i);
  }
  --busy_;
  CompactIfIdle();
}

void RoutineScheduler::TickEndOfFrame() {
  ++busy_;
  // A wait begun earlier in the frame carries the previous count and ends in this tick; one begun
  // by a routine resumed here ends in the next.
  ++endOfFrameTicks_;
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Task& t = tasks_[i];
    if (t.dead || t.running || t.stopRequested) continue;
    const WaitState& s = t.frame.promise().state;
    if (s.kind == WaitKind::EndOfFrame && s.stamp < endOfFrameTicks_) Resume(i);
  }
  --busy_;
  CompactIfIdle();
}

// Compaction keeps the order of the tasks, so the bisection stays valid. A dead entry can still be
// found, which is why callers check its flags.
std::size_t RoutineScheduler::Find(std::uint64_t id) const {
  if (id == 0) return tasks_.size();
  auto it = std::lower_bound(tasks_.begin(), tasks_.end(), id,
                             [](const Task& t, std::uint64_t v) { return t.id < v; });
  if (it == tasks_.end() || it->id != id) return tasks_.size();
  return static_cast<std::size_t>(it - tasks_.begin());
}

bool RoutineScheduler::UpdateWaitOver(std::size_t i) {
  const Task& t = tasks_[i];
  if (t.dead || t.running || t.stopRequested) return false;
  const WaitState& s = t.frame.promise().state;
  const auto frame = static_cast<std::uint64_t>(Time::frameCount);
  switch (s.kind) {
    case WaitKind::Seconds:
      return frame > s.stamp && Time::timeAsDouble + Time::kTolerance >= s.deadline;
    case WaitKind::Realtime:
      return frame > s.stamp && Time::realtimeSinceStartup + Time::kTolerance >= s.deadline;
    case WaitKind::NextFrame:
      return frame > s.stamp;
    case WaitKind::Until:
    case WaitKind::While:
      break;
    // Fixed and EndOfFrame waits are left to their own ticks.
    default:
      return false;
  }
  if (frame <= s.stamp) return false;
  // The condition is game code: it may throw, or stop or start routines.
  const std::uint64_t owner = t.owner;
  const std::function<bool()>* condition = s.condition;
  const bool resumeWhen = s.kind == WaitKind::Until;
  bool value = false;
  // The condition lives inside the routine's frame. Marked as running, a routine stopped by its
  // own condition is only flagged, so the function is not destroyed during its call.
  tasks_[i].running = true;
  try {
    value = !*condition || (*condition)();
  } catch (...) {
    tasks_[i].running = false;
    ReportError(owner, std::current_exception());
    StopAt(i);
    return false;
  }
  tasks_[i].running = false;
  // The condition may have grown tasks_ and moved its elements, so the task is looked up by index
  // again instead of through t.
  if (tasks_[i].stopRequested) {
    StopAt(i);
    return false;
  }
  return value == resumeWhen;
}

void RoutineScheduler::Resume(std::size_t i) {
  // This state sits in the coroutine frame, not in tasks_, so the reference survives routines
  // being started during the resume. It is cleared first because the leaf writes its next wait
  // here before it suspends.
  WaitState& s = tasks_[i].frame.promise().state;
  s.kind = WaitKind::None;
  s.condition = nullptr;
  tasks_[i].running = true;
  ++busy_;
  s.leaf.resume();  // exceptions are caught in the promise; this does not throw
  --busy_;
  AfterResume(i);
}

void RoutineScheduler::AfterResume(std::size_t i) {
  Task& t = tasks_[i];
  t.running = false;
  WaitState& s = t.frame.promise().state;
  // Tested before stopRequested so that an exception is reported even if the routine was also
  // stopped. The report comes before Destroy because the error is stored in the frame.
  if (s.finished) {
    if (t.frame.promise().error) ReportError(t.owner, t.frame.promise().error);
    Destroy(i);
    return;
  }
  if (t.stopRequested) {
    Destroy(i);
    return;
  }
  Stamp(s);
}

// Each kind of wait is stamped with the counter that its own tick compares against.
void RoutineScheduler::Stamp(WaitState& s) const {
  switch (s.kind) {
    case WaitKind::Fixed: s.stamp = fixedTicks_; break;
    case WaitKind::EndOfFrame: s.stamp = endOfFrameTicks_; break;
    default: s.stamp = static_cast<std::uint64_t>(Time::frameCount); break;
  }
}

void RoutineScheduler::StopAt(std::size_t i) {
  Task& t = tasks_[i];
  if (t.dead) return;
  if (t.running) {
    t.stopRequested = true;  // its frame is executing; AfterResume destroys it
    return;
  }
  Destroy(i);
}

void RoutineScheduler::Destroy(std::size_t i) {
  Task& t = tasks_[i];
  // The entry is marked dead and its handle cleared before the frame goes, so a destructor that
  // stops the same routine finds nothing left to destroy.
  t.dead = true;
  Routine::Handle frame = t.frame;
  t.frame = {};
  // Locals' destructors run here and may call back into the scheduler.
  frame.destroy();
}

void RoutineScheduler::ReportError(std::uint64_t owner, const std::exception_ptr& error) {
  std::string what = "unknown exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  const std::string message = "routine of object " + std::to_string(owner) + " ended by an exception: " + what;
  if (onError) {
    onError(message);
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
}

void RoutineScheduler::CompactIfIdle() {
  // Erasing shifts indices that a tick or resume further up the stack still uses.
  if (busy_ != 0) return;
  std::erase_if(tasks_, [](const Task& t) { return t.dead; });
}

}  // namespace engine
