/*
 * Checks how settings are read from text, files, the environment and direct calls, which of these
 * wins, and how values are converted or masked. Loaded lines form the base, an environment
 * variable overrides them at the time of reading, and a value given through Set overrides both.
 * Reports about bad lines go to the current log, which one test captures to make sure no value is
 * quoted in them.
 */
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Besides plain entries, this holds padding, a # inside quotes, a line without an equals sign, a
// line with an empty name and a repeated name ended by CR LF. HIDDEN marks text that must not turn
// up in any report.
constexpr const char* kConfig =
    "# Isleforge settings\n"
    "save.path = /home/player/save.db\n"
    "volume=0.5\n"
    "  fullscreen = yes  \n"
    "ads.api_key = \"abc#123\"\n"
    "sk-live-HIDDEN-VALUE\n"
    "= orphan-HIDDEN-VALUE\n"
    "save.path = /home/player/other.db\r\n";

TEST(SettingsTest, FileLinesAreParsedAndReportedWithoutValues) {
  Log log;
  Log::SetCurrent(&log);
  LogCapture capture(log);
  Settings settings;
  settings.LoadText(kConfig, "isleforge.cfg");
  // The log is a local object, so the global pointer is cleared once loading is done. The capture
  // keeps its entries for the checks below.
  Log::SetCurrent(nullptr);

  EXPECT_EQ(settings.Get("save.path"), "/home/player/other.db") << "later line wins, CR trimmed";
  EXPECT_EQ(settings.GetFloat("volume"), 0.5f);
  EXPECT_TRUE(settings.GetBool("fullscreen"));
  // The quotes are stripped, and the # between them does not start a comment.
  EXPECT_EQ(settings.Get("ads.api_key"), "abc#123");
  // Seven lines follow the comment. Two are rejected and one repeats a name, which leaves four
  // keys, listed in sorted order.
  EXPECT_EQ(settings.Keys(), (std::vector<std::string>{"ads.api_key", "fullscreen", "save.path", "volume"}));

  // Line numbers start at 1 and count the comment line, so the entry without an equals sign is
  // number 6.
  EXPECT_TRUE(capture.Contains(LogType::Warning, "isleforge.cfg:6"));
  EXPECT_TRUE(capture.Contains(LogType::Warning, "isleforge.cfg:7"));
  EXPECT_TRUE(capture.Contains(LogType::Warning, "isleforge.cfg:8: \"save.path\""));
  EXPECT_EQ(capture.Count(LogType::Warning), 3);
  EXPECT_FALSE(capture.Contains("HIDDEN")) << "a report quoted a line's text";
  EXPECT_FALSE(capture.Contains("abc#123"));
}

TEST(SettingsTest, EnvironmentOverridesTheFileAndSetOverridesBoth) {
  EXPECT_EQ(Settings::EnvironmentName("save.path"), "ISLEFORGE_SAVE_PATH");
  // Dots and dashes both become underscores, so names differing only in those share one variable.
  EXPECT_EQ(Settings::EnvironmentName("ads.api-key"), "ISLEFORGE_ADS_API_KEY");

  const std::string file =
      (std::filesystem::temp_directory_path() / ("isleforge-settings-" + std::to_string(getpid()) + ".cfg")).string();
  std::ofstream(file) << kConfig;
  Settings settings;
  ASSERT_TRUE(settings.LoadFile(file));
  // Deleted straight after loading: the values are held in memory, and the second load has to
  // report a missing file.
  std::remove(file.c_str());
  EXPECT_FALSE(settings.LoadFile(file));

  // Set after the file was loaded, so the variable must be looked up on each read and not copied
  // at load time.
  setenv("ISLEFORGE_SAVE_PATH", "/from/env.db", 1);
  EXPECT_EQ(settings.Get("save.path"), "/from/env.db");
  settings.Set("save.path", "/from/command/line.db");
  EXPECT_EQ(settings.Get("save.path"), "/from/command/line.db");
  // The environment belongs to the whole process, so the variable is removed before other tests
  // can see it.
  unsetenv("ISLEFORGE_SAVE_PATH");

  setenv("ISLEFORGE_ONLY_IN_ENV", "12", 1);
  EXPECT_TRUE(settings.Has("only.in.env"));
  EXPECT_EQ(settings.GetInt("only.in.env"), 12);
  unsetenv("ISLEFORGE_ONLY_IN_ENV");
  EXPECT_FALSE(settings.Has("only.in.env"));
}

TEST(SettingsTest, TypedReadsFallBackToTheDefault) {
  Settings settings;
  // The expected numbers use -1 where the text cannot be read as that type and the default passed
  // in comes back.
  struct Case {
    const char* value;
    int asInt;
    float asFloat;
    bool asBool;
  };
  // The whole text has to parse: "12abc" gives the default, not 12, and "2.5" is no integer.
  // 99999999999 is too large for a 32-bit int but still reads as a float.
  const Case cases[] = {
      {"42", 42, 42.0f, false},   {"+7", 7, 7.0f, false},     {"-3", -3, -3.0f, false},
      {"2.5", -1, 2.5f, false},   {"12abc", -1, -1.0f, false}, {"", -1, -1.0f, false},
      {"ON", -1, -1.0f, true},    {"true", -1, -1.0f, true},   {"0", 0, 0.0f, false},
      {"99999999999", -1, 1e11f, false},
  };
  for (const Case& c : cases) {
    settings.Set("k", c.value);
    EXPECT_EQ(settings.GetInt("k", -1), c.asInt) << c.value;
    EXPECT_EQ(settings.GetFloat("k", -1.0f), c.asFloat) << c.value;
    EXPECT_EQ(settings.GetBool("k", c.asBool), c.asBool) << c.value;
  }
  // A word that is neither yes nor no returns whichever default was given.
  settings.Set("k", "maybe");
  EXPECT_TRUE(settings.GetBool("k", true));
  EXPECT_FALSE(settings.GetBool("k", false));
  EXPECT_EQ(settings.Get("missing", "fallback"), "fallback");
}

TEST(SettingsTest, SecretsAreRecognisedAndMasked) {
  Settings settings;
  // Nothing in this name hints at a secret, so it has to be marked by hand.
  settings.MarkSecret("social.app");
  // The telling word counts at the end of a name and in any letter case. "keyboard.layout" and
  // "token.count" only begin with one and stay readable.
  const std::pair<const char*, bool> cases[] = {
      {"ads.api_key", true},     {"analytics.TOKEN", true},  {"db.Password", true}, {"ClientSecret", true},
      {"social.app", true},      {"save.path", false},       {"keyboard.layout", false},
      {"token.count", false},
  };
  for (const auto& [key, secret] : cases) {
    EXPECT_EQ(settings.IsSecret(key), secret) << key;
    settings.Set(key, "value-of-" + std::string(key));
    EXPECT_EQ(settings.Describe(key), secret ? "***" : "value-of-" + std::string(key)) << key;
  }
  // An unset key is told apart from a masked one.
  EXPECT_EQ(settings.Describe("never.set.key"), "(not set)");
}

}  // namespace
}  // namespace engine
