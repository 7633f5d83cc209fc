// What a killed enemy leaves the hero: with the looting spell, 10 to 20 of its material, each
// piece flying to him; without it, nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/MaterialManager.h"
#include "game/enemies/EnemyFixtures.h"
#include "player/MagicManager.h"

using enemy_test::Arena;

namespace {

// With 1 health, a single strike of 3 kills the slime, and the charge limit keeps it where the
// strike expects it.
enemy_test::EnemyOptions Slime() {
  enemy_test::EnemyOptions o;
  o.prefab = "prefabs/Slime";
  o.kind = "SlimeEnemy";
  o.position = Vector3(0.0f, 0.0f, 12.0f);
  o.fields = R"("jumpChargeLimit": 1000, "hp": 1, "materialToLoot": "GameMaterial/Stone")";
  return o;
}

const char* kSpellsAndInventory = R"(
  {"id": "spells", "name": "Spells", "components": [{"type": "MagicManager"}]},
  {"id": "inventory", "name": "Inventory", "components": [{"type": "MaterialManager"}]})";

int StoneAfterAKill(bool looting, uint64_t seed) {
  // The seed and the spell are set before the first frame, so the draw is repeatable for a given
  // seed and the spell is known before the enemy dies.
  Arena a(Slime(), kSpellsAndInventory, [looting, seed](test::TestWorld& tw) {
    tw->random().Seed(seed);
    if (looting) MagicManager::Instance()->resourceLooting.Unlock();
  });
  a.Strike();
  // Half a second covers both the quarter second before death and the flight of the pieces, which
  // count only once they are in the inventory.
  a.tw.Advance(0.5f);
  EXPECT_FALSE(a.enemy->alive);
  return MaterialManager::instance->GetInventory().AmountOf("Stone");
}

}  // namespace

TEST(EnemyLoot, WithTheLootingSpellAKillDropsTenToTwentyOfTheEnemysMaterial) {
  EXPECT_EQ(StoneAfterAKill(false, 1), 0) << "no spell, no loot";
  std::set<int> seen;
  // Seeds 100 to 111 are fixed, so the same twelve amounts come up on each run.
  for (int i = 0; i < 12; ++i) {
    const int n = StoneAfterAKill(true, 100 + i);
    EXPECT_GE(n, 10);
    EXPECT_LE(n, 20);
    seen.insert(n);
  }
  EXPECT_GT(seen.size(), 1u) << "the amount is drawn, not fixed";
}
