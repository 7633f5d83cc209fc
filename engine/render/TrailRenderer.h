#pragma once
// A ribbon left behind a moving object: it keeps the positions the object passed through for
// `time` seconds (game time) and fades them along `colorGradient` from the newest (0) to the
// oldest (1). While `emitting` is off no new points are added and the old ones run out.
#include <deque>

#include "engine/render/Renderer.h"
#include "engine/run/Gradient.h"

namespace engine {

struct TrailPoint {
  Vector3 position{0.0f};
  float birth = 0.0f;  // game time it was added
};

class TrailRenderer : public Renderer {
 public:
  float time = 0.5f;
  float startWidth = 1.0f;
  float endWidth = 0.0f;
  float widthMultiplier = 1.0f;
  Gradient colorGradient;
  float minVertexDistance = 0.1f;
  bool emitting = true;

  // Oldest first.
  const std::deque<TrailPoint>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int i) const { return points_.at(static_cast<size_t>(i)).position; }
  void Clear() { points_.clear(); }
  void AddPosition(const Vector3& p, float now);

  // Colour and width at a point's age as a fraction of `time` (0 newest, 1 oldest).
  Color ColorAt(float fraction) const { return colorGradient.Evaluate(fraction); }
  float WidthAt(float fraction) const;

  // Drops expired points and records the object's position; the RenderSystem calls it once a
  // frame with the game time.
  void Sample(float now);

  Bounds bounds() const override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::deque<TrailPoint> points_;
};

}  // namespace engine
