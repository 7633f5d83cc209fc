/*
 * Draws a World with OpenGL, once per enabled camera: sky, lit meshes, trails, lines and
 * particles. Init builds the shaders and shared buffers; until it succeeds, Draw just clears the
 * target. For each camera the visible mesh parts become draw items in an opaque, a transparent and
 * a faded list. Those are turned into instanced batches, first for the shadow map and then for the
 * picture, solid surfaces before blended ones. Batches, instances and pass items are scratch lists
 * shared by the passes, so one pass must be drawn before the next is prepared.
 */
#include "app/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "app/ViewFrustum.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/run/Time.h"

namespace app {

using engine::Color;
using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;

namespace {

// Fog is shared by the lit meshes, the ribbons and the particles.
constexpr const char* kFogGlsl = R"(
uniform int uFogMode;  // -1 off, 0 linear, 1 exponential, 2 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end
uniform vec3 uEye;
float FogVisibility(vec3 world) {
  if (uFogMode < 0) return 1.0;
  float d = length(world - uEye);
  if (uFogMode == 0) {
    float span = uFogParams.z - uFogParams.y;
    if (span <= 0.0) return d < uFogParams.z ? 1.0 : 0.0;
    return clamp((uFogParams.z - d) / span, 0.0, 1.0);
  }
  float k = uFogParams.x * d;
  return clamp(uFogMode == 1 ? exp(-k) : exp(-k * k), 0.0, 1.0);
}
)";

// Every mesh is drawn instanced: one draw call takes all copies of the same triangles shaded
// alike, and each copy brings its own placement (GlRenderer::Instance, from location 3 on).
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowLookup;
uniform float uShadowOffset;  // world distance the look-up point moves out along the normal
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vShadow;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = aNormalMatrix * aNormal;
  vColor = aColor;
  // Looking the shadow up a little off the surface keeps it from shadowing itself.
  vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
  vShadow = (uShadowLookup * vec4(world.xyz + n * uShadowOffset, 1.0)).xyz;
  gl_Position = uViewProj * world;
}
)";

// Head and body are separate strings so that Init can put kFogGlsl between them: the inputs and
// uniforms come first, then FogVisibility, then the main that calls it.
constexpr const char* kMeshFragmentHead = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vShadow;
uniform vec4 uTint;
uniform vec3 uEmission;
uniform int uUnlit;
uniform vec3 uLightDir;    // towards the light
uniform vec3 uLightColor;  // colour times intensity; black without a light
uniform int uTrilight;
uniform vec3 uSky;
uniform vec3 uEquator;
uniform vec3 uGround;
uniform float uCutoff;     // below 0: no alpha test
uniform float uDissolve;   // 0 whole, 1 gone
uniform float uFade;       // 1 opaque; less while the surface stands between camera and hero
uniform int uShadows;      // 0 none, 1 hard, 2 soft
uniform int uReceive;      // 0 for surfaces that take no shadow
uniform sampler2DShadow uShadowMap;
out vec4 oColor;
)";

// Dissolving works on world cells a sixth of a unit wide: a cell vanishes once uDissolve exceeds
// its hash, so 0.25 removes roughly a quarter of them, and the pattern stays put in the world
// while the object moves. Trilight ambient goes by the normal's height: 1 gives the sky colour, 0
// the equator and -1 the ground. Emission is added after the lighting, so it shows in shadow as
// well, and fog is mixed in last.
constexpr const char* kMeshFragmentBody = R"(
float Hash(vec3 p) {
  p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
// How much of the sun reaches this point: 1 lit, 0 in shadow. One look-up: the sampler
// compares, and for soft shadows blends the four nearest texels.
float SunVisibility() {
  if (uShadows == 0 || uReceive == 0) return 1.0;
  if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
  return texture(uShadowMap, vShadow);
}
void main() {
  vec4 base = vColor * uTint;
  if (uCutoff >= 0.0 && base.a < uCutoff) discard;
  if (uDissolve > 0.0 && Hash(floor(vWorld * 6.0)) < uDissolve) discard;
  vec3 rgb = base.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    vec3 ambient = uSky;
    if (uTrilight == 1) ambient = n.y >= 0.0 ? mix(uEquator, uSky, n.y) : mix(uEquator, uGround, -n.y);
    float facing = max(dot(n, uLightDir), 0.0);
    rgb = base.rgb * (ambient + uLightColor * facing * (facing > 0.0 ? SunVisibility() : 0.0));
  }
  rgb += uEmission;
  oColor = vec4(mix(uFogColor, rgb, FogVisibility(vWorld)), base.a * uFade);
}
)";

// Positions arrive in world space already, which is why there is no model matrix here. Locations
// 0, 1 and 2 must match the attribute pointers Init sets for ColorVertex.
constexpr const char* kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUv;
void main() {
  vWorld = aPosition;
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Split from the body for the same reason as the mesh shader: the fog code has to stand before the
// main that uses it.
constexpr const char* kColorFragmentHead = R"(
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
uniform int uRound;
out vec4 oColor;
)";

// The texture coordinates are stretched to -1..1 around the quad's middle. Up to radius 0.55 the
// dot keeps its full alpha; at radius 1, the middle of an edge, it reaches 0, so the corners
// vanish and the quad's square outline is not seen.
constexpr const char* kColorFragmentBody = R"(
void main() {
  vec4 c = vColor;
  // Particles are soft round dots: full in the middle, fading out towards the edge.
  if (uRound == 1) c.a *= 1.0 - smoothstep(0.55, 1.0, length(vUv * 2.0 - 1.0));
  if (c.a <= 0.002) discard;
  oColor = vec4(mix(uFogColor, c.rgb, FogVisibility(vWorld)), c.a);
}
)";

// Vertex numbers 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), a triangle that reaches
// past the screen on two sides and needs no vertex buffer.
constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The pixel is taken back to world space on the near and the far plane, and the line between the
// two points is the viewing direction. The powers below 1 make the colour leave the horizon
// quickly: at a height of 0.1 the upper sky is already mixed in by about 0.25, the lower part by
// about 0.4.
constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBelow;
out vec4 oColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uBelow, pow(-dir.y, 0.4));
  oColor = vec4(c, 1.0);
}
)";

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
Vector4 Rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Shading values of one renderer drawn with one material: the property block wins over the
// material, as it does for every other reader.
struct Shading {
  Color tint = Color::White();
  Vector3 emission{0.0f};
  bool unlit = false;
  bool transparent = false;
  // Negative switches the alpha test off; ShadingOf replaces it for shaders with "Cutout" in their
  // name.
  float cutoff = -1.0f;
  float dissolve = 0.0f;
};

// Each value is looked up in the property block, then in the material, then falls back to a
// default, so a renderer without a material comes out as white, lit "Standard". The shader's name
// is searched for parts rather than compared, so a name holding both "Unlit" and "Transparent"
// sets both flags.
Shading ShadingOf(const engine::Renderer& r, const engine::Material* m) {
  const engine::ShaderProperties& block = r.propertyBlock().properties();
  const engine::ShaderProperties* mat = m ? &m->properties() : nullptr;
  auto color = [&](std::string_view name, const Color& fallback) {
    if (block.Has(name)) return block.GetColor(name, fallback);
    return mat && mat->Has(name) ? mat->GetColor(name, fallback) : fallback;
  };
  auto number = [&](std::string_view name, float fallback) {
    if (block.Has(name)) return block.GetFloat(name, fallback);
    return mat && mat->Has(name) ? mat->GetFloat(name, fallback) : fallback;
  };
  Shading s;
  const std::string shader = m ? m->shader : std::string("Standard");
  s.tint = color(engine::Material::kColor, Color::White());
  // An emission colour in the property block is enough to make the renderer glow, even when its
  // material has emission switched off.
  const bool emits = (m && m->emissionEnabled()) || block.Has(engine::Material::kEmissionColor);
  if (emits) s.emission = Rgb(color(engine::Material::kEmissionColor, Color::Black()));
  s.unlit = Contains(shader, "Unlit");
  // Alpha in the tint also counts: a "Standard" material tinted to alpha 0.5 goes into the blended
  // list. The 0.999 leaves room for rounding in a colour meant to be opaque.
  s.transparent = Contains(shader, "Transparent") || Contains(shader, "Fade") || s.tint.a < 0.999f;
  if (Contains(shader, "Cutout")) s.cutoff = number("_Cutoff", 0.5f);
  s.dissolve = std::clamp(number("_DissolveAmount", 0.0f), 0.0f, 1.0f);
  return s;
}

// The hero: the first live object tagged "Player", as the follow camera finds him.
const engine::Transform* HeroOf(engine::World& world) {
  for (engine::SceneObject* so : world.FindAllWithTag("Player"))
    if (so->activeInHierarchy()) return &so->transform();
  // Without a hero CollectMeshes gives the fader no targets and leaves each item's fade at 1.
  return nullptr;
}

// Points of the hero that must stay in sight: the middle of what he draws, and a little above
// and below it, so that he counts as hidden while his head or his feet are.
std::vector<Vector3> SightTargets(engine::RenderSystem& rs, const engine::Transform& hero) {
  engine::Bounds body;
  bool any = false;
  for (engine::Renderer* r : rs.renderers()) {
    auto* mr = dynamic_cast<engine::MeshRenderer*>(r);
    if (!mr || !mr->mesh || !mr->isActiveAndEnabled() || !mr->transform().IsChildOf(hero)) continue;
    if (any) {
      body.Encapsulate(mr->bounds());
    } else {
      body = mr->bounds();
      any = true;
    }
  }
  // A hero who draws no mesh at the moment still gets a body of assumed size, centred 0.9 above
  // his position.
  if (!any) body = engine::Bounds(hero.position() + Vector3(0, 0.9f, 0), Vector3(0.6f, 1.8f, 0.6f));
  // With an extents.y of 0.9 the outer two points lie 0.54 above and below the centre.
  const Vector3 up(0, body.extents.y * 0.6f, 0);
  return {body.center, body.center + up, body.center - up};
}

}  // namespace

// One mesh's copy in GL memory, owned by meshes_. The destructor deletes GL objects, so entries
// must be erased while the context is current. Draw items hold plain pointers to these, which is
// why dead meshes are dropped before a frame collects its items and not during it.
struct GlRenderer::GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  uint64_t version = 0;
  std::shared_ptr<engine::ObjectControl> control;  // tells when the mesh is gone
  ~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
  }
};

// One sub-mesh of one renderer as a single camera sees it. The items live in DrawCamera's local
// lists, and passItems_ and batches_ point into those lists, so a list must not grow or be
// reordered between MakeBatches and the last DrawBatch.
struct GlRenderer::DrawItem {
  GpuMesh* mesh = nullptr;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  Matrix4 model{1.0f};
  glm::mat3 normalMatrix{1.0f};
  bool mirrored = false;  // a negative scale turns the triangles' winding around
  bool castShadows = true;
  bool receiveShadows = true;
  float fade = 1.0f;
  engine::Bounds bounds;
  Shading shading;
  // From the camera to the centre of the bounds; it orders the blended lists back to front.
  float distance = 0.0f;
  int sortingOrder = 0;
};

// What the shaders read per copy of a mesh: where it stands. The depth shader of the shadow
// map reads the model matrix at the same locations.
struct GlRenderer::Instance {
  // Copied to GL as raw bytes: 16 floats and then 9, 100 bytes a copy. DrawBatch finds the columns
  // by their offsets, so a change here needs the matching change in the attribute pointers and in
  // the shaders' locations.
  Matrix4 model{1.0f};
  glm::mat3 normalMatrix{1.0f};
};

namespace {

constexpr GLuint kModelAttribute = 3;   // four columns
constexpr GLuint kNormalAttribute = 7;  // three columns
// One past the last location: 3 to 6 hold the model matrix, 7 to 9 the normal matrix.
constexpr GLuint kInstanceAttributeEnd = 10;

// What items must share to be drawn by one call: the triangles, and unless only depth is
// drawn, the winding and every shading value. Floats are kept by their bits, so that equal
// means drawn alike.
struct BatchKey {
  const void* mesh = nullptr;
  // Two numbers for the index range, one for the flags and ten for the float values make 13. For a
  // depth pass the last eleven stay zero and so compare equal.
  std::array<uint32_t, 13> bits{};
  bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
  size_t operator()(const BatchKey& k) const {
    size_t h = std::hash<const void*>()(k.mesh);
    for (uint32_t v : k.bits) h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
  }
};

}  // namespace

// Every item joins the group of the first one drawn alike; groups keep the order in which they
// first appear, so a frame draws the same way every time.
struct GlRenderer::Grouping {
  std::unordered_map<BatchKey, uint32_t, BatchKeyHash> groupOf;
  // These point at keys stored inside groupOf. An unordered_map keeps its elements in place when
  // it rehashes, so they hold while groups are being added, but they end with groupOf.clear(),
  // hence the common Clear.
  std::vector<const BatchKey*> keys;                 // per group: the key it was found by
  std::vector<std::pair<uint32_t, uint32_t>> order;  // group, item
  void Clear() {
    groupOf.clear();
    keys.clear();
    order.clear();
  }
};

struct GlRenderer::FrameLighting {
  // The defaults describe a world without a sun: black light from straight above, no shadows, and
  // only the ambient colours to see by.
  Vector3 direction{0.0f, 1.0f, 0.0f};
  Vector3 color{0.0f};
  bool sun = false;
  engine::LightShadows shadows = engine::LightShadows::None;
  bool trilight = true;
  Vector3 sky{0.0f}, equator{0.0f}, ground{0.0f};
};

GlRenderer::GlRenderer() : grouping_(std::make_unique<Grouping>()) {}
// Releases GL objects, so the context must outlive a renderer that was initialised.
GlRenderer::~GlRenderer() { Shutdown(); }

// Can be called again: whatever an earlier call made is released first. When a shader fails, the
// partly built programs are released too and ready_ stays false.
bool GlRenderer::Init(std::string* error) {
  Shutdown();
  const std::string meshFragment = std::string(kMeshFragmentHead) + kFogGlsl + kMeshFragmentBody;
  const std::string colorFragment = std::string(kColorFragmentHead) + kFogGlsl + kColorFragmentBody;
  std::string why;
  if (!meshProgram_.Build(kMeshVertex, meshFragment.c_str(), &why) ||
      !colorProgram_.Build(kColorVertex, colorFragment.c_str(), &why) ||
      !skyProgram_.Build(kSkyVertex, kSkyFragment, &why)) {
    if (error) *error = "renderer shaders: " + why;
    Shutdown();
    return false;
  }
  // Without a shadow map the world still draws, only without shadows.
  shadowsReady_ = shadowMap_.Init(nullptr);
  // A core profile context refuses to draw without a vertex array bound, even when the shader
  // reads no attributes, as the sky's does not.
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &colorVao_);
  glGenBuffers(1, &colorVbo_);
  glBindVertexArray(colorVao_);
  // Must be bound before the pointers are set, since each glVertexAttribPointer call records the
  // buffer bound at that moment. DrawColorVertices later refills the same buffer, so these
  // pointers keep working.
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
  const auto stride = static_cast<GLsizei>(sizeof(ColorVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, r)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, u)));
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

// Names are set to 0 once deleted, so a second call, such as the destructor's after an explicit
// one, does not delete them again.
void GlRenderer::Shutdown() {
  meshes_.clear();
  meshProgram_.Destroy();
  colorProgram_.Destroy();
  skyProgram_.Destroy();
  shadowMap_.Shutdown();
  shadowsReady_ = false;
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (colorVao_) glDeleteVertexArrays(1, &colorVao_);
  if (colorVbo_) glDeleteBuffers(1, &colorVbo_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  emptyVao_ = colorVao_ = colorVbo_ = instanceVbo_ = 0;
  ready_ = false;
}

void GlRenderer::Draw(engine::World& world, int width, int height) {
  glViewport(0, 0, width, height);
  // glClear obeys the scissor box and the depth mask, so both are reset first; otherwise leftovers
  // from an earlier drawer could keep parts of the old frame.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(emptyColor.r, emptyColor.g, emptyColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DropDeadMeshes();
  // Reset before the early return, so a frame that draws no world reports 0 rather than the
  // previous frame's counts.
  drawCalls_ = 0;
  culled_ = 0;
  engine::RenderSystem* rs = world.FindSystem<engine::RenderSystem>();
  if (!ready_ || !rs) return;

  FrameLighting light;
  for (engine::Light* l : rs->lights()) {
    // The first enabled directional light is taken as the sun; further ones and other kinds of
    // light add nothing.
    if (!l->isActiveAndEnabled() || l->lightType != engine::LightType::Directional) continue;
    // Light travels along the object's forward axis; surfaces are lit from the opposite side.
    light.direction = -glm::normalize(l->transform().forward());
    // A negative intensity counts as 0, so the light cannot darken what the ambient lights.
    light.color = Rgb(l->color) * std::max(0.0f, l->intensity);
    light.sun = true;
    light.shadows = l->shadows;
    break;
  }
  using engine::RenderSettings;
  const float ambient = RenderSettings::ambientIntensity;
  light.trilight = RenderSettings::ambientMode == engine::AmbientMode::Trilight;
  light.sky = Rgb(RenderSettings::ambientSkyColor) * ambient;
  light.equator = Rgb(RenderSettings::ambientEquatorColor) * ambient;
  light.ground = Rgb(RenderSettings::ambientGroundColor) * ambient;
  // Balanced intensities: ambient and sun together may add up to more than white, which would
  // wash the authored colours out. Both are scaled down so that a surface facing the sun
  // receives light of luminance 1 and so shows its own colour; dimmer light is left as it is.
  const Vector3 facingSun = Rgb(RenderSettings::AmbientFor(light.direction)) + light.color;
  // The weights add up to 1, so a grey of 2 has luminance 2. With ambient 0.5 and sun 1.5 the
  // exposure is 0.5, which leaves 0.25 and 0.75, together 1. One factor for everything keeps the
  // balance between sun and shade.
  const float luminance = glm::dot(facingSun, Vector3(0.2126f, 0.7152f, 0.0722f));
  if (luminance > 1.0f) {
    const float exposure = 1.0f / luminance;
    light.color *= exposure;
    light.sky *= exposure;
    light.equator *= exposure;
    light.ground *= exposure;
  }

  std::vector<engine::Camera*> cameras;
  for (engine::Camera* c : rs->cameras())
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  // Lower depth is drawn first and higher depth on top of it; cameras of equal depth keep the
  // order in which the render system lists them.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
  // The camera that follows the hero is the one that keeps him in sight.
  engine::Camera* follower = engine::Camera::main();
  // When the main camera is missing or switched off, the lowest one stands in. Limiting this to
  // one camera means the occluder fade advances once per frame instead of once per camera.
  if (!follower || !follower->isActiveAndEnabled()) follower = cameras.empty() ? nullptr : cameras.front();
  for (engine::Camera* c : cameras) DrawCamera(*rs, *c, light, c == follower);

  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// The order matters: opaque surfaces lay down the depth that the blended ones are tested against,
// and the shadow map has to be finished before the opaque pass reads it.
void GlRenderer::DrawCamera(engine::RenderSystem& rs, engine::Camera& camera, const FrameLighting& light,
                            bool followsHero) {
  const Matrix4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const Vector3 eye = camera.transform().position();
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case engine::CameraClearFlags::Skybox:
      // The colour needs no clearing, because the sky covers the whole viewport.
      glClear(GL_DEPTH_BUFFER_BIT);
      DrawSky(viewProj);
      break;
    case engine::CameraClearFlags::SolidColor: {
      const Color& b = camera.backgroundColor;
      glClearColor(b.r, b.g, b.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case engine::CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    // Keeps the depth of the cameras drawn before, so this one's objects can be hidden behind
    // theirs.
    case engine::CameraClearFlags::Nothing:
      break;
  }

  std::vector<DrawItem> opaque, transparent, faded;
  CollectMeshes(rs, camera, followsHero, opaque, transparent, faded);
  // Decided afresh for each camera, because the map is fitted to one camera's view. DrawMeshes
  // reads the flag to know whether there is a map to look up.
  shadowsDrawn_ = false;
  if (shadowsReady_ && light.sun && light.shadows != engine::LightShadows::None && !opaque.empty() &&
      shadowMap_.Fit(camera, light.direction)) {
    DrawShadowCasters(opaque, faded);
    shadowsDrawn_ = true;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  DrawMeshes(opaque, true, viewProj, eye, light);
  glEnable(GL_BLEND);
  // The alpha channel is blended with its own factors so that an opaque target stays opaque: alpha
  // 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended things are still hidden by the opaque ones in front of them, but leave no depth of
  // their own that would cut off what is blended later.
  glDepthMask(GL_FALSE);
  DrawMeshes(transparent, false, viewProj, eye, light);
  DrawRibbons(rs, camera, viewProj);
  DrawParticles(rs, camera, viewProj);
  DrawFaded(faded, viewProj, eye, light);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Surfaces faded out in front of the hero still cast their shadow, so the light on the ground does
// not change as they fade. Transparent materials cast none.
void GlRenderer::DrawShadowCasters(const std::vector<DrawItem>& opaque, const std::vector<DrawItem>& faded) {
  passItems_.clear();
  for (const std::vector<DrawItem>* list : {&opaque, &faded})
    for (const DrawItem& item : *list) {
      // Half dissolved and more, a thing no longer blocks the sun.
      if (!item.castShadows || item.shading.dissolve >= 0.5f || !shadowMap_.Covers(item.bounds)) continue;
      passItems_.push_back(&item);
    }
  shadowMap_.Begin();
  // Depth alone: the order does not matter, and both sides of every caster go in.
  MakeBatches(passItems_, true, true);
  for (const Batch& batch : batches_) DrawBatch(batch);
  shadowMap_.End();
}

void GlRenderer::DrawFaded(const std::vector<DrawItem>& faded, const Matrix4& viewProj, const Vector3& eye,
                           const FrameLighting& light) {
  // Blended over everything behind, and leaving no depth: what stands behind a faded thing
  // (the hero, a building's panel) is not hidden by it.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  DrawMeshes(faded, false, viewProj, eye, light);
}

void GlRenderer::DrawSky(const Matrix4& viewProj) {
  Vector3 top(0.30f, 0.52f, 0.82f), horizon(0.72f, 0.82f, 0.92f), below(0.36f, 0.38f, 0.40f);
  if (engine::RenderSettings::fog) {
    // The world fades into the fog, so the horizon is the fog's colour.
    const Vector3 fog = Rgb(engine::RenderSettings::fogColor);
    horizon = fog;
    // The top takes on about a third of the fog: 0.30 with a fog of 0.70 becomes 0.44.
    top = glm::mix(top, fog, 0.35f);
    below = fog;
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  skyProgram_.Use();
  skyProgram_.Set("uInvViewProj", glm::inverse(viewProj));
  skyProgram_.Set("uTop", top);
  skyProgram_.Set("uHorizon", horizon);
  skyProgram_.Set("uBelow", below);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // The opaque pass that follows relies on depth writes being on and does not switch them on
  // itself.
  glDepthMask(GL_TRUE);
}

// Builds one item per sub-mesh of the renderers this camera can see, uploading meshes as they are
// needed, and puts the two blended lists in drawing order. The opaque list stays unsorted, since
// MakeBatches regroups it.
void GlRenderer::CollectMeshes(engine::RenderSystem& rs, const engine::Camera& camera, bool followsHero,
                               std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent,
                               std::vector<DrawItem>& faded) {
  const Vector3 eye = camera.transform().position();
  const ViewFrustum view(camera.projectionMatrix() * camera.worldToCameraMatrix());
  const engine::Transform* hero = followsHero ? HeroOf(camera.world()) : nullptr;
  // Called with an empty target list when there is no hero, so that Begin and End stay paired.
  // Unscaled time keeps the fading independent of the game's speed.
  if (followsHero) occluderFade_.BeginFrame(eye, hero ? SightTargets(rs, *hero) : std::vector<Vector3>{},
                                            engine::Time::unscaledDeltaTime);
  for (engine::Renderer* r : rs.renderers()) {
    auto* mr = dynamic_cast<engine::MeshRenderer*>(r);
    if (!mr || !mr->mesh || !mr->isActiveAndEnabled()) continue;
    // Tested before the frustum, so a renderer on a layer this camera leaves out is not counted in
    // culled_.
    if (!camera.cullingMask.Contains(mr->sceneObject().layer())) continue;
    // Out of the camera's sight: the other lands, the rooms below the world.
    if (!view.Sees(mr->bounds())) {
      ++culled_;
      continue;
    }
    const engine::MeshData& data = mr->mesh->data();
    if (data.indices.empty()) continue;
    const Matrix4& model = mr->transform().localToWorldMatrix();
    // The matrix without its translation. The determinant of this part is the change in volume: a
    // uniform scale of 0.00005 gives 1.25e-13 and is skipped, which also keeps the inverse below
    // from dividing by zero. A scale of (-1, 1, 1) gives -1, a mirrored object.
    const glm::mat3 linear(model);
    const float det = glm::determinant(linear);
    // Squashed flat (a mark or a bar scaled to nothing while hidden): nothing to see or upload.
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) continue;
    GpuMesh* gpu = Upload(*mr->mesh);
    if (!gpu) continue;
    DrawItem base;
    base.mesh = gpu;
    base.model = model;
    // Keeps normals at right angles to surfaces under uneven scale: stretched by 2 along x, a
    // normal's x is halved instead of doubled. Their length may change, so the shaders normalise
    // them.
    base.normalMatrix = glm::transpose(glm::inverse(linear));
    base.mirrored = det < 0.0f;
    base.bounds = mr->bounds();
    base.distance = glm::distance(eye, base.bounds.center);
    base.sortingOrder = mr->sortingOrder;
    base.castShadows = mr->castShadows;
    base.receiveShadows = mr->receiveShadows;
    // The hero's own parts are left out, so he does not fade for standing in front of himself.
    if (hero && !mr->transform().IsChildOf(*hero))
      base.fade = occluderFade_.AlphaFor(mr->instanceId(), base.bounds, &data, model);
    auto add = [&](uint32_t first, uint32_t count, const engine::Material* material) {
      DrawItem item = base;
      item.firstIndex = first;
      item.indexCount = count;
      item.shading = ShadingOf(*mr, material);
      if (item.shading.transparent) {
        item.fade = 1.0f;  // already see-through
        transparent.push_back(item);
      } else {
        (item.fade < 1.0f ? faded : opaque).push_back(item);
      }
    };
    // A mesh without sub-meshes is drawn whole with the renderer's material, which also serves
    // sub-meshes that bring none of their own.
    if (data.subMeshes.empty()) {
      add(0, static_cast<uint32_t>(data.indices.size()), mr->sharedMaterial());
    } else {
      for (const engine::SubMesh& sub : data.subMeshes)
        add(sub.firstIndex, sub.indexCount, sub.material ? sub.material : mr->sharedMaterial());
    }
  }
  if (followsHero) occluderFade_.EndFrame();
  // See-through surfaces blend over what is behind them: far ones first.
  std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    // The sorting order outranks distance: an item of order 0 at 3 units is drawn before one of
    // order 1 at 10 units. Within one order the farther goes first.
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.distance > b.distance;
  });
  std::stable_sort(faded.begin(), faded.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

// The program must be in use already, because glUniform writes to the current one.
void GlRenderer::SetFog(GlProgram& program, const Vector3& eye) {
  using engine::RenderSettings;
  int mode = -1;
  // Passed on as a plain number, so the enumerators have to follow the numbering in kFogGlsl.
  if (RenderSettings::fog) mode = static_cast<int>(RenderSettings::fogMode);
  program.Set("uFogMode", mode);
  program.Set("uFogColor", Rgb(RenderSettings::fogColor));
  program.Set("uFogParams",
              Vector3(RenderSettings::fogDensity, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance));
  program.Set("uEye", eye);
}

// Turns items into runs that one call can draw and uploads their placements in the same order. A
// batch is its first item, the index of its first instance and a count. With keys A A B A, keeping
// the order gives three batches of 2, 1 and 1; regrouping gives two, of 3 and 1.
void GlRenderer::MakeBatches(const std::vector<const DrawItem*>& items, bool regroup, bool depthOnly) {
  batches_.clear();
  instances_.clear();
  auto keyOf = [depthOnly](const DrawItem& item) {
    BatchKey k;
    k.mesh = item.mesh;
    k.bits[0] = item.firstIndex;
    k.bits[1] = item.indexCount;
    // Depth does not depend on the material, so copies of the same triangles go together whatever
    // their colour.
    if (depthOnly) return k;
    const Shading& s = item.shading;
    // One bit per flag: mirrored and receiving shadows gives 1 + 4 = 5. Mirroring belongs in the
    // key because the front face is set per batch.
    k.bits[2] = (item.mirrored ? 1u : 0u) | (s.unlit ? 2u : 0u) | (item.receiveShadows ? 4u : 0u);
    const float values[] = {s.tint.r, s.tint.g, s.tint.b, s.tint.a, s.emission.x, s.emission.y,
                            s.emission.z, s.cutoff, s.dissolve, item.fade};
    static_assert(sizeof(values) == 10 * sizeof(uint32_t));
    // Fills slots 3 to 12. By bits, 0.0 and -0.0 count as different, which costs an extra batch
    // but does not change the picture.
    std::memcpy(&k.bits[3], values, sizeof(values));
    return k;
  };
  BatchKey last;  // the key of batches_.back()
  auto add = [&](const DrawItem& item, const BatchKey& key) {
    if (batches_.empty() || !(last == key)) {
      batches_.push_back({&item, instances_.size(), 0});
      last = key;
    }
    ++batches_.back().count;
    instances_.push_back({item.model, item.normalMatrix});
  };
  if (regroup) {
    // A group's batches follow one another, so its key is the one the group was found by.
    Grouping& g = *grouping_;
    g.Clear();
    for (uint32_t i = 0; i < items.size(); ++i) {
      // The size is read before the insertion, so new groups are numbered 0, 1, 2 and so on; for a
      // known key the existing number is kept.
      const auto [at, fresh] = g.groupOf.try_emplace(keyOf(*items[i]), static_cast<uint32_t>(g.groupOf.size()));
      if (fresh) g.keys.push_back(&at->first);
      g.order.emplace_back(at->second, i);
    }
    // Sorts by group and then by item index, so the result does not depend on the map's hash
    // order.
    std::sort(g.order.begin(), g.order.end());
    for (const auto& [group, i] : g.order) add(*items[i], *g.keys[group]);
  } else {
    for (const DrawItem* item : items) add(*item, keyOf(*item));
  }
  // Stays bound for DrawBatch's attribute pointers.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // The store is replaced for each pass, so draws already issued keep the data they were given,
  // and offsets into it hold until the next MakeBatches.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);
}

// Needs the instance buffer still bound from MakeBatches. The pointers are set again for each
// batch because several batches can share one mesh's vertex array but start at different copies.
void GlRenderer::DrawBatch(const Batch& batch) {
  const DrawItem& item = *batch.item;
  glBindVertexArray(item.mesh->vao);
  // GL ES has no base instance: the per-copy attributes start at the batch's first copy.
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  // For a batch starting at copy 3, the model matrix begins at byte 300 and the normal matrix at
  // byte 364.
  auto at = [&](size_t offset) { return reinterpret_cast<void*>(batch.first * sizeof(Instance) + offset); };
  // A matrix attribute takes one location per column, so each column gets a pointer of its own.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kModelAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, model) + c * sizeof(Vector4)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(kNormalAttribute + c, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, normalMatrix) + c * sizeof(glm::vec3)));
  // The offset is in bytes: a sub-mesh starting at index 36 begins at byte 144 of the index
  // buffer.
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(item.firstIndex) * sizeof(uint32_t)),
                          static_cast<GLsizei>(batch.count));
}

// Draws one list with the mesh shader: values common to the pass are set once, values in the batch
// key once per batch. Blending and depth writes are left as the caller set them.
void GlRenderer::DrawMeshes(const std::vector<DrawItem>& items, bool regroup, const Matrix4& viewProj,
                            const Vector3& eye, const FrameLighting& light) {
  if (items.empty()) return;
  meshProgram_.Use();
  meshProgram_.Set("uViewProj", viewProj);
  meshProgram_.Set("uLightDir", light.direction);
  meshProgram_.Set("uLightColor", light.color);
  meshProgram_.Set("uTrilight", light.trilight ? 1 : 0);
  meshProgram_.Set("uSky", light.sky);
  meshProgram_.Set("uEquator", light.equator);
  meshProgram_.Set("uGround", light.ground);
  const int shadows = !shadowsDrawn_ ? 0 : light.shadows == engine::LightShadows::Soft ? 2 : 1;
  meshProgram_.Set("uShadows", shadows);
  // The texture unit, the same 0 that the map is bound to and later unbound from.
  meshProgram_.Set("uShadowMap", 0);
  if (shadows) shadowMap_.BindForLookup(0, shadows == 2);
  meshProgram_.Set("uShadowLookup", shadowMap_.lookup());
  // One and a half texels: with texels 0.04 wide the look-up point moves out by 0.06.
  meshProgram_.Set("uShadowOffset", shadowMap_.texelSize() * 1.5f);
  SetFog(meshProgram_, eye);
  // Our world is left-handed and the view flips z for GL, so outward faces wind clockwise on
  // screen. Meshes are one-sided like their planes.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Opaque surfaces behind the depth test may be drawn in any order; see-through and faded ones
  // blend back to front, so only neighbours in that order draw together.
  passItems_.clear();
  for (const DrawItem& item : items) passItems_.push_back(&item);
  MakeBatches(passItems_, regroup, false);
  for (const Batch& batch : batches_) {
    const DrawItem& item = *batch.item;
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    // The first item speaks for its whole batch, since the key made sure that the others share
    // these values.
    meshProgram_.Set("uTint", Rgba(item.shading.tint));
    meshProgram_.Set("uEmission", item.shading.emission);
    meshProgram_.Set("uUnlit", item.shading.unlit ? 1 : 0);
    meshProgram_.Set("uCutoff", item.shading.cutoff);
    meshProgram_.Set("uDissolve", item.shading.dissolve);
    meshProgram_.Set("uFade", item.fade);
    meshProgram_.Set("uReceive", item.receiveShadows ? 1 : 0);
    DrawBatch(batch);
    ++drawCalls_;
  }
  // Back to GL's default winding.
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  if (shadows) GlShadowMap::UnbindLookup(0);
}

// Builds camera-facing strips for trails and lines in one vertex list, drawn with a single call in
// the order they were gathered, without sorting by depth.
void GlRenderer::DrawRibbons(engine::RenderSystem& rs, const engine::Camera& camera, const Matrix4& viewProj) {
  const Vector3 eye = camera.transform().position();
  std::vector<ColorVertex> vertices;
  struct Point {
    Vector3 position;
    Color color;
    float width;
  };
  auto strip = [&](const std::vector<Point>& points) {
    if (points.size() < 2) return;
    std::vector<Vector3> sides(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      // The direction at a point runs from its neighbour before to the one after, which smooths
      // the bends; the end points use themselves for the neighbour they lack.
      const Vector3 prev = points[i == 0 ? 0 : i - 1].position;
      const Vector3 next = points[std::min(i + 1, points.size() - 1)].position;
      Vector3 along = next - prev;
      // At right angles to both the ribbon and the line to the eye, so the strip turns its flat
      // side to the camera.
      Vector3 side = glm::cross(along, eye - points[i].position);
      const float len = glm::length(side);
      // Half the width to each side: 0.2 wide gives 0.1 either way. Where points coincide or the
      // ribbon runs straight at the eye there is no direction to take, and the width becomes 0
      // instead of a division by zero.
      sides[i] = len > 1e-6f ? side / len * (0.5f * points[i].width) : Vector3(0.0f);
    }
    auto vertex = [&](const Point& p, const Vector3& offset, float v) {
      vertices.push_back({p.position.x + offset.x, p.position.y + offset.y, p.position.z + offset.z, p.color.r,
                          p.color.g, p.color.b, p.color.a, 0.0f, v});
    };
    // Two triangles per segment, so 3 points make 12 vertices.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const Point &a = points[i], &b = points[i + 1];
      vertex(a, -sides[i], 0);
      vertex(a, sides[i], 1);
      vertex(b, sides[i + 1], 1);
      vertex(a, -sides[i], 0);
      vertex(b, sides[i + 1], 1);
      vertex(b, -sides[i + 1], 0);
    }
  };
  const float now = engine::Time::time;
  for (engine::TrailRenderer* t : rs.trails()) {
    if (!t->isActiveAndEnabled() || !camera.cullingMask.Contains(t->sceneObject().layer())) continue;
    const Color tint = t->EffectiveColor(engine::Material::kColor);
    // Keeps a trail with a time of 0 from dividing by zero below.
    const float life = std::max(t->time, 1e-4f);
    std::vector<Point> points;
    for (const engine::TrailPoint& p : t->points()) {
      // The point's age as a share of the trail's time: born 0.5 seconds ago with a time of 2
      // gives 0.25. The head is newborn and so uses 0.
      const float f = std::clamp((now - p.birth) / life, 0.0f, 1.0f);
      points.push_back({p.position, Multiply(t->ColorAt(f), tint), t->WidthAt(f)});
    }
    // The ribbon reaches the object itself, not just its last recorded point.
    const Vector3 head = t->transform().position();
    // Skipped when the last point already lies at the object, which would add a segment without
    // length.
    if (t->emitting && (points.empty() || glm::distance(points.back().position, head) > 1e-4f))
      points.push_back({head, Multiply(t->ColorAt(0.0f), tint), t->WidthAt(0.0f)});
    strip(points);
  }
  for (engine::Renderer* r : rs.renderers()) {
    auto* line = dynamic_cast<engine::LineRenderer*>(r);
    if (!line || !line->isActiveAndEnabled() || line->positionCount() < 2) continue;
    if (!camera.cullingMask.Contains(line->sceneObject().layer())) continue;
    const Color tint = line->EffectiveColor(engine::Material::kColor);
    const int n = line->positionCount();
    // A loop repeats its first point at the end: 4 positions give 5 points, with i % n leading
    // back to position 0. They sit at 0, 0.25, 0.5, 0.75 and 1, so the closing point has the end
    // colour and width. At least two positions were required above, so count - 1 is not 0.
    const int count = line->loop ? n + 1 : n;
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(count - 1);
      const Color c = Color::Lerp(line->startColor, line->endColor, f);
      points.push_back({line->WorldPosition(i % n), Multiply(c, tint),
                        line->startWidth + (line->endWidth - line->startWidth) * f});
    }
    strip(points);
  }
  DrawColorVertices(vertices, false, viewProj, eye);
}

// Particles of the different systems go into one list, so that they blend correctly where the
// systems overlap.
void GlRenderer::DrawParticles(engine::RenderSystem& rs, const engine::Camera& camera, const Matrix4& viewProj) {
  const Vector3 eye = camera.transform().position();
  const Vector3 forward = camera.transform().forward();
  const Vector3 right = camera.transform().right();
  const Vector3 up = camera.transform().up();
  struct Quad {
    Vector3 center;
    Color color;
    float size;
    float depth;
  };
  std::vector<Quad> quads;
  for (engine::ParticleSystem* ps : rs.particleSystems()) {
    if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
    if (!camera.cullingMask.Contains(ps->sceneObject().layer())) continue;
    const Color tint = ps->material ? ps->material->color() : Color::White();
    for (const engine::Particle& p : ps->particles()) {
      const Vector3 at = ps->WorldPosition(p);
      // Measured along the view direction rather than as plain distance; zero or less means level
      // with the eye or behind it.
      const float depth = glm::dot(at - eye, forward);
      if (depth <= 0.0f) continue;
      quads.push_back({at, Multiply(ps->ColorOf(p), tint), ps->SizeOf(p), depth});
    }
  }
  std::sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) { return a.depth > b.depth; });
  std::vector<ColorVertex> vertices;
  vertices.reserve(quads.size() * 6);
  for (const Quad& q : quads) {
    // Half the size along the camera's own axes, so a particle of size 0.4 reaches 0.2 each way
    // and faces the camera squarely.
    const Vector3 r = right * (0.5f * q.size), u = up * (0.5f * q.size);
    auto vertex = [&](const Vector3& p, float s, float t) {
      vertices.push_back({p.x, p.y, p.z, q.color.r, q.color.g, q.color.b, q.color.a, s, t});
    };
    vertex(q.center - r - u, 0, 0);
    vertex(q.center + r - u, 1, 0);
    vertex(q.center + r + u, 1, 1);
    vertex(q.center - r - u, 0, 0);
    vertex(q.center + r + u, 1, 1);
    vertex(q.center - r + u, 0, 1);
  }
  DrawColorVertices(vertices, true, viewProj, eye);
}

void GlRenderer::DrawColorVertices(const std::vector<ColorVertex>& vertices, bool round, const Matrix4& viewProj,
                                   const Vector3& eye) {
  if (vertices.empty()) return;
  colorProgram_.Use();
  colorProgram_.Set("uViewProj", viewProj);
  colorProgram_.Set("uRound", round ? 1 : 0);
  SetFog(colorProgram_, eye);
  // A strip's winding depends on which way it runs, so both sides are drawn. Blending and the
  // depth mask come from DrawCamera.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColorVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

// Returns the mesh's GL copy, filling it on first use and again when the mesh's version has
// changed. The buffers are reused for a refill, and the new version is noted at the end.
GlRenderer::GpuMesh* GlRenderer::Upload(const engine::Mesh& mesh) {
  auto& slot = meshes_[mesh.instanceId()];
  if (slot && slot->version == mesh.version()) return slot.get();
  const engine::MeshData& data = mesh.data();
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ebo);
    slot->control = mesh.control();
  }
  // Interleaved position, normal, colour.
  std::vector<float> packed;
  packed.reserve(data.vertexCount() * 10);
  for (size_t i = 0; i < data.vertexCount(); ++i) {
    const Vector3& p = data.positions[i];
    // Arrays shorter than the positions are filled up: normals point up, and colours are white,
    // which leaves the tint unchanged.
    const Vector3 n = i < data.normals.size() ? data.normals[i] : Vector3(0, 1, 0);
    const Color c = i < data.colors.size() ? data.colors[i] : Color::White();
    packed.insert(packed.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
  }
  glBindVertexArray(slot->vao);
  glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(float)), packed.data(),
               GL_STATIC_DRAW);
  // The index buffer's binding is stored in the vertex array, so it has to be bound while that
  // array is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Ten floats, 40 bytes a vertex: position at byte 0, normal at 12, colour at 24.
  const GLsizei stride = 10 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  // The per-copy values advance once a copy; DrawBatch points them into the instance buffer.
  for (GLuint a = kModelAttribute; a < kInstanceAttributeEnd; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  // Unbound so that an index buffer bound later does not replace this mesh's.
  glBindVertexArray(0);
  slot->version = mesh.version();
  return slot.get();
}

// Erasing an entry runs GpuMesh's destructor and frees its buffers; erase hands back the next
// entry, so the loop steps forward by itself only when it keeps one.
void GlRenderer::DropDeadMeshes() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!it->second->control || !it->second->control->object)
      it = meshes_.erase(it);
    else
      ++it;
  }
}

}  // namespace app
