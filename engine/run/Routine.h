#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine Blink() {
//     co_await Wait(0.7f);      // scaled game time
//     light->enabled = false;
//     co_await NextFrame();
//   }
//   scheduler.Start(ownerId, Blink());
//
// A Routine does nothing until a RoutineScheduler starts it (or another routine awaits it);
// from then on the scheduler owns its frame and resumes it when its wait is over. Only the
// waits below and other Routines can be awaited, so a routine can never hang on something
// the scheduler does not know about.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

namespace routine_detail {

enum class WaitKind : std::uint8_t { None, Seconds, Realtime, NextFrame, Fixed, EndOfFrame, Until, While };

// What a chain of nested routines waits for. It lives in the outermost routine's frame; the
// innermost routine (the leaf) writes it when it suspends and is the one resumed.
struct WaitState {
  WaitKind kind = WaitKind::None;
  double deadline = 0.0;
  std::uint64_t stamp = 0;  // frame or tick in which the wait began, filled by the scheduler
  const std::function<bool()>* condition = nullptr;
  std::coroutine_handle<> leaf;
  bool finished = false;
};

struct WaitSeconds;
struct WaitRealtimeSeconds;
struct WaitNextFrame;
struct WaitFixedStep;
struct WaitFrameEnd;
struct WaitCondition;

}  // namespace routine_detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const;
  };

  struct promise_type {
    routine_detail::WaitState state;              // used while this routine is the outermost
    routine_detail::WaitState* root = &state;     // the outermost routine's state
    std::coroutine_handle<> continuation;         // the routine awaiting this one
    std::exception_ptr error;

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    // The only things a routine may await.
    const routine_detail::WaitSeconds& await_transform(const routine_detail::WaitSeconds& w) const noexcept { return w; }
    const routine_detail::WaitRealtimeSeconds& await_transform(const routine_detail::WaitRealtimeSeconds& w) const noexcept { return w; }
    const routine_detail::WaitNextFrame& await_transform(const routine_detail::WaitNextFrame& w) const noexcept { return w; }
    const routine_detail::WaitFixedStep& await_transform(const routine_detail::WaitFixedStep& w) const noexcept { return w; }
    const routine_detail::WaitFrameEnd& await_transform(const routine_detail::WaitFrameEnd& w) const noexcept { return w; }
    routine_detail::WaitCondition& await_transform(routine_detail::WaitCondition& w) const noexcept { return w; }
    routine_detail::WaitCondition&& await_transform(routine_detail::WaitCondition&& w) const noexcept { return std::move(w); }
    ChildAwaiter await_transform(Routine&& r) const noexcept { return ChildAwaiter{r.handle_}; }
    ChildAwaiter await_transform(Routine& r) const noexcept { return ChildAwaiter{r.handle_}; }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  explicit operator bool() const noexcept { return static_cast<bool>(handle_); }

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) noexcept : handle_(h) {}
  Handle Release() noexcept { return std::exchange(handle_, {}); }
  void Reset() noexcept {
    if (handle_) std::exchange(handle_, {}).destroy();
  }

  Handle handle_;
};

namespace routine_detail {

// Each wait records itself in the chain's state and suspends; the scheduler decides when
// to resume. They only make sense inside a Routine, which await_transform enforces.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitRealtimeSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().root->kind = WaitKind::NextFrame; }
  void await_resume() const noexcept {}
};
struct WaitFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().root->kind = WaitKind::Fixed; }
  void await_resume() const noexcept {}
};
struct WaitFrameEnd {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().root->kind = WaitKind::EndOfFrame; }
  void await_resume() const noexcept {}
};
// WaitUntil (resume when the condition holds) and WaitWhile (resume when it stops holding).
// A condition already met lets the routine carry straight on; otherwise it is checked
// once a frame after Update, from the next frame on.
struct WaitCondition {
  std::function<bool()> condition;
  bool resumeWhen;
  bool Met() const { return !condition || condition() == resumeWhen; }
  bool await_ready() const { return Met(); }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& s = *h.promise().root;
    s.kind = resumeWhen ? WaitKind::Until : WaitKind::While;
    s.condition = &condition;
  }
  void await_resume() const noexcept {}
};

}  // namespace routine_detail

// Resumes after `seconds` of scaled game time, never in the frame it began (Wait(0) is the
// next frame).
inline routine_detail::WaitSeconds Wait(float seconds) { return {seconds}; }
// Resumes after `seconds` of real time, whatever the time scale.
inline routine_detail::WaitRealtimeSeconds WaitRealtime(float seconds) { return {seconds}; }
// Resumes after Update of the next frame.
inline routine_detail::WaitNextFrame NextFrame() { return {}; }
// Resumes after the next physics step.
inline routine_detail::WaitFixedStep WaitFixed() { return {}; }
// Resumes at the end of this frame, after drawing.
inline routine_detail::WaitFrameEnd WaitEndOfFrame() { return {}; }
inline routine_detail::WaitCondition WaitUntil(std::function<bool()> condition) {
  return {std::move(condition), true};
}
inline routine_detail::WaitCondition WaitWhile(std::function<bool()> condition) {
  return {std::move(condition), false};
}

}  // namespace engine
