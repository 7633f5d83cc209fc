/*
 * Stores named shading values in a small vector searched by name from the front. Each setter gets
 * its entry from Slot, then writes the kind and the value; each getter uses Find and checks the
 * kind before it trusts the value. Colours and vectors are written in both forms, so reading
 * either one needs no conversion.
 */
#include "engine/render/ShaderProperties.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool IsNumber(ShaderPropertyKind k) { return k == ShaderPropertyKind::Float || k == ShaderPropertyKind::Int; }
bool IsColorLike(ShaderPropertyKind k) { return k == ShaderPropertyKind::Color || k == ShaderPropertyKind::Vector; }
}  // namespace

// The pointer is good only until the table next gains or loses an entry.
const ShaderProperty* ShaderProperties::Find(std::string_view name) const {
  for (const auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

// Finds or appends, so a name appears once at most. The reference must be used before another
// entry is added, since growth can move the entries.
ShaderProperty& ShaderProperties::Slot(std::string_view name) {
  for (auto& e : entries_)
    if (e.name == name) return e;
  entries_.push_back({});
  entries_.back().name = std::string(name);
  return entries_.back();
}

void ShaderProperties::SetFloat(std::string_view name, float value) {
  ShaderProperty& p = Slot(name);
  p.kind = ShaderPropertyKind::Float;
  p.number = value;
}

void ShaderProperties::SetInt(std::string_view name, int value) {
  ShaderProperty& p = Slot(name);
  p.kind = ShaderPropertyKind::Int;
  // A float holds whole numbers exactly up to 16,777,216 in size.
  p.number = static_cast<float>(value);
}

void ShaderProperties::SetColor(std::string_view name, const Color& value) {
  ShaderProperty& p = Slot(name);
  p.kind = ShaderPropertyKind::Color;
  p.color = value;
  p.vector = Vector4(value.r, value.g, value.b, value.a);
}

void ShaderProperties::SetVector(std::string_view name, const Vector4& value) {
  ShaderProperty& p = Slot(name);
  p.kind = ShaderPropertyKind::Vector;
  p.vector = value;
  p.color = Color(value.x, value.y, value.z, value.w);
}

void ShaderProperties::SetTexture(std::string_view name, std::string texture) {
  ShaderProperty& p = Slot(name);
  p.kind = ShaderPropertyKind::Texture;
  p.texture = std::move(texture);
}

float ShaderProperties::GetFloat(std::string_view name, float fallback) const {
  const ShaderProperty* p = Find(name);
  return p && IsNumber(p->kind) ? p->number : fallback;
}

int ShaderProperties::GetInt(std::string_view name, int fallback) const {
  const ShaderProperty* p = Find(name);
  // Rounds to the nearest whole number instead of cutting off, so a Float of 2.6 reads as 3 and
  // -2.5 as -3.
  return p && IsNumber(p->kind) ? static_cast<int>(std::lround(p->number)) : fallback;
}

Color ShaderProperties::GetColor(std::string_view name, const Color& fallback) const {
  const ShaderProperty* p = Find(name);
  return p && IsColorLike(p->kind) ? p->color : fallback;
}

Vector4 ShaderProperties::GetVector(std::string_view name, const Vector4& fallback) const {
  const ShaderProperty* p = Find(name);
  return p && IsColorLike(p->kind) ? p->vector : fallback;
}

std::string ShaderProperties::GetTexture(std::string_view name, const std::string& fallback) const {
  const ShaderProperty* p = Find(name);
  return p && p->kind == ShaderPropertyKind::Texture ? p->texture : fallback;
}

bool ShaderProperties::Remove(std::string_view name) {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const ShaderProperty& e) { return e.name == name; });
  if (it == entries_.end()) return false;
  // Later entries move down and keep their order; setting the name again puts it at the end.
  entries_.erase(it);
  return true;
}

// Compares entry by entry, so order counts: the same values first set in another order are not
// equal.
bool operator==(const ShaderProperties& a, const ShaderProperties& b) {
  if (a.entries_.size() != b.entries_.size()) return false;
  for (size_t i = 0; i < a.entries_.size(); ++i) {
    const auto &x = a.entries_[i], &y = b.entries_[i];
    if (x.name != y.name || x.kind != y.kind || x.number != y.number || !(x.color == y.color) ||
        x.vector != y.vector || x.texture != y.texture)
      return false;
  }
  return true;
}

}  // namespace engine
