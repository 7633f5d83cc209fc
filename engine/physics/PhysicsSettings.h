#pragma once
// The project's physics settings, read from assets/settings/Physics.json when it exists:
//
//   {"type": "PhysicsSettings",
//    "gravity": [0, -9.81, 0],
//    "layers": [{"index": 8, "name": "Player"}, {"index": 9, "name": "Enemy"}],
//    "ignoredPairs": [{"a": "Player", "b": "Enemy"}]}
//
// Layer names are given to engine::Layers (so layer masks in content can name them); every
// pair of layers collides except the ignored pairs. Pairs name layers by name.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/reflect/Asset.h"

namespace engine {

struct LayerName {
  int index = 0;
  std::string name;
};

struct LayerPair {
  std::string a;
  std::string b;
};

class PhysicsSettings : public Asset {
 public:
  static constexpr const char* kAssetPath = "settings/Physics";

  Vector3 gravity{0.0f, -9.81f, 0.0f};
  std::vector<LayerName> layers;
  std::vector<LayerPair> ignoredPairs;
};

}  // namespace engine
