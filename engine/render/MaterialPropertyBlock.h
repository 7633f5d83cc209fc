#pragma once
// Per-renderer shading values laid over the renderer's material without copying it: set a
// value here, hand the block to Renderer::SetPropertyBlock, and that one renderer draws with
// it. Many objects can share a material and still differ in colour or dissolve amount.
#include <string>
#include <string_view>

#include "engine/render/ShaderProperties.h"

namespace engine {

class MaterialPropertyBlock {
 public:
  void SetFloat(std::string_view name, float v) { props_.SetFloat(name, v); }
  void SetInt(std::string_view name, int v) { props_.SetInt(name, v); }
  void SetColor(std::string_view name, const Color& c) { props_.SetColor(name, c); }
  void SetVector(std::string_view name, const Vector4& v) { props_.SetVector(name, v); }
  void SetTexture(std::string_view name, std::string t) { props_.SetTexture(name, std::move(t)); }
  float GetFloat(std::string_view name) const { return props_.GetFloat(name); }
  int GetInt(std::string_view name) const { return props_.GetInt(name); }
  Color GetColor(std::string_view name) const { return props_.GetColor(name); }
  Vector4 GetVector(std::string_view name) const { return props_.GetVector(name); }
  std::string GetTexture(std::string_view name) const { return props_.GetTexture(name); }
  bool HasProperty(std::string_view name) const { return props_.Has(name); }
  void Clear() { props_.Clear(); }
  bool isEmpty() const { return props_.empty(); }
  const ShaderProperties& properties() const { return props_; }

 private:
  ShaderProperties props_;
};

}  // namespace engine
