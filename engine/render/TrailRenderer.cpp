/*
 * Maintains a queue of timed points, appended at the back and expired from the front, which relies
 * on times that do not run backwards. Enabling adds the trail to the render system; disabling
 * removes it and empties the queue.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderSystem.h"

namespace engine {

REFLECT_TYPE(TrailRenderer, Renderer) {
  t.field("time", &TrailRenderer::time);
  t.field("startWidth", &TrailRenderer::startWidth);
  t.field("endWidth", &TrailRenderer::endWidth);
  t.field("widthMultiplier", &TrailRenderer::widthMultiplier);
  t.field("colorGradient", &TrailRenderer::colorGradient);
  t.field("minVertexDistance", &TrailRenderer::minVertexDistance);
  t.field("emitting", &TrailRenderer::emitting);
  t.method("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::AddPosition(const Vector3& p, float now) { points_.push_back({p, now}); }

// With the default widths of 1 and 0, a fraction of 0.25 gives 0.75.
float TrailRenderer::WidthAt(float fraction) const {
  return math::Lerp(startWidth, endWidth, fraction) * widthMultiplier;
}

// Expiry comes before the emitting check, otherwise a trail switched off would keep its old
// points.
void TrailRenderer::Sample(float now) {
  while (!points_.empty() && now - points_.front().birth > time + 1e-6f) points_.pop_front();
  if (!emitting || !isActiveAndEnabled()) return;
  const Vector3 here = transform().position();
  // Distance is measured from the newest kept point, not from the last frame: with the default
  // 0.1, steps of 0.04 add a point on the third.
  if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
    AddPosition(here, now);
}

Bounds TrailRenderer::bounds() const {
  if (points_.empty()) return Renderer::bounds();
  // Starting at a real point keeps the world origin out of the box.
  Bounds b(points_.front().position, Vector3(0.0f));
  for (const TrailPoint& p : points_) b.Encapsulate(p.position);
  // The points trace only the centre line, so the larger width is added for the ribbon's sides.
  b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
  return b;
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  world().GetSystem<RenderSystem>().Add(*this);
}

void TrailRenderer::OnDisable() {
  Renderer::OnDisable();
  world().GetSystem<RenderSystem>().Remove(*this);
  // A pooled object shows up somewhere else next time; no streak across the jump.
  points_.clear();
}

}  // namespace engine
