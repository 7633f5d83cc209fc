#pragma once
// A handle to one running tween with the fluent settings used right after creation:
//
//   tweens.Vec3(id, getScale, setScale, Vector3(1), 0.3f).SetEase(Ease::OutBack).OnComplete(done);
//
// The handle names a pooled slot plus a generation, so keeping it after the tween has
// ended is harmless: every call on a stale handle does nothing.
#include <cstdint>
#include <functional>

#include "engine/math/Math.h"
#include "engine/run/AnimationCurve.h"
#include "engine/run/Ease.h"

namespace engine {

class TweenRunner;
namespace tween_detail {
struct TweenData;
}

enum class LoopType {
  Restart,      // every pass runs from the start value to the end value
  Yoyo,         // passes alternate forwards and backwards (the back pass plays the ease mirrored)
  Incremental,  // every pass starts where the last ended and moves by the same amount again
};

class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  Tween& SetCurve(AnimationCurve curve);  // replaces the ease
  Tween& SetDelay(float seconds);
  // `count` passes of the duration each (2 with Yoyo is there and back); -1 runs for ever.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);  // after every value the tween writes
  Tween& SetRealtime(bool realtime = true);   // advances by unscaled time
  // Checked before the tween touches its target; once false the tween ends silently.
  Tween& SetAlive(std::function<bool()> alive);
  // The end value becomes start + to (for rotations start * to).
  Tween& SetRelative(bool relative = true);
  // A start value of its own instead of reading the target when the tween starts. Ignored
  // when the type differs from the tween's.
  Tween& SetFrom(float from);
  Tween& SetFrom(const Vector2& from);
  Tween& SetFrom(const Vector3& from);
  Tween& SetFrom(const Color& from);
  Tween& SetFrom(const Quaternion& from);

  bool isActive() const;
  // Ends the tween; with complete, it first jumps to its end value and calls OnComplete.
  void Kill(bool complete = false);
  std::uint64_t Target() const;

 private:
  friend class TweenRunner;
  Tween(TweenRunner* runner, std::uint32_t slot, std::uint32_t generation)
      : runner_(runner), slot_(slot), generation_(generation) {}
  tween_detail::TweenData* Data() const;

  TweenRunner* runner_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
