// The shipped world as the bot travels it: it walks into the Old Crypt, the place changes to the
// dungeon, the gate shuts behind it, and it walks back out into the open; later it feeds a bridge
// site, watches the land rise and walks over its bridge into another biome, the same way for a seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShippedWorld.h"
#include "app/Autoplay.h"
#include "app/autoplay/Bot.h"
#include "app/autoplay/BotGoal.h"
#include "app/autoplay/Doors.h"
#include "app/autoplay/LandNavigator.h"
#include "buildings/Entrance.h"
#include "buildings/MaterialTaker.h"
#include "buildings/TimedEntrance.h"
#include "core/RenderingManager.h"
#include "player/LifeManager.h"
#include "player/MovementController.h"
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

// Walks the hero to where the test points, by the route over the bridges (counting progress as
// the goals do) or straight on (as a gatherer's last steps to a node are).
class WalkGoal : public app::BotGoal {
 public:
  WalkGoal(app::Bot& bot, const engine::Vector3& target, const bool& straight)
      : bot_(bot), target_(target), straight_(straight) {}
  const char* Name() const override { return "walk"; }
  bool Wants(float) override { return true; }
  void Start() override {}
  Status Tick() override {
    if (straight_)
      bot_.Steer(target_);
    else
      bot_.WalkTo(target_);
    return Status::Running;
  }

 private:
  app::Bot& bot_;
  const engine::Vector3& target_;
  const bool& straight_;
};

// An autoplay over the bridges whose only goal is a WalkGoal to `target`; `bot`, when given, is
// pointed at the bot once it is made.
std::unique_ptr<Autoplay> Walker(test::TestWorld& tw, const engine::Vector3& target, const bool& straight,
                                 app::Bot** bot = nullptr) {
  return std::make_unique<Autoplay>(tw.world(), nullptr, [&target, &straight, bot](app::Bot& b) {
    if (bot) *bot = &b;
    b.SetNavigator(std::make_unique<app::LandNavigator>());
    std::vector<std::unique_ptr<app::BotGoal>> goals;
    goals.push_back(std::make_unique<WalkGoal>(b, target, straight));
    return goals;
  });
}

// Whole frames of play for `seconds`, or until `until` (asked before each frame) holds.
void Play(test::TestWorld& tw, Autoplay& autoplay, float seconds, const std::function<bool()>& until = {}) {
  for (int f = 0; f < static_cast<int>(seconds / kFrame) && !(until && until()); ++f) {
    tw.Step();
    autoplay.Tick();
  }
}

TEST(WorldTravel, ACrossingGivenUpOnTheWayDoesNotSendTheHeroBackToTheBridgeLater) {
  test::TestWorld tw;
  tw.store().SetInt("Land 8", 1);  // Dune Gate, east of the first island, and its bridge
  ASSERT_TRUE(e2e::Boot(tw));
  engine::Vector3 target(20.0f, 0.0f, 0.0f);  // on the first island, over the bridge
  bool straight = false;
  const std::unique_ptr<Autoplay> bot = Walker(tw, target, straight);
  MovementController* hero = MovementController::instance;
  ASSERT_NE(hero, nullptr);
  auto heroAt = [&] { return hero->transform().position(); };
  auto frames = [&](float seconds, const std::function<bool()>& until) { Play(tw, *bot, seconds, until); };
  // Play is tapped, then the hero stands on Dune Gate by the bridge's end and sets off over it.
  frames(3.0f, {});
  hero->TeleportToDestination(engine::Vector3(64.0f, 0.0f, 0.0f), false);
  frames(5.0f, [&] { return heroAt().x < 58.0f; });
  ASSERT_LT(heroAt().x, 58.0f) << "the crossing began";
  // That walk is given up; the next takes him straight across the island, away from the bridge.
  target = engine::Vector3(70.0f, 0.0f, -14.0f);
  straight = true;
  frames(15.0f, [&] { return app::Bot::Flat(heroAt(), target) < 1.0f; });
  ASSERT_LT(app::Bot::Flat(heroAt(), target), 1.0f) << "at " << heroAt().x << ", " << heroAt().z;
  // Routed again to a place on the same land, he goes there, not back over the bridge.
  target = engine::Vector3(80.0f, 0.0f, 6.0f);
  straight = false;
  float westmost = heroAt().x;
  frames(15.0f, [&] {
    westmost = std::min(westmost, heroAt().x);
    return app::Bot::Flat(heroAt(), target) < 1.0f;
  });
  EXPECT_LT(app::Bot::Flat(heroAt(), target), 1.0f) << "at " << heroAt().x << ", " << heroAt().z;
  EXPECT_GT(westmost, 62.0f) << "he did not turn back towards the bridge";
}

// The fence between the forges and the camps stands on the first island only: on the other lands
// a walk across its line (z = 19) goes straight, not off to its gate at x = 0. Sunken Grove's
// bridge leaves Bog Reach's north edge right there; a hero coming back over it stood against the
// rails for a minute, steered east towards the gate 130 units away.
TEST(WorldTravel, OffTheFirstIslandAWalkAcrossTheFencesLineGoesStraightOn) {
  test::TestWorld tw;
  for (const char* land : {"Land 3", "Land 4", "Land 5"}) tw.store().SetInt(land, 1);  // Mire Gate to Sunken Grove
  ASSERT_TRUE(e2e::Boot(tw));
  const engine::Vector3 target(-132.0f, 0.0f, 15.0f);  // on Bog Reach, by the bridge site
  const bool routed = false;
  const std::unique_ptr<Autoplay> bot = Walker(tw, target, routed);
  MovementController* hero = MovementController::instance;
  ASSERT_NE(hero, nullptr);
  Play(tw, *bot, 3.0f);
  ASSERT_NE(LifeManager::instance, nullptr);
  LifeManager::instance->invulnerable = true;  // Bog Reach's camp is awake
  hero->TeleportToDestination(engine::Vector3(-132.0f, 0.0f, 21.0f), false);  // on the bridge's first planks
  float eastmost = -132.0f;
  Play(tw, *bot, 6.0f, [&] {
    eastmost = std::max(eastmost, hero->transform().position().x);
    return app::Bot::Flat(hero->transform().position(), target) < 1.0f;
  });
  const engine::Vector3 at = hero->transform().position();
  EXPECT_LT(app::Bot::Flat(at, target), 1.0f) << "at " << at.x << ", " << at.z;
  EXPECT_LT(eastmost, -129.0f) << "he was not sent towards the fence's gate";
}

// A returning player starts where he left off. On Sunken Grove the nearest dungeon door is
// Rotting Cellar's, on Toad Isle, which is not discovered yet and lies under the sea: the bot
// walked west against the island's edge for the whole of its visit. Only doors on the hero's
// floor count.
TEST(WorldTravel, TheNearestDoorIsOneOnRisenLandNotOneUnderTheSea) {
  test::TestWorld tw;
  for (const char* land : {"Land 3", "Land 4", "Land 5"}) tw.store().SetInt(land, 1);  // Mire Gate to Sunken Grove
  ASSERT_TRUE(e2e::Boot(tw));
  app::Bot* bot = nullptr;
  Autoplay autoplay(tw.world(), nullptr, [&](app::Bot& b) {
    bot = &b;
    return std::vector<std::unique_ptr<app::BotGoal>>{};
  });
  ASSERT_NE(bot, nullptr);
  MovementController* hero = MovementController::instance;
  ASSERT_NE(hero, nullptr);
  hero->TeleportToDestination(engine::Vector3(-136.0f, 0.0f, 39.0f), false);  // on Sunken Grove
  for (int f = 0; f < 30; ++f) {
    tw.Step();
    autoplay.Tick();
  }
  ASSERT_LT(app::Bot::Flat(bot->HeroPosition(), engine::Vector3(-136.0f, 0.0f, 39.0f)), 1.0f);
  const std::vector<Entrance*> doors = tw->FindAll<Entrance>();
  ASSERT_TRUE(std::any_of(doors.begin(), doors.end(), [](Entrance* e) {
    return e->interiorRenderingMode == RenderingMode::Dungeons && e->transform().position().y < -50.0f;
  })) << "some dungeon door still lies under the sea";
  Entrance* door = app::Doors::NearestDoor(*bot, RenderingMode::Dungeons);
  ASSERT_NE(door, nullptr) << "the crypt on the first island can be walked to";
  EXPECT_GT(door->transform().position().y, -1.0f) << door->entranceName << " lies under the sea";
}

// A walk over the bridges may lead away from its target at first: from Birch Shore's west edge
// to Bog Reach, the way runs east to Birch Shore's bridge, north over it and only then west. The
// bot counts what it closes along that way as progress; measured as the crow flies, the walk
// looked stuck after six seconds, and the bridge site there was given up again and again.
TEST(WorldTravel, AWalkThatFirstLeadsAwayOverTheBridgesIsNotTakenForStuck) {
  test::TestWorld tw;
  for (const char* land : {"Land 1", "Land 3", "Land 4"}) tw.store().SetInt(land, 1);  // Birch Shore, Mire Gate, Bog Reach
  ASSERT_TRUE(e2e::Boot(tw));
  const engine::Vector3 target(-132.0f, 0.0f, -14.0f);  // on Bog Reach, by the bridge site to Reedmarsh
  app::Bot* bot = nullptr;
  const bool routed = false;
  const std::unique_ptr<Autoplay> autoplay = Walker(tw, target, routed, &bot);
  Play(tw, *autoplay, 3.0f);
  ASSERT_NE(LifeManager::instance, nullptr);
  LifeManager::instance->invulnerable = true;  // Birch Shore's camp is awake
  MovementController* hero = MovementController::instance;
  hero->TeleportToDestination(engine::Vector3(-19.0f, 0.0f, -76.0f), false);  // Birch Shore's west edge
  Play(tw, *autoplay, 0.5f);
  bot->RestartProgress();
  const float before = app::Bot::Flat(hero->transform().position(), target);
  float farthest = before;
  bool stuck = false;
  Play(tw, *autoplay, 2.0f * app::Bot::kStuckSeconds, [&] {
    farthest = std::max(farthest, app::Bot::Flat(hero->transform().position(), target));
    stuck = bot->Stuck();
    return stuck;
  });
  const engine::Vector3 at = hero->transform().position();
  EXPECT_GT(farthest, before + 5.0f) << "the way led away from the target, as the crow flies";
  EXPECT_FALSE(stuck) << "at " << at.x << ", " << at.z << ", the way left " << bot->navigator().WayLeft(*bot, target);
  EXPECT_LT(app::Bot::Flat(at, target), before) << "and then towards it";
}

// A station comes ready when the campfire unlocks its building, on whichever land it stands;
// one on Dune Gate, still under the sea, was the nearest in the run of seed 86, and the hero
// pushed along the first island's east edge towards it for 25 s. Stations off the hero's floor
// wait for him to be on theirs.
TEST(WorldTravel, TheGathererLeavesAStationUnderTheSeaForLater) {
  test::TestWorldOptions options;
  options.seed = 86;
  test::TestWorld tw(std::move(options));
  ASSERT_TRUE(e2e::Boot(tw));
  std::vector<std::string> lines;
  Autoplay bot(tw.world(), [&](const std::string& line) { lines.push_back(line); });
  MovementController* hero = MovementController::instance;
  ASSERT_NE(hero, nullptr);
  bool sunkStationReady = false;
  float atEdge = 0.0f;
  for (long f = 0; f < static_cast<long>(140.0f / kFrame); ++f) {
    tw.Step();
    bot.Tick();
    const engine::Vector3 at = hero->transform().position();
    if (at.x > 38.5f && std::abs(at.z) < 40.0f) atEdge += kFrame;
    if (!sunkStationReady)
      for (MaterialTaker* t : tw->FindAll<MaterialTaker>())
        sunkStationReady |= t->ready && !t->completed && t->transform().position().y < -50.0f;
  }
  ASSERT_TRUE(sunkStationReady) << "a station under the sea came ready in this run";
  EXPECT_LT(atEdge, 5.0f) << "seconds against the first island's east edge\n" << Joined(lines);
}

}  // namespace

// A walk along the front of a door it is not for goes round the door: a player steps past a
// dungeon's doorway instead of into it. The gatherer, mining by the Slime Burrow, used to walk
// through its trigger on the way to the next node and find himself in the burrow.
TEST(WorldTravel, AWalkPastADoorGoesRoundItInsteadOfIn) {
  test::TestWorld tw;
  tw.store().SetInt("Land 1", 1);  // Birch Shore, with the Slime Burrow's door
  ASSERT_TRUE(e2e::Boot(tw));
  Entrance* burrow = nullptr;
  for (Entrance* e : tw->FindAll<Entrance>())
    if (e->entranceName == "Slime Burrow") burrow = e;
  ASSERT_NE(burrow, nullptr);
  // Straight across the doorway, through its trigger.
  const engine::Vector3 door = burrow->transform().position(), across = burrow->transform().right();
  const engine::Vector3 start = door - across * 8.0f, target = door + across * 8.0f;
  const bool routed = false;
  const std::unique_ptr<Autoplay> autoplay = Walker(tw, target, routed);
  Play(tw, *autoplay, 3.0f);
  ASSERT_NE(LifeManager::instance, nullptr);
  LifeManager::instance->invulnerable = true;  // Birch Shore's camp is awake
  MovementController* hero = MovementController::instance;
  hero->TeleportToDestination(start, false);
  bool inside = false;
  Play(tw, *autoplay, 12.0f, [&] {
    inside |= RenderingManager::instance->renderingMode != RenderingMode::Outside;
    return inside || app::Bot::Flat(hero->transform().position(), target) < 0.8f;
  });
  EXPECT_FALSE(inside) << "walked into the Slime Burrow";
  EXPECT_LT(app::Bot::Flat(hero->transform().position(), target), 0.8f) << "and got where it was going";
}
