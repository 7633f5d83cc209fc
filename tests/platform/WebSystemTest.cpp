// The browser's platform file, built here for the desktop and checked against what it stands
// in for: its float parser against the standard library's std::from_chars, its move against
// the rule that a move never replaces a file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/System.h"

namespace {

namespace fs = std::filesystem;

TEST(WebSystem, ParseFloatAgreesWithFromChars) {
  const char* texts[] = {"1.5",   "-0.25", "3",      "1e3",  "2.5E-2", ".5",   "5.",      "-0",
                         "inf",   "-inf",  "nan",    "infinity", "1.5abc", "12 ", "1e",   "1e+",
                         "0x10",  "-0x1p3", "+1",    " 1",   "\t1",    "",     "-",       "--1",
                         "abc",   "1e40",  "-1e40",  "1e-50", "3.4028235e38", "1,5"};
  for (const char* text : texts) {
    SCOPED_TRACE(std::string("'") + text + "'");
    const char* last = text + std::strlen(text);
    float web = -7.0f, standard = -7.0f;
    const auto a = engine::system::ParseFloat(text, last, web);
    const auto b = std::from_chars(text, last, standard);
    EXPECT_EQ(a.ec, b.ec);
    EXPECT_EQ(a.ptr - text, b.ptr - text);
    if (a.ec == std::errc() && b.ec == std::errc()) {
      if (standard != standard) EXPECT_NE(web, web);  // both NaN
      else EXPECT_EQ(web, standard);
    }
  }
}

TEST(WebSystem, MoveNeverReplacesAFile) {
  const fs::path dir = fs::temp_directory_path() / ("isleforge-websystem-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string from = (dir / "save.db").string(), to = (dir / "save.db.corrupt").string();
  std::ofstream(from) << "damaged";
  std::ofstream(to) << "earlier";
  errno = 0;
  EXPECT_FALSE(engine::system::MoveNoReplace(from, to));
  EXPECT_EQ(errno, EEXIST);
  std::string kept;
  std::getline(std::ifstream(to), kept);
  EXPECT_EQ(kept, "earlier");
  fs::remove(to);
  EXPECT_TRUE(engine::system::MoveNoReplace(from, to));
  EXPECT_FALSE(fs::exists(from));
  std::getline(std::ifstream(to), kept);
  EXPECT_EQ(kept, "damaged");
  fs::remove_all(dir);
}

}  // namespace
