#pragma once
// How a surface is shaded: colour, emission, metalness, smoothness, a texture name and any
// further named values the game's shaders read ("_Cutoff", "_DissolveAmount", "_StencilComp").
// A data asset (assets/<folder>/<Name>.json, "type": "Material") shared by every renderer that
// names it; Clone() makes a runtime copy that can be changed without touching the asset.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Asset.h"
#include "engine/render/ShaderProperties.h"

namespace engine {

// Extra named values in data: "floats": [{"name": "_Cutoff", "value": 0.5}].
struct MaterialFloat {
  std::string name;
  float value = 0.0f;
};
// "colors": [{"name": "_FresnelColor", "value": [1, 1, 1, 1]}].
struct MaterialColor {
  std::string name;
  Color value = Color::White();
};

class Material : public Asset {
 public:
  // The names behind the named accessors; the shaders read the same names.
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kEmissionColor = "_EmissionColor";
  static constexpr std::string_view kMetallic = "_Metallic";
  static constexpr std::string_view kSmoothness = "_Smoothness";
  static constexpr std::string_view kMainTex = "_MainTex";
  static constexpr std::string_view kEmissionKeyword = "_EMISSION";

  // White, no emission, not metallic, half smooth, no texture.
  Material();

  // Which shading program the renderer uses ("Standard", "Unlit", "Transparent", "Cutout", ...).
  std::string shader = "Standard";

  Color color() const { return props_.GetColor(kColor, Color::White()); }
  void setColor(Color c) { props_.SetColor(kColor, c); }
  Color emissionColor() const { return props_.GetColor(kEmissionColor, Color::Black()); }
  void setEmissionColor(Color c) { props_.SetColor(kEmissionColor, c); }
  // Emission is drawn only while its keyword is on.
  bool emissionEnabled() const { return IsKeywordEnabled(kEmissionKeyword); }
  void setEmissionEnabled(bool on);
  float metallic() const { return props_.GetFloat(kMetallic); }
  void setMetallic(float v) { props_.SetFloat(kMetallic, v); }
  float smoothness() const { return props_.GetFloat(kSmoothness); }
  void setSmoothness(float v) { props_.SetFloat(kSmoothness, v); }
  std::string texture() const { return props_.GetTexture(kMainTex); }
  void setTexture(std::string name) { props_.SetTexture(kMainTex, std::move(name)); }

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
  // The standard values always exist; others once set in code or named in data.
  bool HasProperty(std::string_view name) const { return props_.Has(name); }
  const ShaderProperties& properties() const { return props_; }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& keywords() const { return keywords_; }

  // A runtime copy named "<name> (Instance)". It keeps the source's asset path, so a copied
  // renderer that writes it to data names the source asset.
  std::unique_ptr<Material> Clone() const;
  void CopyPropertiesFrom(const Material& other);
  // The material this one was cloned from (null for a loaded asset, or once it is gone).
  Material* source() const { return source_.get(); }
  bool isInstance() const { return instance_; }

  // Data plumbing for the extra named values and the keyword list.
  std::vector<MaterialFloat> extraFloats() const;
  void setExtraFloats(std::vector<MaterialFloat> values);
  std::vector<MaterialColor> extraColors() const;
  void setExtraColors(std::vector<MaterialColor> values);
  std::vector<std::string> keywordList() const { return keywords_; }
  void setKeywordList(std::vector<std::string> list);

 private:
  ShaderProperties props_;
  std::vector<std::string> keywords_;
  Ref<Material> source_;
  bool instance_ = false;
};

}  // namespace engine
