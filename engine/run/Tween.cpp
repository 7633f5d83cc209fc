/*
 * Forwards the fluent settings of a handle to the tween's data in the runner's pool. A call first
 * resolves slot and generation through Data, so a handle whose tween has ended finds nothing and
 * changes nothing. Delay, relative mode and start value are accepted only until the tween starts,
 * because they are used up by then; the other settings can change while it runs.
 */
#include "engine/run/Tween.h"

#include <algorithm>
#include <utility>

#include "engine/run/TweenRunner.h"

namespace engine {
namespace {

// Begin reads `from` once, so a start value given later could not take effect. std::get_if yields
// null when the track holds another type, which drops a Vector3 start given to a float tween.
template <class T>
void SetStart(tween_detail::TweenData* d, const T& from) {
  if (!d || d->started) return;
  if (auto* track = std::get_if<tween_detail::Track<T>>(&d->track)) {
    track->from = from;
    track->hasFrom = true;
  }
}

}  // namespace

tween_detail::TweenData* Tween::Data() const {
  return runner_ ? runner_->Resolve(slot_, generation_) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* d = Data()) {
    d->ease = ease;
    // Apply prefers a curve to the ease, so a curve left here would hide the new ease.
    d->curve.reset();
  }
  return *this;
}

Tween& Tween::SetCurve(AnimationCurve curve) {
  if (auto* d = Data()) d->curve = std::move(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto* d = Data(); d && !d->started) d->delayLeft = std::max(seconds, 0.0f);
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto* d = Data()) {
    // Any negative count means endless: -5 is stored as -1, while 0 becomes 1.
    d->loops = count < 0 ? -1 : std::max(count, 1);
    d->loopType = type;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto* d = Data()) d->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (auto* d = Data()) d->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::SetRealtime(bool realtime) {
  if (auto* d = Data()) d->realtime = realtime;
  return *this;
}

Tween& Tween::SetAlive(std::function<bool()> alive) {
  if (auto* d = Data()) d->isAlive = std::move(alive);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto* d = Data(); d && !d->started) d->relative = relative;
  return *this;
}

Tween& Tween::SetFrom(float from) {
  SetStart(Data(), from);
  return *this;
}
Tween& Tween::SetFrom(const Vector2& from) {
  SetStart(Data(), from);
  return *this;
}
Tween& Tween::SetFrom(const Vector3& from) {
  SetStart(Data(), from);
  return *this;
}
Tween& Tween::SetFrom(const Color& from) {
  SetStart(Data(), from);
  return *this;
}
Tween& Tween::SetFrom(const Quaternion& from) {
  SetStart(Data(), from);
  return *this;
}

bool Tween::isActive() const { return Data() != nullptr; }

void Tween::Kill(bool complete) {
  if (auto* d = Data()) {
    // Completing may run callbacks that kill other tweens; the raised count stops those from
    // compacting and clearing `d` while KillData still uses it.
    ++runner_->busy_;
    runner_->KillData(*d, complete);
    --runner_->busy_;
    runner_->CompactIfIdle();
  }
}

std::uint64_t Tween::Target() const {
  const auto* d = Data();
  return d ? d->target : 0;
}

}  // namespace engine
