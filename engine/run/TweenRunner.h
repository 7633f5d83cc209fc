#pragma once
// Runs every tween of the world. Tweens act on a target id (the scene object they move) so
// they can be killed or queried by target; a tween with target 0 stands alone (a timer).
// Values are read and written through get/set functions, and the start value is read when
// the tween really starts (after its delay), so chained tweens pick up where others ended.
//
// Callbacks may start and kill tweens freely: a tween started during Tick first moves in
// the next Tick, and a killed one is never touched again.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/run/Tween.h"

namespace engine {
namespace tween_detail {

template <class T>
struct Track {
  std::function<T()> get;        // empty for value tweens, which carry their own start
  std::function<void(T)> set;
  T to{};
  T from{};
  T start{};
  T end{};
  bool hasFrom = false;
};

using AnyTrack = std::variant<Track<float>, Track<Vector2>, Track<Vector3>, Track<Color>, Track<Quaternion>>;

struct TweenData {
  std::uint32_t generation = 0;
  bool alive = false;
  bool started = false;
  bool realtime = false;
  bool relative = false;
  std::uint64_t target = 0;
  AnyTrack track;
  float duration = 0.0f;
  float delayLeft = 0.0f;
  float elapsed = 0.0f;  // within the current pass
  int loops = 1;         // passes; -1 for ever
  int pass = 0;          // index of the current pass
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Linear;
  std::optional<AnimationCurve> curve;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
  std::function<bool()> isAlive;
};

}  // namespace tween_detail

class TweenRunner {
 public:
  TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // Pre-allocates room for `count` tweens at once. Going past it still works (the pool
  // grows) but sends one warning through onWarning, so a wrong size shows in the log.
  void SetCapacity(std::size_t count);
  std::size_t Capacity() const { return capacity_; }
  std::function<void(const std::string&)> onWarning;

  Tween Float(std::uint64_t targetId, std::function<float()> get, std::function<void(float)> set,
              float to, float duration);
  Tween Vec2(std::uint64_t targetId, std::function<Vector2()> get, std::function<void(Vector2)> set,
             const Vector2& to, float duration);
  Tween Vec3(std::uint64_t targetId, std::function<Vector3()> get, std::function<void(Vector3)> set,
             const Vector3& to, float duration);
  Tween Rgba(std::uint64_t targetId, std::function<Color()> get, std::function<void(Color)> set,
             const Color& to, float duration);
  // Spherical interpolation along the shorter arc.
  Tween Quat(std::uint64_t targetId, std::function<Quaternion()> get,
             std::function<void(Quaternion)> set, const Quaternion& to, float duration);
  // From one number to another, handed to onUpdate each frame.
  Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate);
  Tween Value(std::uint64_t targetId, float from, float to, float duration,
              std::function<void(float)> onUpdate);
  // Calls `done` once `seconds` of game time have passed. It belongs to no object, so it still
  // fires when whoever started it has been switched off meanwhile (unlike a routine or a delayed
  // call); SetAlive ties it to a life, SetRealtime to the clock, Kill on the handle stops it.
  Tween Timer(float seconds, std::function<void()> done);

  // Target 0 is nobody: Kill(0) and IsTweening(0) touch no stand-alone tween.
  void Kill(std::uint64_t targetId, bool complete = false);
  bool IsTweening(std::uint64_t targetId) const;
  void KillAll();

  // dt advances scaled tweens, unscaledDt real-time ones.
  void Tick(float dt, float unscaledDt);
  std::size_t ActiveCount() const { return aliveCount_; }

 private:
  friend class Tween;
  using Data = tween_detail::TweenData;

  template <class T>
  Tween Add(std::uint64_t targetId, std::function<T()> get, std::function<void(T)> set, const T& to,
            float duration);
  Data* Resolve(std::uint32_t slot, std::uint32_t generation);
  std::uint32_t Allocate();
  void Step(Data& d, float dt, float unscaledDt);
  void Begin(Data& d);
  void Finish(Data& d);
  void Complete(Data& d);
  void Retire(Data& d);
  void Apply(Data& d, float t);
  void CallUpdate(Data& d);
  void KillData(Data& d, bool complete);
  void CompactIfIdle();

  std::deque<Data> slots_;  // a deque keeps every slot in place while callbacks add tweens
  std::vector<std::uint32_t> active_;  // slots in creation order, the order they run in
  std::vector<std::uint32_t> free_;
  std::size_t capacity_ = 0;
  std::size_t aliveCount_ = 0;
  int busy_ = 0;  // ticks and callbacks in progress; slots are recycled only when idle
  bool warned_ = false;
};

}  // namespace engine
