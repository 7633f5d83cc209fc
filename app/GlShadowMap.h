#pragma once
// The sun's shadow map: a depth picture of the shadow casters seen along the light, fitted to
// the part of the world the camera shows (up to `kShadowDistance` away), which the mesh shader
// compares against to find the surfaces the sun does not reach.
#include "app/Gl.h"

#include <string>

#include "app/GlProgram.h"
#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}  // namespace engine

namespace app {

class GlShadowMap {
 public:
  // Texels along each side of the depth picture.
  static constexpr int kSize = 512;
  // How far from the camera the shadows reach; beyond it everything is lit.
  static constexpr float kShadowDistance = 40.0f;

  GlShadowMap() = default;
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // Needs a current GL 3.3 context; false with a reason when the depth target cannot be made.
  bool Init(std::string* error);
  void Shutdown();

  // Where the light looks from for this camera and sun (`towardsLight`, unit length); false
  // when the camera shows nothing the map can cover.
  bool Fit(const engine::Camera& camera, const engine::Vector3& towardsLight);
  // Whether a caster with these world bounds can throw a shadow into the fitted region.
  bool Covers(const engine::Bounds& bounds) const;
  // Clears the depth picture and leaves it bound for drawing casters with `program()`; End
  // restores the framebuffer and viewport that were bound before.
  void Begin();
  void End();

  GlProgram& program() { return depthProgram_; }
  // World position to light clip space, for drawing casters.
  const engine::Matrix4& lightViewProj() const { return lightViewProj_; }
  // World position to the map's texture coordinates and depth (0..1), for looking up.
  const engine::Matrix4& lookup() const { return lookup_; }
  // World distance one texel covers, for the receivers' offset against self-shadowing.
  float texelSize() const { return texelSize_; }
  GLuint texture() const { return texture_; }
  // Binds the map to texture `unit` for look-ups: `soft` blends the four nearest texels (about
  // a pixel on screen at the follow camera's distance), otherwise the nearest one decides.
  void BindForLookup(GLuint unit, bool soft) const;
  static void UnbindLookup(GLuint unit);

 private:
  GlProgram depthProgram_;
  GLuint framebuffer_ = 0;
  GLuint texture_ = 0;
  GLuint softSampler_ = 0, hardSampler_ = 0;
  GLint previousFramebuffer_ = 0;
  GLint previousViewport_[4] = {0, 0, 0, 0};
  engine::Matrix4 lightViewProj_{1.0f};
  engine::Matrix4 lookup_{1.0f};
  float texelSize_ = 0.0f;
  engine::Vector3 axes_[3];                 // the light's right, up and forward
  engine::Vector3 boxLo_{0.0f}, boxHi_{0.0f};  // the fitted region along those axes
};

}  // namespace app
