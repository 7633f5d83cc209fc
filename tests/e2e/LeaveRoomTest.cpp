// A hero left in a room with nothing more to do there walks out through its exit, even from
// behind the wall that narrows the room to the lane in front of the exit, and the bot plays on
// outdoors instead of standing in the room for good.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "core/RenderingManager.h"
#include "engine/physics/RigidBody.h"
#include "player/LifeManager.h"
#include "player/MovementController.h"
#include "ShippedWorld.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Birch Shore discovered and the Burrow's chest opened: the Slime Burrow holds only its boss, and
// early in a run the bot is not ready for a boss yet.
TEST(LeaveRoom, FromBehindTheLaneWallOfTheSlimeBurrowTheBotWalksOutAndOffTheDoorstep) {
  test::TestWorld tw;
  tw.store().SetInt("Land 1", 1);
  tw.store().SetInt("Chest Slime Burrow", 1);
  ASSERT_TRUE(e2e::Boot(tw));
  e2e::Tap(tw, "Play");
  tw.Advance(0.5f);
  engine::RigidBody& hero = *LifeManager::instance->movementController->myRigidbody;
  // In through the door from its doorstep, as a player walks it.
  hero.setPosition(engine::Vector3(0.0f, 0.0f, -89.0f));
  hero.setVelocity(engine::Vector3(0.0f));
  tw.Advance(0.5f);
  auto& input = e2e::InputOf(tw);
  input.SetAxisRaw("Vertical", 1.0f);
  tw.Advance(1.0f);
  input.SetAxisRaw("Vertical", 0.0f);
  tw.Advance(3.0f);
  ASSERT_EQ(RenderingManager::instance->renderingMode, RenderingMode::Dungeons);
  // Over to the east side, past the lane wall, where a straight walk to the exit meets the wall.
  hero.setPosition(engine::Vector3(1012.0f, -40.0f, -9.0f));
  hero.setVelocity(engine::Vector3(0.0f));

  std::vector<std::string> lines;
  app::Autoplay bot(tw.world(), [&](const std::string& line) { lines.push_back(line); });
  bool out = false;
  for (int f = 0; f < 60 * 60 && !out; ++f) {
    tw.Step();
    bot.Tick();
    out = RenderingManager::instance->renderingMode == RenderingMode::Outside;
  }
  const std::string said = Joined(lines);
  ASSERT_TRUE(out) << said;
  EXPECT_NE(said.find("walking out through Slime Burrow Exit"), std::string::npos) << said;
  // And on: off the doorstep rather than back in through the door.
  for (int f = 0; f < 20 * 60; ++f) {
    tw.Step();
    bot.Tick();
    ASSERT_EQ(RenderingManager::instance->renderingMode, RenderingMode::Outside) << Joined(lines);
  }
}

}  // namespace
