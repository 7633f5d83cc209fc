/*
 * Keeps one process-wide table of 32 layer names and turns scene data into layer masks through it.
 * List entries are looked up by name and become bits, while numbers are taken as the bits
 * themselves. Renaming a layer affects later reads, not masks already built.
 */
#include "engine/core/Layers.h"

#include "engine/reflect/Codec.h"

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
  // Unnamed layers are stored as empty strings, so an empty name would otherwise match the first
  // unnamed one.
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

bool Codec<LayerMask>::Read(LayerMask& m, const Json& j, LoadContext& ctx) {
  if (j.is_number()) {
    // Negative numbers are masks too: -1 is every layer.
    long long bits = 0;
    if (!WholeNumber(j, bits) || bits < std::numeric_limits<int32_t>::min() ||
        bits > std::numeric_limits<uint32_t>::max()) {
      ctx.Error(OutOfRange(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max()));
      return false;
    }
    // The cast wraps modulo 2^32: -1 becomes 0xFFFFFFFF and -2 becomes 0xFFFFFFFE, every layer but
    // 0.
    m.value = static_cast<uint32_t>(bits);
    return true;
  }
  if (j.is_array()) {
    // A default mask holds every layer, so names must be added to zero; an empty list selects
    // none.
    m.value = 0;
    for (const auto& e : j) {
      if (!e.is_string()) {
        ctx.Error("layer mask entries are layer names");
        return false;
      }
      auto layer = Layers::Find(e.get<std::string>());
      if (!layer) {
        ctx.Error("unknown layer '" + e.get<std::string>() + "'");
        return false;
      }
      // With the default names, ["Water", "UI"] gives 1<<4 | 1<<5 = 48.
      m.value |= 1u << *layer;
    }
    return true;
  }
  ctx.Error("expected a layer mask (a number or a list of layer names), got " + JsonKind(j));
  return false;
}

Json Codec<LayerMask>::Write(const LayerMask& m, SaveContext&) { return m.value; }

}  // namespace engine
