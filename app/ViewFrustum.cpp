#include "app/ViewFrustum.h"

#include <cmath>

namespace app {

ViewFrustum::ViewFrustum(const engine::Matrix4& m) {
  // Each plane is the fourth row of the matrix plus or minus one of the others (column-major).
  auto row = [&](int r) { return engine::Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const engine::Vector4 w = row(3);
  planes_ = {w + row(0), w - row(0), w + row(1), w - row(1), w + row(2), w - row(2)};
  for (engine::Vector4& p : planes_) {
    const float len = glm::length(engine::Vector3(p));
    if (len > 1e-12f) p /= len;
  }
}

bool ViewFrustum::Sees(const engine::Bounds& box) const {
  for (const engine::Vector4& p : planes_) {
    const engine::Vector3 n(p);
    // How far the box reaches towards the inside along the plane's normal.
    const float reach = glm::dot(glm::abs(n), box.extents);
    if (glm::dot(n, box.center) + p.w + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace app
