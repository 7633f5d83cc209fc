#pragma once
// Draws a World's 3D side with OpenGL 3.3: every camera in depth order, flat-shaded meshes lit
// by the hemisphere ambient (sky, horizon and ground colours) and one directional light with
// its shadow map, fog, a sky for cameras that clear to it, trails and lines as camera-facing
// ribbons and particles as round billboards. The light is balanced so that a surface facing
// the sun shows its own colour. Whatever stands between the main camera and the hero fades
// while it hides him. Everything it reads comes from the RenderSystem's live lists; GPU copies
// of meshes are made on first use and dropped when their mesh is gone.
#include "app/Gl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/GlProgram.h"
#include "app/GlShadowMap.h"
#include "app/OccluderFade.h"
#include "engine/math/Math.h"

namespace engine {
class World;
class Camera;
class Mesh;
class Material;
class Renderer;
class RenderSystem;
struct ObjectControl;
}  // namespace engine

namespace app {

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Needs a current GL 3.3 context; false with a reason when the shaders do not build.
  bool Init(std::string* error);
  void Shutdown();

  // Draws into the bound framebuffer of the given pixel size.
  void Draw(engine::World& world, int width, int height);

  // Colour the screen is cleared to when no camera is live.
  engine::Color emptyColor{0.08f, 0.09f, 0.11f, 1.0f};

  size_t cachedMeshCount() const { return meshes_.size(); }
  // Of the last frame: GL draw calls for meshes (shadow passes left out; the copies of one mesh
  // drawn together count once) and renderers out of every camera's sight.
  int drawCalls() const { return drawCalls_; }
  int culled() const { return culled_; }

 private:
  struct GpuMesh;
  struct DrawItem;
  struct FrameLighting;
  struct Instance;
  // Items that one instanced draw call takes: `count` copies of `item`'s triangles whose
  // per-copy values start at `first` in the instance buffer.
  struct Batch {
    const DrawItem* item = nullptr;
    size_t first = 0;
    size_t count = 0;
  };
  struct ColorVertex {
    float x, y, z;
    float r, g, b, a;
    float u, v;
  };

  void DrawCamera(engine::RenderSystem& rs, engine::Camera& camera, const FrameLighting& light, bool followsHero);
  void DrawShadowCasters(const std::vector<DrawItem>& opaque, const std::vector<DrawItem>& faded);
  void DrawSky(const engine::Matrix4& viewProj);
  // `regroup`: the items may be drawn in any order (opaque, behind the depth test), so every
  // copy of one mesh goes into one draw call; otherwise only neighbours do.
  void DrawMeshes(const std::vector<DrawItem>& items, bool regroup, const engine::Matrix4& viewProj,
                  const engine::Vector3& eye, const FrameLighting& light);
  void CollectMeshes(engine::RenderSystem& rs, const engine::Camera& camera, bool followsHero,
                     std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent, std::vector<DrawItem>& faded);
  void DrawFaded(const std::vector<DrawItem>& faded, const engine::Matrix4& viewProj, const engine::Vector3& eye,
                 const FrameLighting& light);
  void DrawRibbons(engine::RenderSystem& rs, const engine::Camera& camera, const engine::Matrix4& viewProj);
  void DrawParticles(engine::RenderSystem& rs, const engine::Camera& camera, const engine::Matrix4& viewProj);
  void DrawColorVertices(const std::vector<ColorVertex>& vertices, bool round, const engine::Matrix4& viewProj,
                         const engine::Vector3& eye);
  void SetFog(GlProgram& program, const engine::Vector3& eye);
  // Lays `items` out as batches_ and uploads their copies' placements. `regroup`: the order does
  // not matter; `depthOnly`: only the triangles must match.
  void MakeBatches(const std::vector<const DrawItem*>& items, bool regroup, bool depthOnly);
  void DrawBatch(const Batch& batch);
  GpuMesh* Upload(const engine::Mesh& mesh);
  void DropDeadMeshes();

  GlProgram meshProgram_;
  GlProgram colorProgram_;
  GlProgram skyProgram_;
  GlShadowMap shadowMap_;
  bool shadowsReady_ = false;
  bool shadowsDrawn_ = false;  // this camera's map is filled in
  OccluderFade occluderFade_;
  GLuint emptyVao_ = 0;
  GLuint colorVao_ = 0;
  GLuint colorVbo_ = 0;
  GLuint instanceVbo_ = 0;
  std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  // Scratch of the pass being drawn, kept to spare allocations.
  struct Grouping;  // how MakeBatches sorts copies drawn alike together
  std::unique_ptr<Grouping> grouping_;
  std::vector<const DrawItem*> passItems_;
  std::vector<Instance> instances_;
  std::vector<Batch> batches_;
  bool ready_ = false;
  int drawCalls_ = 0;
  int culled_ = 0;
};

}  // namespace app
