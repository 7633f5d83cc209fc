/*
 * Decides which material a renderer draws with and which value each shading name has. material_ is
 * the one drawn, asset_ the root it was copied from, and instances_ owns the copies made here. The
 * setters update the pointers together with materialIsOwn_, which tells material() whether it may
 * hand out the current material or must clone it first.
 */
#include "engine/render/Renderer.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderSystem.h"

namespace engine {

REFLECT_TYPE(Renderer, Component) {
  t.property<Material*>("sharedMaterial", &Renderer::materialAsset, &Renderer::setSharedMaterial);
  t.field("castShadows", &Renderer::castShadows);
  t.field("receiveShadows", &Renderer::receiveShadows);
  t.field("sortingOrder", &Renderer::sortingOrder);
}

namespace {
// Follows copies back to the loaded asset they started from.
Material* RootAsset(Material* m) {
  while (m && m->isInstance()) m = m->source();
  return m;
}
}  // namespace

Renderer::~Renderer() = default;

bool Renderer::Owns(const Material* m) const {
  for (const auto& own : instances_)
    if (own.get() == m) return true;
  return false;
}

// Handing back a copy this renderer made earlier keeps it marked as its own, so material() does
// not clone it again.
void Renderer::setSharedMaterial(Material* m) {
  material_ = m;
  materialIsOwn_ = m && Owns(m);
  asset_ = RootAsset(m);
}

// Only marks the material as own; it does not join instances_, so the caller keeps it alive while
// it is in use.
void Renderer::setMaterial(Material* m) {
  material_ = m;
  materialIsOwn_ = m != nullptr;
  asset_ = RootAsset(m);
}

Material* Renderer::material() {
  if (material_ && materialIsOwn_) return material_;
  std::unique_ptr<Material> copy;
  if (material_) {
    copy = material_->Clone();
  } else {
    Material blank;
    blank.SetIdentity("", "Default-Material");
    copy = blank.Clone();
  }
  // asset_ stays as it is, since the copy has the same root. Earlier copies remain in instances_,
  // so pointers handed out before stay valid.
  material_ = copy.get();
  materialIsOwn_ = true;
  instances_.push_back(std::move(copy));
  return material_;
}

Material* Renderer::materialAsset() const {
  // Only a material loaded from a file can be named in data.
  return asset_ && !asset_->assetPath().empty() ? asset_ : nullptr;
}

// The name alone picks the source: if the block holds it with an unrelated kind, the result is the
// fallback, not the material's value.
float Renderer::EffectiveFloat(std::string_view name, float fallback) const {
  if (block_.HasProperty(name)) return block_.properties().GetFloat(name, fallback);
  if (material_ && material_->HasProperty(name)) return material_->properties().GetFloat(name, fallback);
  return fallback;
}

Color Renderer::EffectiveColor(std::string_view name, const Color& fallback) const {
  if (block_.HasProperty(name)) return block_.properties().GetColor(name, fallback);
  if (material_ && material_->HasProperty(name)) return material_->properties().GetColor(name, fallback);
  return fallback;
}

Vector4 Renderer::EffectiveVector(std::string_view name, const Vector4& fallback) const {
  if (block_.HasProperty(name)) return block_.properties().GetVector(name, fallback);
  if (material_ && material_->HasProperty(name)) return material_->properties().GetVector(name, fallback);
  return fallback;
}

Bounds Renderer::bounds() const { return Bounds(transform().position(), Vector3(0.0f)); }

void Renderer::OnEnable() { world().GetSystem<RenderSystem>().Add(*this); }
void Renderer::OnDisable() { world().GetSystem<RenderSystem>().Remove(*this); }

}  // namespace engine
