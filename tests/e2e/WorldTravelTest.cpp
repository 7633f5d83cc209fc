// The shipped world as the bot travels it: it walks into the Old Crypt, the place changes to the
// dungeon, the gate shuts behind it, and it walks back out into the open; later it feeds a bridge
// site, watches the land rise and walks over its bridge into another biome, the same way for a seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShippedWorld.h"
#include "app/Autoplay.h"
#include "buildings/TimedEntrance.h"
#include "core/RenderingManager.h"
#include "world/Land.h"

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

// The bot's lines of a run of `seconds` from boot, for the seed.
std::vector<std::string> Travel(uint64_t seed, float seconds, int* lands = nullptr) {
  test::TestWorldOptions options;
  options.seed = seed;
  test::TestWorld tw(std::move(options));
  EXPECT_TRUE(e2e::Boot(tw));
  std::vector<std::string> lines;
  Autoplay bot(tw.world(), [&](const std::string& line) { lines.push_back(line); });
  for (long f = 0; f < static_cast<long>(seconds / kFrame); ++f) {
    tw.Step();
    bot.Tick();
  }
  if (lands) {
    *lands = 0;
    for (Land* land : tw->FindAll<Land>()) *lands += land->alreadyDiscovered ? 1 : 0;
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST(WorldTravel, TheBotOpensABridgeWalksIntoAnotherBiomeAndComesBackTheSameWayForASeed) {
  int lands = 0;
  const std::vector<std::string> first = Travel(12, 300.0f, &lands);
  const std::string text = Joined(first);
  EXPECT_TRUE(Said(first, "step completed at Bridge Site to")) << text;
  EXPECT_TRUE(Said(first, "discovered land")) << text;
  EXPECT_TRUE(Said(first, "crossing to")) << text;
  const auto entered = std::find_if(first.begin(), first.end(), [](const std::string& l) {
    return l.find("entered the") != std::string::npos && l.find("forest") == std::string::npos;
  });
  ASSERT_NE(entered, first.end()) << "a biome beyond the forest\n" << text;
  EXPECT_TRUE(std::any_of(entered, first.end(), [](const std::string& l) { return l.find("entered the forest") != std::string::npos; }))
      << "and back over the bridge\n" << text;
  EXPECT_GE(lands, 2) << "the first island and one more";
  EXPECT_EQ(Joined(Travel(12, 300.0f)), text) << "the same seed travels the same way";
}

}  // namespace
