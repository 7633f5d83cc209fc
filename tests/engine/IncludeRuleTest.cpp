// The layer rule, read from engine/layers.txt: a module includes only itself and the modules
// listed before it, so the engine never includes the game or the app. Every #include of
// engine/, game/ and app/ is checked; a break names its file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/AssetFolder.h"

namespace fs = std::filesystem;

namespace {

// Module names, lowest first.
std::vector<std::string> ReadLayers(const fs::path& file) {
  // A missing file reads as no lines, so the result is empty instead of an error; the first test
  // asks for at least three names to catch that.
  std::vector<std::string> layers;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // Without a '#', find gives npos and substr keeps the whole line, so "core  # the world" and
    // "core" both give "core".
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string name;
    // Only the first word of a line counts. A blank line or one that is all comment yields no word
    // and adds no layer, so the ranks stay without gaps.
    if (words >> name) layers.push_back(name);
  }
  return layers;
}

// "engine/core/World.h" → "core"; "game/..." → "game"; "app/..." → "app"; else nothing.
std::optional<std::string> ModuleOf(const std::string& relative) {
  const fs::path p(relative);
  auto part = p.begin();
  if (part == p.end()) return std::nullopt;
  const std::string top = part->string();
  if (top == "game" || top == "app") return top;
  if (top != "engine") return std::nullopt;
  if (++part == p.end()) return std::nullopt;
  // Looks one part further to tell a folder from a file: "engine/core/World.h" still has "World.h"
  // after "core", while "engine/layers.txt" has nothing after its second part and so belongs to no
  // module.
  auto next = part;
  if (++next == p.end()) return std::nullopt;  // a file directly in engine/
  return part->string();
}

// The repository file an include names: from the repository root, from game/ (the game's own
// include root) for game files, or beside the including file. Empty for a library's header.
std::string Resolve(const fs::path& root, const std::string& fromFile, const std::string& target) {
  // The order decides which file wins when several match: the repository root first, then game/,
  // then the including file's own folder.
  if (fs::exists(root / target)) return target;
  if (ModuleOf(fromFile) == "game" && fs::exists(root / "game" / target)) return "game/" + target;
  const fs::path beside = fs::path(fromFile).parent_path() / target;
  // Folding ".." matters to ModuleOf, which goes by the leading parts:
  // "engine/core/../run/Tween.h" would count as core, but normalised it is "engine/run/Tween.h"
  // and counts as run.
  if (fs::exists(root / beside)) return beside.lexically_normal().string();
  return {};
}

// Every include that goes against the layers, as "file:line: what is wrong".
std::vector<std::string> IncludeBreaks(const fs::path& root, const std::vector<std::string>& layers) {
  // A module's rank is its place in the list, so a larger number means a higher layer.
  std::map<std::string, size_t> rank;
  for (size_t i = 0; i < layers.size(); ++i) rank[layers[i]] = i;
  std::vector<std::string> files;
  for (const char* tree : {"engine", "game", "app"}) {
    // The directory iterator throws on a folder that does not exist, so an absent tree is passed
    // over.
    if (!fs::exists(root / tree)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root / tree)) {
      const auto ext = e.path().extension();
      // Paths are kept relative to the root because ModuleOf expects "engine", "game" or "app" as
      // the first part, and the reports quote them as they are.
      if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(fs::relative(e.path(), root).string());
    }
  }
  // Directory order is unspecified; sorting makes the reports come out the same on every run,
  // which the test comparing the whole list needs.
  std::sort(files.begin(), files.end());

  std::vector<std::string> breaks;
  for (const std::string& file : files) {
    const auto own = ModuleOf(file);
    if (!own) continue;
    // An unlisted module gets one report per file and its includes are skipped. This also means
    // rank[*own] further down finds an existing entry and doesn't insert a new one with rank 0.
    if (!rank.count(*own)) {
      breaks.push_back(file + ":1: module '" + *own + "' is not listed in engine/layers.txt");
      continue;
    }
    std::ifstream in(root / file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      // Skips indentation, so an include set in by spaces or tabs is checked as well.
      const auto hash = line.find_first_not_of(" \t");
      if (hash == std::string::npos || line.compare(hash, 8, "#include") != 0) continue;
      const auto open = line.find('"');
      const auto close = open == std::string::npos ? open : line.find('"', open + 1);
      if (close == std::string::npos) continue;  // <library> headers are not ours
      const std::string target = Resolve(root, file, line.substr(open + 1, close - open - 1));
      const auto theirs = target.empty() ? std::nullopt : ModuleOf(target);
      // An empty target is a header found nowhere in the repository, and a file directly in
      // engine/ has no module; neither can break the order. Includes within one module are free.
      if (!theirs || *theirs == *own) continue;
      const auto r = rank.find(*theirs);
      if (r == rank.end()) {
        breaks.push_back(file + ":" + std::to_string(number) + ": includes " + target + " of module '" + *theirs +
                         "', which is not listed in engine/layers.txt");
      } else if (r->second > rank[*own]) {
        // With math, run, core ranked 0, 1, 2, core including run passes since 1 > 2 is false,
        // while math including core is reported since 2 > 0.
        breaks.push_back(file + ":" + std::to_string(number) + ": " + *own + " includes " + target + " of '" +
                         *theirs + "', which is above it");
      }
    }
  }
  return breaks;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST(IncludeRuleTest, EveryIncludeOfTheEngineGameAndAppGoesDownTheLayers) {
  // The path is relative, so the tests must run with the repository root as the working directory.
  const auto layers = ReadLayers("engine/layers.txt");
  // Has to stop the test here: the next check reads the second element from the end, which needs a
  // list of at least two.
  ASSERT_GE(layers.size(), 3u) << "engine/layers.txt is missing or empty";
  EXPECT_EQ(layers.end()[-2], "game");
  EXPECT_EQ(layers.back(), "app");
  // Every engine folder has its place.
  for (const auto& e : fs::directory_iterator("engine"))
    if (e.is_directory())
      EXPECT_NE(std::find(layers.begin(), layers.end(), e.path().filename().string()), layers.end())
          << e.path() << " is not listed in engine/layers.txt";
  const auto breaks = IncludeBreaks(".", layers);
  EXPECT_TRUE(breaks.empty()) << Joined(breaks);
}

TEST(IncludeRuleTest, TheArchitectureDocumentShowsTheSameOrder) {
  std::string expected = "Layers, lowest first:";
  // Builds the complete line, and the document must match it exactly, down to the single spaces
  // and with nothing after the last name.
  for (const auto& l : ReadLayers("engine/layers.txt")) expected += " " + l;
  std::ifstream doc("docs/architecture.md");
  std::string line;
  bool found = false;
  while (std::getline(doc, line)) found = found || line == expected;
  EXPECT_TRUE(found) << "docs/architecture.md should hold the line\n" << expected;
}

TEST(IncludeRuleTest, AnUpwardIncludeIsReportedWithItsFileAndLine) {
  test::AssetFolder tree;
  tree.Write("engine/run/Tween.h", "#pragma once\n#include <vector>\n#include \"engine/math/Math.h\"\n");
  tree.Write("engine/math/Math.h", "#pragma once\n");
  tree.Write("engine/core/World.h", "#pragma once\n\n#include \"engine/run/Tween.h\"\n  #include \"game/prelude.h\"\n");
  tree.Write("engine/math/Bad.h", "#include \"engine/core/World.h\"\n");
  tree.Write("game/prelude.h", "#include \"engine/core/World.h\"\n");
  // "prelude.h" is found through the game's own include root and stays within game, so only the
  // include of app/Host.h is a break.
  tree.Write("game/core/Hub.cpp", "#include \"prelude.h\"\n#include \"app/Host.h\"\n");
  // "core/Hub.h" resolves to nothing here: game/ is searched for game files only, and
  // app/core/Hub.h does not exist. Only the second include is reported.
  tree.Write("app/Host.h", "#include \"core/Hub.h\"\n#include \"engine/extra/Thing.h\"\n");
  tree.Write("engine/extra/Thing.h", "\n");
  const auto breaks = IncludeBreaks(tree.root, {"math", "run", "core", "game", "app"});
  EXPECT_EQ(breaks, (std::vector<std::string>{
                        "app/Host.h:2: includes engine/extra/Thing.h of module 'extra', which is not listed in "
                        "engine/layers.txt",
                        "engine/core/World.h:4: core includes game/prelude.h of 'game', which is above it",
                        "engine/extra/Thing.h:1: module 'extra' is not listed in engine/layers.txt",
                        "engine/math/Bad.h:1: math includes engine/core/World.h of 'core', which is above it",
                        "game/core/Hub.cpp:2: game includes app/Host.h of 'app', which is above it",
                    }));
}

}  // namespace
