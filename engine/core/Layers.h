#pragma once
// The 32 named layers and a mask over them. Names come from the physics settings asset; the
// defaults cover the layers the engine itself uses.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/reflect/ReflectFwd.h"

namespace engine {

struct LayerMask {
  uint32_t value = 0xFFFFFFFFu;
  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t v) : value(v) {}
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask Nothing() { return LayerMask(0u); }
  static constexpr LayerMask Of(int layer) { return LayerMask(1u << layer); }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

class Layers {
 public:
  static const std::string& Name(int layer);
  static std::optional<int> Find(const std::string& name);
  static void SetName(int layer, std::string name);
  static void ResetNames();
};

// Layer masks: a number, or a list of layer names.
template <>
struct Codec<LayerMask> {
  static bool Read(LayerMask& m, const Json& j, LoadContext& ctx);
  static Json Write(const LayerMask& m, SaveContext&);
  static std::string Kind() { return "LayerMask"; }
};

}  // namespace engine
