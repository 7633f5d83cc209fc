// The hero's permanent statistics: restoring them from the store, growing them, and the sword's
// damage and knockback per level.
#include <gtest/gtest.h>

#include <vector>

#include "PlayerFixtures.h"

using namespace player_test;

namespace {

// One case: the keys written to the store before loading, then the six values the hero should have
// after his first frame. Keys left out of `stored` test the defaults.
struct StoredAttributes {
  const char* name;
  std::vector<std::pair<const char*, float>> stored;
  float hp, speed, damage, knockback, enemies, bosses;
};

}  // namespace

TEST(AttributeManager, RestoresFromTheStoreAtStart) {
  // A new game has 100 health, speed 7 and no bonuses. Zero health or speed in the store cannot be
  // told from a missing value, so both give the defaults.
  const StoredAttributes cases[] = {
      {"new game", {}, 100, 7, 0, 0, 0, 0},
      {"stored zero health and speed read as a new game's",
       {{"Base HP Attribute", 0.0f}, {"Base Speed Attribute", 0.0f}},
       100, 7, 0, 0, 0, 0},
      {"grown hero",
       {{"Base HP Attribute", 130}, {"Base Speed Attribute", 8.5f}, {"Damage Attribute", 2}, {"Knockback Attribute", 1.5f},
        {"Damage To Enemies", 2}, {"Damage To Bosses", 3}},
       130, 8.5f, 2, 1.5f, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestWorld tw;
    // The store is filled before the scene loads because the attributes are read from it when the
    // hero starts; later changes here would come too late.
    for (auto [key, value] : c.stored) tw.store().SetFloat(key, value);
    tw.LoadScene(Scene(HubAndHero()));
    tw.Step();
    AttributeManager& a = HeroAttributes();
    EXPECT_EQ(a.GetCurrentBaseHP(), c.hp);
    EXPECT_EQ(a.GetCurrentSpeed(), c.speed);
    EXPECT_EQ(a.baseSwordDamage, c.damage);
    EXPECT_EQ(a.baseKnockback, c.knockback);
    EXPECT_EQ(a.damageToEnemies, c.enemies);
    EXPECT_EQ(a.damageToBosses, c.bosses);
  }
}

TEST(AttributeManager, EachUpgradeAddsSavesAndReports) {
  test::TestWorld tw;
  // Only two attributes are stored, so the upgrades are tested both on top of a saved value and on
  // top of a new game's default.
  tw.store().SetFloat("Base HP Attribute", 120);
  tw.store().SetFloat("Damage To Enemies", 2);
  tw.LoadScene(Scene(HubAndHero()));
  tw.Step();
  AttributeManager& a = HeroAttributes();

  std::vector<float> enemyBonuses, bossBonuses;
  // The listeners are added after the first frame, so they record just the upgrades made below.
  a.upgradeDamageToEnemies.Add([&](float v) { enemyBonuses.push_back(v); });
  a.upgradeDamageToBosses.Add([&](float v) { bossBonuses.push_back(v); });

  a.UpgradeBaseHP(10);
  a.UpgradeSpeed(0.5f);
  // Two upgrades of 1 show that the amounts add up: the store must end at 2, not at the last
  // amount.
  a.UpgradeDamageAttribute(1);
  a.UpgradeDamageAttribute(1);
  a.UpgradeDamageToEnemies(1);
  a.UpgradeDamageToBosses(4);

  // The store receives the new total, 120 + 10 = 130, so a later start needs no record of single
  // upgrades.
  EXPECT_EQ(tw.store().GetFloat("Base HP Attribute"), 130.0f);
  EXPECT_EQ(tw.store().GetFloat("Base Speed Attribute"), 7.5f) << "the new game's 7 plus the upgrade";
  EXPECT_EQ(tw.store().GetFloat("Damage Attribute"), 2.0f);
  EXPECT_EQ(tw.store().GetFloat("Damage To Enemies"), 3.0f) << "the stored 2 plus the upgrade";
  EXPECT_EQ(tw.store().GetFloat("Damage To Bosses"), 4.0f);
  // Listeners hear the amount of the upgrade, not the new total.
  EXPECT_EQ(enemyBonuses, std::vector<float>{1.0f});
  EXPECT_EQ(bossBonuses, std::vector<float>{4.0f});

  for (const char* report : {"Player Upgraded Base HP", "Player Upgraded Movement Speed", "Player Upgraded Damage",
                             "Player Upgraded Damage to Enemies", "Player Upgraded Knockback to Bosses"})
    EXPECT_TRUE(tw.log().Contains(report)) << report;
}

TEST(AttributeManager, SwordDamageAndKnockbackFollowTheSwordLevel) {
  struct Case {
    int swordLevel;
    float damage, knockback;
  };
  // Each expectation is the level's table entry plus the stored bonus: level 0 gives 1 + 2.5
  // damage and 3 + 0.5 knockback, level 2 gives 4 + 2.5 and 8 + 0.5. Level 7 has no entry and
  // counts as 0.
  for (const Case c : {Case{0, 1 + 2.5f, 3 + 0.5f}, Case{2, 4 + 2.5f, 8 + 0.5f}, Case{7, 0 + 2.5f, 0 + 0.5f}}) {
    SCOPED_TRACE(c.swordLevel);
    test::TestWorld tw;
    tw.store().SetFloat("Damage Attribute", 2.5f);
    tw.store().SetFloat("Knockback Attribute", 0.5f);
    // The sword level comes with the scene while the bonuses come from the store, so both have to
    // be in place before the first frame.
    tw.LoadScene(Scene(HubAndHero(c.swordLevel)));
    tw.Step();
    // A level past the tables (data out of step with the models) adds only the bonus.
    EXPECT_EQ(HeroAttributes().GetCurrentSwordDamage(), c.damage);
    EXPECT_EQ(HeroAttributes().GetCurrentKnockback(), c.knockback);
  }
}
