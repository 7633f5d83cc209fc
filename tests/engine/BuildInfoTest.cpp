// The version the build stamps into the program.
#include <gtest/gtest.h>

#include <regex>

#include "engine/platform/BuildInfo.h"

// Checks the shape of version and commit rather than fixed values, then how VersionText joins
// them: 1.2.3 and abc1234 must read 1.2.3 (abc1234).
TEST(BuildInfo, VersionTextIsTheProjectVersionAndTheCommit) {
  const std::string version = engine::BuildInfo::ProjectVersion();
  EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+\.\d+)"))) << version;
  const std::string commit = engine::BuildInfo::Commit();
  EXPECT_TRUE(std::regex_match(commit, std::regex(R"(([0-9a-f]{7,40}(-modified)?)|unknown)"))) << commit;
  EXPECT_EQ(engine::BuildInfo::VersionText(), version + " (" + commit + ")");
}
