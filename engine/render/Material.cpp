/*
 * Holds a material's shading values in one property set and its switches in a keyword list, and
 * maps both to data. Standard values are seeded in the constructor and have data fields of their
 * own, while further floats, ints and colours travel in lists. Emission has no flag: it is on
 * while its keyword is in the list.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"

namespace engine {

REFLECT_TYPE(MaterialFloat, void) {
  t.field("name", &MaterialFloat::name);
  t.field("value", &MaterialFloat::value);
}
REFLECT_TYPE(MaterialColor, void) {
  t.field("name", &MaterialColor::name);
  t.field("value", &MaterialColor::value);
}
REFLECT_TYPE(Material, Asset) {
  t.field("shader", &Material::shader);
  t.property<Color>("color", &Material::color, &Material::setColor);
  t.property<Color>("emissionColor", &Material::emissionColor, &Material::setEmissionColor);
  t.property<bool>("emission", &Material::emissionEnabled, &Material::setEmissionEnabled);
  t.property<float>("metallic", &Material::metallic, &Material::setMetallic);
  t.property<float>("smoothness", &Material::smoothness, &Material::setSmoothness);
  t.property<std::string>("texture", &Material::texture, &Material::setTexture);
  t.property<std::vector<MaterialFloat>>("floats", &Material::extraFloats, &Material::setExtraFloats);
  t.property<std::vector<MaterialColor>>("colors", &Material::extraColors, &Material::setExtraColors);
  t.property<std::vector<std::string>>("keywords", &Material::keywordList, &Material::setKeywordList);
}

namespace {
// Keeps the standard values out of the extra lists, or they would appear in data twice.
bool IsStandardName(std::string_view n) {
  return n == Material::kColor || n == Material::kEmissionColor || n == Material::kMetallic ||
         n == Material::kSmoothness || n == Material::kMainTex;
}
}  // namespace

Material::Material() {
  setType(&TypeOf<Material>());
  props_.SetColor(kColor, Color::White());
  props_.SetColor(kEmissionColor, Color::Black());
  props_.SetFloat(kMetallic, 0.0f);
  props_.SetFloat(kSmoothness, 0.5f);
  props_.SetTexture(kMainTex, "");
}

void Material::setEmissionEnabled(bool on) {
  if (on)
    EnableKeyword(kEmissionKeyword);
  else
    DisableKeyword(kEmissionKeyword);
}

void Material::EnableKeyword(std::string_view keyword) {
  // The check keeps each keyword in the list once.
  if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
  keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

std::unique_ptr<Material> Material::Clone() const {
  auto copy = std::make_unique<Material>();
  copy->setType(&type());
  copy->SetIdentity(assetPath(), name() + " (Instance)");
  copy->CopyPropertiesFrom(*this);
  // Ref takes a non-const pointer, hence the cast; the copy only remembers where it came from.
  copy->source_ = Ref<Material>(const_cast<Material*>(this));
  copy->instance_ = true;
  return copy;
}

void Material::CopyPropertiesFrom(const Material& other) {
  // Replaces values and keywords outright instead of merging them; identity, source and the
  // instance flag stay as they were.
  shader = other.shader;
  props_ = other.props_;
  keywords_ = other.keywords_;
}

std::vector<MaterialFloat> Material::extraFloats() const {
  std::vector<MaterialFloat> out;
  // Ints are listed as floats as well, so a list handed back to setExtraFloats stores them through
  // SetFloat.
  for (const auto& e : props_.entries())
    if ((e.kind == ShaderPropertyKind::Float || e.kind == ShaderPropertyKind::Int) && !IsStandardName(e.name))
      out.push_back({e.name, e.number});
  return out;
}

void Material::setExtraFloats(std::vector<MaterialFloat> values) {
  // Adds or overwrites by name; values the list does not mention are kept.
  for (auto& v : values) props_.SetFloat(v.name, v.value);
}

std::vector<MaterialColor> Material::extraColors() const {
  std::vector<MaterialColor> out;
  for (const auto& e : props_.entries())
    if (e.kind == ShaderPropertyKind::Color && !IsStandardName(e.name)) out.push_back({e.name, e.color});
  return out;
}

void Material::setExtraColors(std::vector<MaterialColor> values) {
  for (auto& v : values) props_.SetColor(v.name, v.value);
}

void Material::setKeywordList(std::vector<std::string> list) {
  // Unlike the extra values, keywords are replaced as a whole, so a list without the emission
  // keyword turns emission off.
  keywords_.clear();
  for (auto& k : list) EnableKeyword(k);
}

}  // namespace engine
