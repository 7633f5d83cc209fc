// docs/types.md is what the game's registry holds: the test asks the built game for its list and
// compares. When they differ it rewrites the file (so the change shows in git status) and fails.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr const char* kDoc = "docs/types.md";

std::string Output(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) out.append(buffer.data(), n);
  return out;
}

std::string Read(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TypesDocTest, DocsTypesMdListsWhatTheGameRegisters) {
  const std::string listed = Output(std::string("'") + ISLEFORGE_APP + "' --list-types");
  ASSERT_NE(listed.find("| `MaterialManager` | `Behaviour` |"), std::string::npos) << listed;
  ASSERT_NE(listed.find("`AddResources("), std::string::npos) << "methods are listed";
  ASSERT_NE(listed.find("## Data assets"), std::string::npos);
  if (Read(kDoc) == listed) return;
  std::ofstream(kDoc, std::ios::binary) << listed;
  FAIL() << kDoc << " was out of date with the registry and has been rewritten: review and commit it";
}

}  // namespace
