#pragma once
// A polyline drawn as a flat ribbon through authored or code-set points.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  std::vector<Vector3> positions;
  bool useWorldSpace = true;  // else the points move with the object
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
  void SetPosition(int i, const Vector3& p);
  Vector3 GetPosition(int i) const { return positions.at(static_cast<size_t>(i)); }
  // Point i in world space, whichever space the points are kept in.
  Vector3 WorldPosition(int i) const;

  Bounds bounds() const override;
};

}  // namespace engine
