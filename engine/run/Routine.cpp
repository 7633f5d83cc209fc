/*
 * Passes control between nested coroutines and records their waits in one state at the root of the
 * chain. Awaiting a child makes it the leaf; its end makes the parent the leaf again, or marks the
 * root finished.
 */
#include "engine/run/Routine.h"

#include "engine/run/Time.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    // Set before the return, because the returned handle is resumed at once.
    p.root->leaf = p.continuation;
    return p.continuation;
  }
  p.root->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& p = child.promise();
  // Sharing the parent's root lets waits at any depth reach the same state.
  p.root = parent.promise().root;
  p.continuation = parent;
  p.root->leaf = child;
  return child;
}

void Routine::ChildAwaiter::await_resume() const {
  // A child's exception resurfaces in the parent, at its co_await.
  if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

namespace routine_detail {
namespace {
// A negative or NaN wait is no wait: the routine resumes in the next frame.
double NonNegative(float seconds) { return seconds > 0.0f ? seconds : 0.0; }
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  WaitState& s = *h.promise().root;
  s.kind = WaitKind::Seconds;
  s.deadline = Time::timeAsDouble + NonNegative(seconds);
}

void WaitRealtimeSeconds::await_suspend(Routine::Handle h) const noexcept {
  WaitState& s = *h.promise().root;
  s.kind = WaitKind::Realtime;
  // Same rule as WaitSeconds, but against the real-time clock.
  s.deadline = Time::realtimeSinceStartup + NonNegative(seconds);
}

}  // namespace routine_detail
}  // namespace engine
