// The autoplay bot, driving the hero only through the joystick axes: on a small island of its own
// and on the shipped world it gathers, deposits and upgrades, and everything it earned comes back
// in a second run over the same save file.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "buildings/BaseCampfire.h"
#include "buildings/MaterialTaker.h"
#include "core/DynamicSceneLoader.h"
#include "core/MaterialManager.h"
#include "game/buildings/TakerFixtures.h"
#include "game/player/HeroFixtures.h"
#include "player/HandObjectManager.h"
#include "ShippedWorld.h"
#include "support/TestWorld.h"

using app::Autoplay;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A tree on the probe's layer that yields two Wood a strike and wears out after six.
std::string Tree(const std::string& id, float x, float z) {
  return fmt::format(R"(
    {{"id": "{0}", "name": "{0}", "layer": {1}, "position": [{2}, 1, {3}], "components": [
       {{"type": "BoxCollider", "size": [1, 2, 1]}},
       {{"type": "InteractableObject", "interaction": "cut", "itemDrawFeel": {{"ref": "{0}"}},
        "farmableMaterial": {{"ref": "{0}"}},
        "OnHit": [{{"target": {{"ref": "{0}"}}, "component": "FarmableMaterial", "method": "ReceivedHit"}},
                  {{"target": {{"ref": "{0}"}}, "component": "ItemDrawFeel", "method": "FarmOne"}}]}},
       {{"type": "ItemDrawFeel", "material": "GameMaterial/Wood", "range": [[2, 2], [2, 2], [2, 2], [2, 2]]}},
       {{"type": "FarmableMaterial", "health": 7, "delayToRespawn": 20, "range": [[1, 1], [1, 1], [1, 1], [1, 1]]}}]}})",
                     id, hero_test::kInteractableLayer, x, z);
}

// The hero and his joystick, the inventory, three trees and a two-step forge whose every step
// upgrades the sword.
std::string Island() {
  taker_test::Station forge;
  forge.name = "forge";
  forge.takerId = "forge";
  forge.x = 6.0f;
  forge.showInterstitial = false;
  forge.steps = {{0, {{"Wood", 6}}}, {0, {{"Wood", 10}}}};
  forge.onStep = {taker_test::Listener("hero", "HandObjectManager", "UpgradeSword", 1)};
  const std::string inventory = R"(
    {"id": "stock", "name": "Stock", "components": [
       {"type": "MaterialManager"}, {"type": "ExperienceBar"}, {"type": "AudioManager"},
       {"type": "ParticleFeelManager"}, {"type": "AdsManager"}]})";
  return hero_test::Scene(hero_test::Surroundings(Vector3(0.0f)) + "," + hero_test::Hero() + "," + inventory + "," +
                          Tree("tree1", -4.0f, 3.0f) + "," + Tree("tree2", -5.0f, -3.0f) + "," +
                          Tree("tree3", 0.0f, -6.0f) + "," + taker_test::Named(taker_test::StationJson(forge)).dump());
}

struct Played {
  std::vector<std::string> lines;
  int toolLevels = 0;
};

int ToolLevels(engine::World& w) {
  const auto* hands = w.FindFirst<HandObjectManager>();
  if (!hands) return 0;
  return hands->Level(HandObjectManager::kAxeIndex) + hands->Level(HandObjectManager::kSwordIndex) +
         hands->Level(HandObjectManager::kPickaxeIndex);
}

Played Play(test::TestWorld& tw, float seconds) {
  Played p;
  Autoplay bot(tw.world(), [&](const std::string& line) { p.lines.push_back(line); });
  const long frames = static_cast<long>(seconds / kFrame);
  for (long f = 0; f < frames; ++f) {
    tw.Step();
    bot.Tick();
  }
  tw->store().Flush();
  p.toolLevels = ToolLevels(tw.world());
  return p;
}

std::string Lines(const Played& p) {
  std::string out;
  for (const auto& l : p.lines) out += l + "\n";
  return out;
}

bool Logged(const Played& p, const std::string& what) {
  for (const auto& l : p.lines)
    if (l.find(what) != std::string::npos) return true;
  return false;
}

// Inventory, tool levels and station steps as the world shows them.
struct Progress {
  std::map<std::string, int> inventory;
  int tools = 0;
  std::map<std::string, int> steps;
  bool operator==(const Progress&) const = default;
};

// Readable in failure messages.
void PrintTo(const Progress& p, std::ostream* os) {
  *os << "tools " << p.tools << "; inventory";
  for (const auto& [k, v] : p.inventory) *os << ' ' << k << '=' << v;
  *os << "; steps";
  for (const auto& [k, v] : p.steps) *os << ' ' << k << '=' << v;
}

Progress Snapshot(engine::World& w) {
  Progress p;
  if (MaterialManager::instance)
    for (const auto& e : MaterialManager::instance->inventory) p.inventory[e.key] = e.item.amount;
  p.tools = ToolLevels(w);
  // A taker that finished its last step says so in the store at once; its in-memory flag only
  // follows at the next start, so the store is the judge here.
  for (MaterialTaker* t : w.FindAll<MaterialTaker>(true))
    p.steps[t->id] = t->completed || w.store().HasKey("materialtaker" + t->id) ? -1 : t->CurrentStep();
  return p;
}

test::TestWorldOptions OnFile(const taker_test::TempStoreFile& file) {
  test::TestWorldOptions o;
  o.store = file.Open();
  return o;
}

TEST(Autoplay, OnASmallIslandTheBotGathersDepositsUpgradesAndTheSaveBringsItBack) {
  taker_test::TempStoreFile file("autoplay-island");
  Progress before;
  {
    test::TestWorld tw(OnFile(file));
    tw.LoadScene(Island());
    const Played p = Play(tw, 120.0f);
    EXPECT_GE(p.toolLevels, 1) << Lines(p);
    EXPECT_TRUE(Logged(p, "gathered ")) << Lines(p);
    EXPECT_TRUE(Logged(p, "step completed at forge")) << Lines(p);
    EXPECT_TRUE(Logged(p, "sword upgraded to 1")) << Lines(p);
    EXPECT_EQ(p.lines.front().rfind("[", 0), 0u) << "every line carries the game time";
    EXPECT_GE(tw->store().GetInt("materialtakerforgestep"), 1);
    before = Snapshot(tw.world());
  }
  test::TestWorld again(OnFile(file));
  again.LoadScene(Island());
  again.Step(2);
  EXPECT_EQ(Snapshot(again.world()), before);
}

TEST(Autoplay, ToolLevelsASaveHoldsPastTheYieldTablesStrikeNothing) {
  // A stored level is any int: the bot must neither overflow on it nor read past a yield table.
  for (const int stored : {0, std::numeric_limits<int>::max(), -1}) {
    test::TestWorld tw;
    tw->store().SetInt("axe", stored);
    tw.LoadScene(Island());
    const Played p = Play(tw, 20.0f);
    EXPECT_EQ(Logged(p, "gathered "), stored == 0) << stored << "\n" << Lines(p);
  }
}

// Boots the shipped game the way the executable does; false when the island is not there yet.
bool BootIsland(test::TestWorld& tw) {
  return e2e::Boot(tw) && tw->FindFirst<MovementController>() && !tw->FindAll<MaterialTaker>().empty();
}

TEST(Autoplay, FiveMinutesOnTheShippedWorldMoveEveryForgeOnFillTheCampfireAndTheSaveBringsEverythingBack) {
  taker_test::TempStoreFile file("autoplay-shipped");
  Progress before;
  {
    test::TestWorld tw(OnFile(file));
    if (!BootIsland(tw)) GTEST_SKIP() << "the shipped island is not there yet";
    const Played p = Play(tw, 300.0f);
    EXPECT_GE(p.toolLevels, 1) << Lines(p);
    // Every forge has completed a step or more, and its tool followed; the campfire has brought
    // in its whole list.
    auto& store = tw->store();
    const auto* hands = tw->FindFirst<HandObjectManager>();
    for (const auto& [forge, tool] : {std::pair{"swordForge", HandObjectManager::kSwordIndex},
                                      std::pair{"axeForge", HandObjectManager::kAxeIndex},
                                      std::pair{"pickaxeForge", HandObjectManager::kPickaxeIndex}}) {
      SCOPED_TRACE(forge);
      const std::string key = std::string("materialtaker") + forge;
      EXPECT_TRUE(store.HasKey(key) || store.GetInt(key + "step") >= 1) << Lines(p);
      EXPECT_GE(hands->Level(tool), 1);
    }
    const auto* campfire = tw->FindFirst<BaseCampfire>();
    ASSERT_NE(campfire, nullptr);
    EXPECT_EQ(store.GetInt(campfire->id), static_cast<int>(campfire->unlockableBuildings.size())) << Lines(p);
    for (const auto& building : campfire->unlockableBuildings) EXPECT_TRUE(building->sceneObject().activeSelf());
    // A step paid in full just before the end completes a moment later; the comparison waits
    // for it, as the restart would complete it at once.
    for (int f = 0; f < 600; ++f) {
      const auto takers = tw->FindAll<MaterialTaker>();
      if (std::none_of(takers.begin(), takers.end(), [](MaterialTaker* t) { return t->IsInvoking("StepCompleted"); }))
        break;
      tw.Step();
    }
    before = Snapshot(tw.world());
    EXPECT_FALSE(before.inventory.empty());
  }
  test::TestWorld again(OnFile(file));
  ASSERT_TRUE(BootIsland(again));
  EXPECT_EQ(Snapshot(again.world()), before);
}

}  // namespace
