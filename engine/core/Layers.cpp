#include "engine/core/Layers.h"

namespace engine {

namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

const std::string& Layers::Name(int layer) {
  static const std::string none;
  return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : none;
}

std::optional<int> Layers::Find(const std::string& name) {
  if (name.empty()) return std::nullopt;
  for (int i = 0; i < 32; ++i)
    if (Names()[static_cast<size_t>(i)] == name) return i;
  return std::nullopt;
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::ResetNames() {
  for (int i = 0; i < 32; ++i) Names()[static_cast<size_t>(i)].clear();
  Names()[0] = "Default";
  Names()[1] = "TransparentFX";
  Names()[2] = "Ignore Raycast";
  Names()[4] = "Water";
  Names()[5] = "UI";
}

}  // namespace engine
