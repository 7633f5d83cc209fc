#pragma once
// One problem found in a scene, prefab or asset file, with everything needed to find it.
#include <string>
#include <vector>

namespace engine {

struct ContentError {
  std::string file;       // path relative to the assets folder
  std::string object;     // object id (and name) inside the file, if any
  std::string component;  // component type, if any
  std::string field;      // field path ("steps[2].needs[0].material"), if any
  std::string reason;
  bool warning = false;

  std::string ToString() const;
};

std::string FormatErrors(const std::vector<ContentError>& errors);

}  // namespace engine
