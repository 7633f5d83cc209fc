#include "engine/core/WorldContent.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
WorldContent::Factory& InstalledFactory() {
  static WorldContent::Factory factory = nullptr;
  return factory;
}
}  // namespace

bool WorldContent::Install(Factory factory) {
  InstalledFactory() = factory;
  return true;
}

std::unique_ptr<WorldContent> WorldContent::Create(World& world, const std::string& assetRoot) {
  if (!InstalledFactory()) {
    // Only a program linked without engine/content gets here; nothing can load without it.
    std::fputs("engine: no content loading linked into this program\n", stderr);
    std::abort();
  }
  return InstalledFactory()(world, assetRoot);
}

}  // namespace engine
