/*
 * Keeps a polyline's points in world or object space and works out world positions and bounds from
 * them.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace engine {

REFLECT_TYPE(LineRenderer, Renderer) {
  t.field("positions", &LineRenderer::positions);
  t.field("useWorldSpace", &LineRenderer::useWorldSpace);
  t.field("loop", &LineRenderer::loop);
  t.field("startWidth", &LineRenderer::startWidth);
  t.field("endWidth", &LineRenderer::endWidth);
  t.field("startColor", &LineRenderer::startColor);
  t.field("endColor", &LineRenderer::endColor);
}

void LineRenderer::SetPosition(int i, const Vector3& p) {
  if (i < 0) return;
  // Writing past the end fills the gap with p: setting index 4 of a two-point line makes points 2,
  // 3 and 4 all p.
  if (static_cast<size_t>(i) >= positions.size()) positions.resize(static_cast<size_t>(i) + 1, p);
  positions[static_cast<size_t>(i)] = p;
}

Vector3 LineRenderer::WorldPosition(int i) const {
  // at() throws on a bad index; a negative one turns into a huge size_t and throws too.
  const Vector3& p = positions.at(static_cast<size_t>(i));
  return useWorldSpace ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
  if (positions.empty()) return Renderer::bounds();
  Bounds b(WorldPosition(0), Vector3(0.0f));
  for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPosition(i));
  // The points have no thickness, so the box grows by the wider end.
  b.Expand(std::max(startWidth, endWidth));
  return b;
}

}  // namespace engine
