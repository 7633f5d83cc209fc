#pragma once
// What every drawn component shares: the material it is drawn with, an optional per-renderer
// property block, shadow flags and its world bounds. Renderers register with the RenderSystem
// while enabled, so the host draws only what is live.
//
// Materials: sharedMaterial() is the material drawn with, often an asset shared by many
// renderers. material() gives this renderer its own copy on first use (and from then on
// sharedMaterial() returns that copy too); changing it changes only this renderer. A property
// block changes values for one renderer without any copy.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Renderer : public Component {
 public:
  ~Renderer() override;

  bool castShadows = true;
  bool receiveShadows = true;
  int sortingOrder = 0;

  Material* sharedMaterial() const { return material_; }
  void setSharedMaterial(Material* m);
  // This renderer's own material: a copy of the shared one made on first use (or of a default
  // white material when there is none) and kept for the renderer's life.
  Material* material();
  // Draws with `m` and treats it as this renderer's own: material() returns it without copying.
  void setMaterial(Material* m);
  // The asset the current material comes from (what a copy of this renderer names in data).
  Material* materialAsset() const;

  // The block is copied in and out; an empty block removes the overrides.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  bool hasPropertyBlock() const { return !block_.isEmpty(); }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }

  // The value drawn with: the property block's when it holds the name, else the material's,
  // else the fallback.
  float EffectiveFloat(std::string_view name, float fallback = 0.0f) const;
  Color EffectiveColor(std::string_view name, const Color& fallback = Color::White()) const;
  Vector4 EffectiveVector(std::string_view name, const Vector4& fallback = Vector4(0.0f)) const;

  // World-space box around what is drawn; a point at the object's position by default.
  virtual Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Renderer() = default;

 private:
  bool Owns(const Material* m) const;
  Material* material_ = nullptr;
  Material* asset_ = nullptr;
  bool materialIsOwn_ = false;
  std::vector<std::unique_ptr<Material>> instances_;
  MaterialPropertyBlock block_;
};

}  // namespace engine
