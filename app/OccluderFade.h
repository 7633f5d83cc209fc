#pragma once
// Keeps the hero in sight: anything drawn between the camera and the hero fades to
// `kFadedAlpha` while it hides him and comes back when he has walked clear, each over
// `kFadeSeconds`. A line of sight that crosses an object's world bounds is then checked against
// its triangles, so a tree whose crown merely spreads over the hero's spot stays whole. Works
// on mesh data, so it knows nothing of GL and is checked on its own.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace engine {
struct MeshData;
}  // namespace engine

namespace app {

class OccluderFade {
 public:
  static constexpr float kFadedAlpha = 0.3f;
  static constexpr float kFadeSeconds = 0.2f;

  // Starts a frame `dt` seconds after the last: lines of sight run from `eye` to each of
  // `targets` (points of the hero that must stay visible). No targets: nothing fades.
  void BeginFrame(const engine::Vector3& eye, const std::vector<engine::Vector3>& targets, float dt);
  // How opaque the object `id` draws this frame: 1 while it hides nothing. `mesh` (in the
  // object's own space, placed by `model`) may be null: then its world bounds decide.
  float AlphaFor(uint64_t id, const engine::Bounds& bounds, const engine::MeshData* mesh = nullptr,
                 const engine::Matrix4& model = engine::Matrix4(1.0f));
  // Forgets objects that were not asked about this frame (gone or out of view).
  void EndFrame();

  // Whether the segment from `a` to `b` passes through the box.
  static bool SegmentHits(const engine::Vector3& a, const engine::Vector3& b, const engine::Bounds& box);
  // Whether the segment from `a` to `b` (in the mesh's own space) crosses one of its triangles.
  static bool SegmentHits(const engine::Vector3& a, const engine::Vector3& b, const engine::MeshData& mesh);

 private:
  struct State {
    float alpha = 1.0f;
    uint64_t seen = 0;
  };
  engine::Vector3 eye_{0.0f};
  std::vector<engine::Vector3> targets_;
  float step_ = 1.0f;
  uint64_t frame_ = 0;
  std::unordered_map<uint64_t, State> states_;
};

}  // namespace app
