#pragma once
// The six planes of what a camera sees, taken from its view-projection matrix, and whether a box
// of world space reaches inside them. The renderer leaves out what lies wholly outside.
#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace app {

class ViewFrustum {
 public:
  explicit ViewFrustum(const engine::Matrix4& viewProj);

  // False only when the box lies wholly on the outer side of one plane (a box near a corner
  // may pass though it is outside: it is drawn, never wrongly dropped).
  bool Sees(const engine::Bounds& box) const;

 private:
  std::array<engine::Vector4, 6> planes_;  // xyz the inward normal, w the offset
};

}  // namespace app
