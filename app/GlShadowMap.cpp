#include "app/GlShadowMap.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/Ray.h"
#include "engine/render/Camera.h"

namespace app {

using engine::Matrix4;
using engine::Vector3;

namespace {

// Casters are drawn instanced, each copy with its own model matrix (the renderer's per-copy
// attributes begin with it).
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (aModel * vec4(aPosition, 1.0)); }
)";

constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Nothing that receives a shadow lies below this height (the sea floor of the islands).
constexpr float kLowestReceiver = -2.0f;
// Casters up to this far towards the sun from the shown region still throw their shadow in.
constexpr float kCasterReach = 60.0f;
// The covered region's sides are rounded up to whole metres, so the texel size stays the same
// from frame to frame and the region can move in whole texels: shadow edges then stay still
// while the camera follows the hero.
constexpr float kSideStep = 1.0f;

// Row-wise: clip = row · (p, 1).
Matrix4 FromRows(const engine::Vector4& r0, const engine::Vector4& r1, const engine::Vector4& r2,
                 const engine::Vector4& r3) {
  return glm::transpose(Matrix4(r0, r1, r2, r3));
}

}  // namespace

GlShadowMap::~GlShadowMap() { Shutdown(); }

bool GlShadowMap::Init(std::string* error) {
  Shutdown();
  std::string why;
  if (!depthProgram_.Build(kDepthVertex, kDepthFragment, &why)) {
    if (error) *error = "shadow shaders: " + why;
    return false;
  }
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Looked up through samplers that compare in the texture unit: one look-up is one sample,
  // the cheapest form on a software rasteriser.
  for (GLuint* sampler : {&softSampler_, &hardSampler_}) {
    glGenSamplers(1, sampler);
    const GLint filter = sampler == &softSampler_ ? GL_LINEAR : GL_NEAREST;
    glSamplerParameteri(*sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(*sampler, GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(*sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glSamplerParameteri(*sampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  }
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;  // (ES has only the plural form)
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) {
    if (error) *error = "shadow map: the depth target is not usable on this driver";
    Shutdown();
    return false;
  }
  return true;
}

void GlShadowMap::Shutdown() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (softSampler_) glDeleteSamplers(1, &softSampler_);
  if (hardSampler_) glDeleteSamplers(1, &hardSampler_);
  framebuffer_ = texture_ = softSampler_ = hardSampler_ = 0;
  depthProgram_.Destroy();
}

bool GlShadowMap::Fit(const engine::Camera& camera, const Vector3& towardsLight) {
  if (!texture_) return false;
  // The light's axes: it looks along `forward`; `right` and `up` span the map.
  const Vector3 forward = -towardsLight;
  const Vector3 reference = std::abs(forward.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  const Vector3 right = glm::normalize(glm::cross(reference, forward));
  const Vector3 up = glm::cross(forward, right);

  // What the camera shows that can receive a shadow: along each corner ray, from the near
  // plane to the lowest receiver or the shadow distance, whichever comes first.
  Vector3 lo(INFINITY), hi(-INFINITY);
  const std::array<engine::Vector2, 4> corners{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
  for (const engine::Vector2& c : corners) {
    const engine::Ray ray = camera.ViewportPointToRay(c);
    float reach = kShadowDistance;
    if (ray.direction.y < -1e-4f && ray.origin.y > kLowestReceiver)
      reach = std::min(reach, (kLowestReceiver - ray.origin.y) / ray.direction.y);
    for (const Vector3& p : {ray.origin, ray.GetPoint(reach)}) {
      const Vector3 l(glm::dot(p, right), glm::dot(p, up), glm::dot(p, forward));
      lo = glm::min(lo, l);
      hi = glm::max(hi, l);
    }
  }
  if (!std::isfinite(lo.x) || !std::isfinite(hi.x)) return false;
  const float side = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) / kSideStep + 1.0f) * kSideStep;
  texelSize_ = side / static_cast<float>(kSize);
  const float x0 = std::floor(lo.x / texelSize_) * texelSize_;
  const float y0 = std::floor(lo.y / texelSize_) * texelSize_;
  const float z0 = lo.z - kCasterReach, z1 = hi.z + 1.0f;

  const float sx = 2.0f / side, sz = 2.0f / (z1 - z0);
  lightViewProj_ = FromRows({right * sx, -x0 * sx - 1.0f}, {up * sx, -y0 * sx - 1.0f},
                            {forward * sz, -z0 * sz - 1.0f}, {0, 0, 0, 1});
  axes_[0] = right;
  axes_[1] = up;
  axes_[2] = forward;
  boxLo_ = Vector3(x0, y0, z0);
  boxHi_ = Vector3(x0 + side, y0 + side, z1);
  const Matrix4 toUnit = FromRows({0.5f, 0, 0, 0.5f}, {0, 0.5f, 0, 0.5f}, {0, 0, 0.5f, 0.5f}, {0, 0, 0, 1});
  lookup_ = toUnit * lightViewProj_;
  return true;
}

bool GlShadowMap::Covers(const engine::Bounds& bounds) const {
  for (int i = 0; i < 3; ++i) {
    const float at = glm::dot(bounds.center, axes_[i]);
    const float reach = glm::dot(glm::abs(axes_[i]), bounds.extents);
    if (at + reach < boxLo_[i] || at - reach > boxHi_[i]) return false;
  }
  return true;
}

void GlShadowMap::BindForLookup(GLuint unit, bool soft) const {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindSampler(unit, soft ? softSampler_ : hardSampler_);
}

void GlShadowMap::UnbindLookup(GLuint unit) {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindSampler(unit, 0);
}

void GlShadowMap::Begin() {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer_);
  glGetIntegerv(GL_VIEWPORT, previousViewport_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kSize, kSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Both sides of every caster go in (thin planes cast too); the slope-scaled offset keeps
  // lit surfaces from shadowing themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  depthProgram_.Use();
  depthProgram_.Set("uLightViewProj", lightViewProj_);
}

void GlShadowMap::End() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer_));
  glViewport(previousViewport_[0], previousViewport_[1], previousViewport_[2], previousViewport_[3]);
}

}  // namespace app
