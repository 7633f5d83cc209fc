// The examples of docs/content.md are read from the file itself and loaded strictly, so the
// format description cannot drift from what the loader accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/AssetDatabase.h"
#include "engine/reflect/ContentError.h"
#include "support/AssetFolder.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

struct Example {
  int line = 0;
  std::string text;
};

// Every fenced block of the language, with the line it starts on.
std::vector<Example> Examples(const std::string& file, const std::string& language) {
  std::vector<Example> out;
  std::ifstream in(file);
  std::string line;
  bool inside = false;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!inside && line == "```" + language) {
      inside = true;
      out.push_back({number + 1, ""});
    } else if (inside && line == "```") {
      inside = false;
    } else if (inside) {
      out.back().text += line + "\n";
    }
  }
  return out;
}

std::string Problems(const std::vector<engine::ContentError>& problems) {
  std::string out;
  for (const auto& p : problems) out += p.ToString() + "\n";
  return out;
}

TEST(ContentDocTest, EveryExampleOfTheContentFormatLoads) {
  const auto examples = Examples("docs/content.md", "json");
  ASSERT_FALSE(examples.empty()) << "docs/content.md holds no json examples";

  // Data assets are read from files: a folder beside the shipped content (linked in) holds them.
  test::AssetFolder assets;
  for (const auto& entry : fs::directory_iterator(ISLEFORGE_ASSETS))
    fs::create_directory_symlink(entry.path(), assets.root / entry.path().filename());
  test::TestWorldOptions options;
  options.assetRoot = assets.root.string();
  test::TestWorld tw(std::move(options));

  int scenes = 0, dataAssets = 0;
  for (const Example& e : examples) {
    SCOPED_TRACE("docs/content.md:" + std::to_string(e.line));
    const auto doc = nlohmann::json::parse(e.text, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << "not valid JSON";
    if (doc.contains("objects")) {
      EXPECT_EQ(Problems(tw.TryLoadScene(e.text, "example" + std::to_string(e.line))), "");
      ++scenes;
    } else if (doc.contains("type")) {
      const std::string path = "DocExamples/Example" + std::to_string(e.line);
      assets.Write(path + ".json", e.text);
      std::vector<engine::ContentError> problems;
      EXPECT_NE(tw->assets().LoadAsset(path, &problems), nullptr);
      EXPECT_EQ(Problems(problems), "");
      ++dataAssets;
    } else {
      ADD_FAILURE() << "an example that is neither a scene nor a data asset";
    }
  }
  EXPECT_GE(scenes, 1);
  EXPECT_GE(dataAssets, 1);
}

// A code example that starts with "// <path>" is an excerpt of that file, line for line, so it
// is code the build compiles.
TEST(ContentDocTest, CodeExcerptsOfTheArchitectureNotesAreInTheFilesTheyName) {
  int excerpts = 0;
  for (const Example& e : Examples("docs/architecture.md", "cpp")) {
    std::istringstream lines(e.text);
    std::string first;
    std::getline(lines, first);
    if (first.rfind("// ", 0) != 0 || first.find(' ', 3) != std::string::npos) continue;
    SCOPED_TRACE("docs/architecture.md:" + std::to_string(e.line));
    const std::string path = first.substr(3);
    std::ifstream in(path);
    ASSERT_TRUE(in) << path << " does not exist";
    std::stringstream source;
    source << in.rdbuf();
    std::string rest((std::istreambuf_iterator<char>(lines)), std::istreambuf_iterator<char>());
    EXPECT_NE(source.str().find(rest), std::string::npos) << "not found in " << path << ":\n" << rest;
    ++excerpts;
  }
  EXPECT_GE(excerpts, 2);
}

}  // namespace
