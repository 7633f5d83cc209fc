// Any bytes as a data asset file beside the shipped content: it loads, or it is refused with
// content errors.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "fuzz/FuzzWorld.h"

namespace fs = std::filesystem;

namespace {
// A folder holding the shipped content's folders (linked, not copied) and one of its own for the
// input, so the input's references reach real assets.
const std::string& AssetRoot() {
  static const std::string root = [] {
    const fs::path folder = fs::path(fuzz::ScratchFolder()) / "assets";
    fs::create_directories(folder / "fuzz");
    for (const auto& entry : fs::directory_iterator(ISLEFORGE_ASSETS))
      if (entry.is_directory()) fs::create_directory_symlink(entry.path(), folder / entry.path().filename());
    return folder.string();
  }();
  return root;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::World& world = fuzz::SharedWorld();
  const std::string& root = AssetRoot();
  std::ofstream(root + "/fuzz/Input.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // A database of its own each time: a loaded asset is kept, and the next input must be read anew.
  engine::AssetDatabase assets(world, root);
  std::vector<engine::ContentError> problems;
  assets.LoadAsset("fuzz/Input", &problems);
  return 0;
}
