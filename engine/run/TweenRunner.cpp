/*
 * Advances pooled tweens and writes their eased values through the caller's setters. A new tween
 * takes a slot and joins active_; Tick hands it to Step, which spends the delay, fixes the start
 * and end values, counts passes and applies the value. Ending has two stages: Retire marks the
 * tween dead, and CompactIfIdle later clears the slot and returns it to free_. busy_ holds back
 * the second stage during ticks and callbacks, so references to tween data and indices into
 * active_ stay usable. Caller code may kill the tween it is called from, so `alive` is tested
 * again after it.
 */
#include "engine/run/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/run/Time.h"

namespace engine {
namespace {

using tween_detail::Track;

constexpr std::size_t kDefaultCapacity = 200;
// A tween of tiny duration that loops for ever must not spin inside one frame.
constexpr int kMaxPassesPerTick = 1000;

// `e` is not clamped, so an ease that leaves 0..1 overshoots: Mix(0, 10, 1.1) gives 11.
float Mix(float a, float b, float e) { return a + (b - a) * e; }
Vector2 Mix(const Vector2& a, const Vector2& b, float e) { return a + (b - a) * e; }
Vector3 Mix(const Vector3& a, const Vector3& b, float e) { return a + (b - a) * e; }
Color Mix(const Color& a, const Color& b, float e) { return Color::LerpUnclamped(a, b, e); }
Quaternion Mix(const Quaternion& a, const Quaternion& b, float e) {
  return glm::normalize(glm::slerp(a, b, e));
}

// The ends are exact so a finished tween sits on its target value to the last bit.
template <class T>
T Eased(const T& start, const T& end, float e) {
  if (e == 0.0f) return start;
  if (e == 1.0f) return end;
  return Mix(start, end, e);
}

float Offset(float a, float b) { return a + b; }
Vector2 Offset(const Vector2& a, const Vector2& b) { return a + b; }
Vector3 Offset(const Vector3& a, const Vector3& b) { return a + b; }
Color Offset(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Quaternion Offset(const Quaternion& a, const Quaternion& b) { return glm::normalize(a * b); }

// One more pass of an incremental loop: the next pass moves as far again.
template <class T>
void Advance(Track<T>& tr) {
  const T delta = tr.end - tr.start;
  tr.start = tr.end;
  tr.end = tr.end + delta;
}
// `s` and `e` refer into the track, so the new end has to be computed before start is overwritten.
void Advance(Track<Color>& tr) {
  const Color& s = tr.start;
  const Color& e = tr.end;
  const Color next{e.r + (e.r - s.r), e.g + (e.g - s.g), e.b + (e.b - s.b), e.a + (e.a - s.a)};
  tr.start = tr.end;
  tr.end = next;
}
// With end = start * q, step * end works out as start * q * q: the same local turn once more,
// matching the order Offset uses.
void Advance(Track<Quaternion>& tr) {
  const Quaternion step = tr.end * glm::inverse(tr.start);
  tr.start = tr.end;
  tr.end = glm::normalize(step * tr.end);
}

}  // namespace

TweenRunner::TweenRunner() { SetCapacity(kDefaultCapacity); }

// Only ever adds slots. A smaller count frees nothing and just lowers the number at which Allocate
// warns; either way the warning may be sent once more.
void TweenRunner::SetCapacity(std::size_t count) {
  capacity_ = count;
  warned_ = false;
  while (slots_.size() < count) {
    free_.push_back(static_cast<std::uint32_t>(slots_.size()));
    slots_.emplace_back();
  }
  active_.reserve(count);
}

// Neither `get` nor `set` is called here. The start is read in Begin, during a later Tick or a
// completing kill, which leaves time for the settings chained onto the returned handle.
template <class T>
Tween TweenRunner::Add(std::uint64_t targetId, std::function<T()> get, std::function<void(T)> set,
                       const T& to, float duration) {
  const std::uint32_t slot = Allocate();
  Data& d = slots_[slot];
  Track<T> track;
  track.get = std::move(get);
  track.set = std::move(set);
  track.to = to;
  d.track = std::move(track);
  d.target = targetId;
  d.duration = duration;
  return Tween(this, slot, d.generation);
}

Tween TweenRunner::Float(std::uint64_t targetId, std::function<float()> get, std::function<void(float)> set,
                         float to, float duration) {
  return Add<float>(targetId, std::move(get), std::move(set), to, duration);
}

Tween TweenRunner::Vec2(std::uint64_t targetId, std::function<Vector2()> get,
                        std::function<void(Vector2)> set, const Vector2& to, float duration) {
  return Add<Vector2>(targetId, std::move(get), std::move(set), to, duration);
}

Tween TweenRunner::Vec3(std::uint64_t targetId, std::function<Vector3()> get,
                        std::function<void(Vector3)> set, const Vector3& to, float duration) {
  return Add<Vector3>(targetId, std::move(get), std::move(set), to, duration);
}

Tween TweenRunner::Rgba(std::uint64_t targetId, std::function<Color()> get, std::function<void(Color)> set,
                        const Color& to, float duration) {
  return Add<Color>(targetId, std::move(get), std::move(set), to, duration);
}

Tween TweenRunner::Quat(std::uint64_t targetId, std::function<Quaternion()> get,
                        std::function<void(Quaternion)> set, const Quaternion& to, float duration) {
  return Add<Quaternion>(targetId, std::move(get), std::move(set), to, duration);
}

Tween TweenRunner::Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
  return Value(0, from, to, duration, std::move(onUpdate));
}

Tween TweenRunner::Value(std::uint64_t targetId, float from, float to, float duration,
                         std::function<void(float)> onUpdate) {
  // The callback takes the setter's place, which leaves the tween's own OnUpdate free for another
  // use. Without a getter the start must come from SetFrom.
  Tween t = Add<float>(targetId, {}, std::move(onUpdate), to, duration);
  t.SetFrom(from);
  return t;
}

Tween TweenRunner::Timer(float seconds, std::function<void()> done) {
  // A tween from 0 to 1 with no setter: nothing is written, and only its completion matters.
  return Value(0, 0.0f, 1.0f, seconds, {}).OnComplete(std::move(done));
}

void TweenRunner::Kill(std::uint64_t targetId, bool complete) {
  if (targetId == 0) return;
  ++busy_;
  // Tweens that completion callbacks start for this target survive: they are the target's
  // next move, begun after the kill.
  const std::size_t n = active_.size();
  bool killed = false;
  for (std::size_t i = 0; i < n; ++i) {
    Data& d = slots_[active_[i]];
    if (d.alive && d.target == targetId) {
      KillData(d, complete);
      killed = true;
    }
  }
  --busy_;
  // Every destroyed object asks, most with nothing to kill: only a kill leaves anything to sweep.
  if (killed) CompactIfIdle();
}

bool TweenRunner::IsTweening(std::uint64_t targetId) const {
  if (targetId == 0) return false;
  return std::any_of(active_.begin(), active_.end(), [&](std::uint32_t slot) {
    const Data& d = slots_[slot];
    // Retired tweens stay in active_ until the next compaction, so the target alone is not enough.
    return d.alive && d.target == targetId;
  });
}

// Retire runs no callbacks, so active_ cannot change under this loop. Called from inside a Tick,
// it leaves the sweep to that Tick, which skips the dead entries.
void TweenRunner::KillAll() {
  for (std::uint32_t slot : active_) {
    if (slots_[slot].alive) Retire(slots_[slot]);
  }
  CompactIfIdle();
}

void TweenRunner::Tick(float dt, float unscaledDt) {
  ++busy_;
  // Tweens started by callbacks are appended past `n` and wait for the next Tick. Nothing is
  // erased while busy_ is raised, so the indices below `n` keep their meaning.
  const std::size_t n = active_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Data& d = slots_[active_[i]];
    if (d.alive) Step(d, dt, unscaledDt);
  }
  --busy_;
  CompactIfIdle();
}

TweenRunner::Data* TweenRunner::Resolve(std::uint32_t slot, std::uint32_t generation) {
  if (slot >= slots_.size()) return nullptr;
  Data& d = slots_[slot];
  return d.alive && d.generation == generation ? &d : nullptr;
}

std::uint32_t TweenRunner::Allocate() {
  if (aliveCount_ >= capacity_ && !warned_) {
    // Set before the handler runs, so a handler that starts a tween itself does not warn again.
    warned_ = true;
    const std::string message = "more than " + std::to_string(capacity_) +
                                " tweens at once; the pool grows (size it with SetCapacity)";
    if (onWarning) onWarning(message);
  }
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Data& d = slots_[slot];
  // Raising the generation makes handles to the slot's previous tween stale, even though the slot
  // is alive again.
  const std::uint32_t generation = d.generation + 1;
  d = Data{};
  d.generation = generation;
  d.alive = true;
  active_.push_back(slot);
  ++aliveCount_;
  return slot;
}

void TweenRunner::Step(Data& d, float dt, float unscaledDt) {
  if (d.isAlive && !d.isAlive()) {
    Retire(d);
    return;
  }
  float step = d.realtime ? unscaledDt : dt;
  // Written as a negation so that NaN, like a negative step, counts as no time at all.
  if (!(step > 0.0f)) step = 0.0f;
  if (d.delayLeft > 0.0f) {
    d.delayLeft -= step;
    if (d.delayLeft > Time::kTolerance) return;
    // With 0.05 s of delay left and a step of 0.1 s, delayLeft falls to -0.05 and the tween moves
    // by the remaining 0.05 s.
    step = std::max(-d.delayLeft, 0.0f);  // the part of this frame after the delay
    d.delayLeft = 0.0f;
  }
  if (!d.started) {
    Begin(d);
    // The getter called by Begin may have killed the tween.
    if (!d.alive) return;
  }
  // Handled before the division by duration below. Even an endless tween ends here, after a single
  // write.
  if (!(d.duration > 0.0f)) {
    Complete(d);
    return;
  }
  d.elapsed += step;
  int passes = 0;
  // One step can cross several passes. With a duration of 0.5, elapsed 0.4 and a step of 0.3, the
  // sum 0.7 ends one pass and carries 0.2 into the next, so Apply gets 0.4.
  while (d.elapsed + Time::kTolerance >= d.duration) {
    if (d.loops >= 0 && d.pass + 1 >= d.loops) {
      Finish(d);
      return;
    }
    // A duration below the tolerance would satisfy the loop condition even with elapsed at 0, so
    // an endless tween needs this way out.
    if (++passes > kMaxPassesPerTick) {
      d.elapsed = 0.0f;
      break;
    }
    ++d.pass;
    // The tolerance can end a pass slightly early, which would leave a small negative remainder
    // without the clamp.
    d.elapsed = std::max(d.elapsed - d.duration, 0.0f);
    if (d.loopType == LoopType::Incremental) std::visit([](auto& tr) { Advance(tr); }, d.track);
  }
  Apply(d, d.elapsed / d.duration);
  if (d.alive) CallUpdate(d);
}

// The end is derived from the start just read, so a relative tween from 3 with `to` 2 ends at 5.
void TweenRunner::Begin(Data& d) {
  d.started = true;
  std::visit(
      [&](auto& tr) {
        tr.start = (tr.hasFrom || !tr.get) ? tr.from : tr.get();
        tr.end = d.relative ? Offset(tr.start, tr.to) : tr.to;
      },
      d.track);
}

void TweenRunner::Apply(Data& d, float t) {
  // Odd passes of a yoyo run the ease backwards: t = 0.25 is evaluated at 0.75, so the way back
  // retraces the way out.
  const bool backwards = d.loopType == LoopType::Yoyo && d.pass % 2 == 1;
  const float u = backwards ? 1.0f - t : t;
  const float e = d.curve ? d.curve->Evaluate(u) : Evaluate(d.ease, u);
  std::visit(
      [&](auto& tr) {
        if (tr.set) tr.set(Eased(tr.start, tr.end, e));
      },
      d.track);
}

void TweenRunner::Finish(Data& d) {
  Apply(d, 1.0f);
  if (!d.alive) return;  // the setter killed it
  CallUpdate(d);
  if (!d.alive) return;
  // Taken out and retired before the call, so inside `done` the tween already counts as ended and
  // killing it again cannot complete it twice.
  std::function<void()> done = std::move(d.onComplete);
  Retire(d);
  if (done) {
    ++busy_;
    done();
    --busy_;
  }
}

void TweenRunner::Complete(Data& d) {
  // Straight to the end of the last pass (for an endless tween, of the current one).
  if (d.loops >= 0) {
    const int last = d.loops - 1;
    // An incremental end depends on every pass before it. From 0 to 10 with 3 loops, killed in
    // pass 0, two advances give 10 to 20 and then 20 to 30, so it finishes on 30.
    if (d.loopType == LoopType::Incremental) {
      for (int p = d.pass; p < last && p - d.pass < kMaxPassesPerTick; ++p) {
        std::visit([](auto& tr) { Advance(tr); }, d.track);
      }
    }
    d.pass = std::max(last, d.pass);  // the pass's parity decides where a yoyo ends
  }
  Finish(d);
}

// The early return keeps aliveCount_ from dropping twice for one tween. The data stays intact,
// since callers further up the stack may still hold `d`.
void TweenRunner::Retire(Data& d) {
  if (!d.alive) return;
  d.alive = false;
  --aliveCount_;
}

void TweenRunner::CallUpdate(Data& d) {
  if (!d.onUpdate) return;
  ++busy_;
  // Moved out while it runs, so a callback that replaces it cannot free it mid-call.
  std::function<void()> fn = std::move(d.onUpdate);
  fn();
  // Put back unless the callback installed a new one. While it runs the member is empty, so a
  // completing kill from inside it does not call it again.
  if (!d.onUpdate) d.onUpdate = std::move(fn);
  --busy_;
}

void TweenRunner::KillData(Data& d, bool complete) {
  if (!d.alive) return;
  // A tween whose isAlive reports false is dropped silently even when completion was asked for, so
  // its setter is not called.
  if (!complete || (d.isAlive && !d.isAlive())) {
    Retire(d);
    return;
  }
  ++busy_;
  // Still waiting or never ticked: the start and end values do not exist yet, so they are fixed
  // now and the delay is skipped.
  if (!d.started) {
    d.delayLeft = 0.0f;
    Begin(d);
  }
  if (d.alive) Complete(d);
  --busy_;
}

void TweenRunner::CompactIfIdle() {
  // The sweep is only put off: Tick and the kill functions call this again once their own work is
  // done.
  if (busy_ != 0) return;
  std::erase_if(active_, [&](std::uint32_t slot) {
    Data& d = slots_[slot];
    if (d.alive) return false;
    // Drop the callbacks now so whatever they hold is released with the tween.
    const std::uint32_t generation = d.generation;
    d = Data{};
    // Kept across the reset, otherwise the next Allocate would reuse an old number and revive
    // stale handles.
    d.generation = generation;
    free_.push_back(slot);
    return true;
  });
}

}  // namespace engine
