#pragma once
// What the running program was built from: the project version of the build files and the
// source commit (with "-modified" when the tree had uncommitted changes, "unknown" outside git).
#include <string>

namespace engine {

class BuildInfo {
 public:
  static const char* ProjectVersion();  // "0.1.0"
  static const char* Commit();          // "28d8804abc"
  // "0.1.0 (28d8804abc)": what the version label and --version show.
  static std::string VersionText();
};

}  // namespace engine
