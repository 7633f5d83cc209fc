// The shipped world's dungeon as the bot meets it: it walks into the Old Crypt, the place changes
// to the dungeon, the gate shuts behind it, and it walks back out into the open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShippedWorld.h"
#include "app/Autoplay.h"
#include "buildings/TimedEntrance.h"
#include "core/RenderingManager.h"

using app::Autoplay;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool Said(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(WorldTravel, TheBotVisitsTheCryptAndComesBackOutWithTheGateShutBehindIt) {
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  std::vector<std::string> lines;
  Autoplay bot(tw.world(), [&](const std::string& line) { lines.push_back(line); });
  for (long f = 0; f < static_cast<long>(170.0f / kFrame); ++f) {
    tw.Step();
    bot.Tick();
  }
  // Either to look in, or first for the chest at its far end.
  EXPECT_TRUE(Said(lines, "walking to Old Crypt") || Said(lines, "through Old Crypt"));
  EXPECT_TRUE(Said(lines, "travelled to a dungeon"));
  EXPECT_TRUE(Said(lines, "travelled to outside"));
  ASSERT_NE(RenderingManager::instance, nullptr);
  EXPECT_EQ(RenderingManager::instance->renderingMode, RenderingMode::Outside);
  auto* gate = tw->FindFirst<TimedEntrance>();
  ASSERT_NE(gate, nullptr);
  EXPECT_FALSE(gate->IsOpen()) << "shut for its hours after the visit";
  EXPECT_TRUE(tw.store().HasKey("LAST_ENTRANCE_TIME_crypt"));
}

}  // namespace
