#pragma once
// A table of named shading values ("_Color", "_Cutoff", "_DissolveAmount", ...), in the order
// they were first set. Materials and property blocks both keep their values in one.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class ShaderPropertyKind { Float, Int, Color, Vector, Texture };

struct ShaderProperty {
  std::string name;
  ShaderPropertyKind kind = ShaderPropertyKind::Float;
  float number = 0.0f;  // Float and Int (an Int is kept whole)
  Color color = Color::Clear();
  Vector4 vector{0.0f};
  std::string texture;
};

class ShaderProperties {
 public:
  // Setting a name again replaces its value and kind; the position in the table stays.
  void SetFloat(std::string_view name, float value);
  void SetInt(std::string_view name, int value);
  void SetColor(std::string_view name, const Color& value);
  void SetVector(std::string_view name, const Vector4& value);
  void SetTexture(std::string_view name, std::string texture);

  // Reads convert between the number kinds and between colours and vectors; a name that is not
  // in the table (or holds an unrelated kind) reads as the fallback.
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  int GetInt(std::string_view name, int fallback = 0) const;
  Color GetColor(std::string_view name, const Color& fallback = Color::Clear()) const;
  Vector4 GetVector(std::string_view name, const Vector4& fallback = Vector4(0.0f)) const;
  std::string GetTexture(std::string_view name, const std::string& fallback = {}) const;

  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  const ShaderProperty* Find(std::string_view name) const;
  bool Remove(std::string_view name);
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  const std::vector<ShaderProperty>& entries() const { return entries_; }

  friend bool operator==(const ShaderProperties& a, const ShaderProperties& b);

 private:
  ShaderProperty& Slot(std::string_view name);
  std::vector<ShaderProperty> entries_;
};

}  // namespace engine
