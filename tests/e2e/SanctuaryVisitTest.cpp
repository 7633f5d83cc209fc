// The bot goes to see a relic newly won: over the bridges to Sanctuary Isle, through the Moonlit
// Sanctuary's door, up to the relic's pedestal where its label shows, and back out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "core/LevelManager.h"
#include "core/RenderingManager.h"
#include "ShippedWorld.h"
#include "world/Relic.h"
#include "world/RelicManager.h"
#include "world/TooltipArea.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

}  // namespace

// The sanctuary lies two bridges away, so the run starts from a save a player reaches after a
// while: the bridges to Birch Shore and on to Sanctuary Isle built (both lands discovered) and the
// Moon Pearl won from the chest behind the slime camp, which stands on its pedestal.
TEST(SanctuaryVisit, WithARelicNewlyWonTheBotWalksToItsPedestalAndBackOut) {
  test::TestWorld tw;
  tw.store().SetInt("Land 1", 1);
  tw.store().SetInt("Land 18", 1);
  tw.store().SetInt("Chest Slime Hollow", 1);
  tw.store().SetInt("Sanctuary 0 Relic 5 Unlocked", 1);
  ASSERT_TRUE(e2e::Boot(tw));
  RelicManager::ManagedRelic& pearl = LevelManager::instance->relicManager->sanctuaries.at(0).relics.at(5);
  ASSERT_EQ(pearl.relic->relicName, "Moon Pearl");
  ASSERT_TRUE(pearl.unlocked);

  std::vector<std::string> lines;
  app::Autoplay bot(tw.world(), [&](const std::string& line) { lines.push_back(line); });
  bool labelShown = false, wasInside = false;
  for (int f = 0; f < 180 * 60; ++f) {
    tw.Step();
    bot.Tick();
    wasInside = wasInside || RenderingManager::instance->renderingMode == RenderingMode::Sanctuary;
    labelShown = labelShown || pearl.tooltipArea->globePivot->transform().localScale().x > 0.99f;
    if (Joined(lines).find("saw the Moon Pearl") != std::string::npos &&
        RenderingManager::instance->renderingMode == RenderingMode::Outside)
      break;
  }
  const std::string said = Joined(lines);
  EXPECT_NE(said.find("walking to Moonlit Sanctuary to see the Moon Pearl"), std::string::npos) << said;
  EXPECT_TRUE(wasInside) << said;
  EXPECT_TRUE(labelShown) << "standing by the pedestal shows the relic's label\n" << said;
  EXPECT_NE(said.find("saw the Moon Pearl on its pedestal"), std::string::npos) << said;
  EXPECT_EQ(RenderingManager::instance->renderingMode, RenderingMode::Outside) << "and back out\n" << said;
}
