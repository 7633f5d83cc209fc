// The hero's health: hits from enemy weapons and traps, the bar, regeneration outdoors only,
// death and the return to the spawn point, and the armour that raises his maximum health.
#include <gtest/gtest.h>

#include "core/SaveManager.h"
#include "HealthFixtures.h"
#include "support/TempStoreFile.h"

using namespace health_test;

namespace {

// Checks damage, death, armour and the health bar by playing short scenes and reading the
// components' state afterwards. Hits arrive in two ways: an object placed on the hero is found by
// physics when the world steps, while ReceiveHit is called directly where no contact is needed.
// Health, the bar and control then change with time, so the tests advance the clock to points just
// before and after each deadline. Every test builds its own world here, already stepped once.
struct Started {
  test::TestWorld tw;
  Fighter f;
  // The comma expression loads the scene before Fighter is built from the world. Members
  // initialise in declaration order, so tw must also stay declared ahead of f.
  explicit Started(test::TestWorldOptions o = {}) : tw(std::move(o)), f((tw.LoadScene(Scene()), tw.world())) {
    tw.Step();
  }
};

}  // namespace

TEST(LifeManager, ANewGameStartsAtBaseHealthPlusTheFirstBonusWithNoArmourShown) {
  Started s;
  EXPECT_EQ(LifeManager::Instance(), s.f.life);
  EXPECT_FLOAT_EQ(s.f.life->GetCurrentHP(), 100.0f);
  EXPECT_FLOAT_EQ(s.f.life->MaxHP(), 100.0f);
  EXPECT_EQ(s.f.armour->currentArmor, -1);
  // The lookup passes true because the models are expected to be inactive, and its result is
  // dereferenced at once.
  for (const char* name : {"Armor 0", "Armor 1", "Armor 2"}) EXPECT_FALSE(s.tw->Find(name, true)->activeSelf()) << name;
  EXPECT_FALSE(s.f.bar->activated);
}

TEST(LifeManager, AnEnemyWeaponHurtsShowsTheBarAndHealthComesBackOutdoorsAfterTheQuietPeriod) {
  Started s;
  Place(s.tw.world(), "Blade", Vector3(0.0f, 0.0f, 0.3f));
  s.tw.Step(2);
  EXPECT_FLOAT_EQ(s.f.life->hp, 70.0f);
  EXPECT_TRUE(s.f.bar->activated);
  Place(s.tw.world(), "Blade", kParked);

  // Time since the hit runs to about 3.5, 4.7, 5.2 and 8.2 s. These fall before the 4 s
  // regeneration start, between it and the 5 s bar timeout, after that timeout, and late enough to
  // regain all 30 points.
  s.tw.Advance(3.5f);
  EXPECT_FLOAT_EQ(s.f.life->hp, 70.0f) << "no regeneration within 4 s of the hit";
  s.tw.Advance(1.2f);
  EXPECT_GT(s.f.life->hp, 70.0f);
  EXPECT_TRUE(s.f.bar->activated) << "the bar stays until 5 s after the hit";
  s.tw.Advance(0.5f);
  EXPECT_FALSE(s.f.bar->activated);
  s.tw.Advance(3.0f);
  EXPECT_NEAR(s.f.life->hp, 100.0f, 0.01f);
}

TEST(LifeManager, ATrapThrowsTheHeroBackAndCannotHurtHimAgainForOneAndAHalfSeconds) {
  Started s;
  Place(s.tw.world(), "Spikes", Vector3(0.0f, 0.0f, 0.5f));
  s.tw.Step(2);
  EXPECT_FLOAT_EQ(s.f.life->hp, 90.0f);
  EXPECT_TRUE(s.f.life->invulnerable);
  EXPECT_LT(s.f.body->velocity().z, -1.0f) << "thrown away from the trap";
  EXPECT_FALSE(s.f.hero->active) << "out of control while thrown";

  // The same trap again, and a projectile, within the invulnerable time: nothing.
  Place(s.tw.world(), "Spikes", kParked);
  s.tw.Step(2);
  // The throw has carried him off, so he is put back at rest. Otherwise the projectile could miss
  // him and the unchanged health would prove nothing about invulnerability.
  s.f.body->setPosition(kSpawn);
  s.f.body->setVelocity(Vector3(0.0f));
  Place(s.tw.world(), "Slime Projectile", Vector3(0.0f, 0.0f, 0.5f));
  s.tw.Step(2);
  EXPECT_FLOAT_EQ(s.f.life->hp, 90.0f);

  // Parking the projectile first ends the old contact, so the later placement is a new hit, taken
  // once the invulnerable time has run out.
  Place(s.tw.world(), "Slime Projectile", kParked);
  s.tw.Advance(1.5f);
  EXPECT_FALSE(s.f.life->invulnerable);
  s.f.body->setPosition(kSpawn);
  s.f.body->setVelocity(Vector3(0.0f));
  Place(s.tw.world(), "Slime Projectile", Vector3(0.0f, 0.0f, 0.5f));
  s.tw.Step(2);
  EXPECT_FLOAT_EQ(s.f.life->hp, 80.0f);
  EXPECT_GT(s.f.body->velocity().z, MovementController::kProjectileKnockback * -1.5f)
      << "a projectile throws him a fifth as far";
  EXPECT_LT(s.f.body->velocity().z, 0.0f);
}

TEST(LifeManager, HitsTakeTheirDamageAndANonLethalHitStopsAtATenth) {
  struct Case {
    float damage;
    bool nonLethal;
    float left;
  };
  // A fresh world per case means each hit starts from 100. A non-lethal 95 would leave 5 and a
  // non-lethal 200 would leave -100, and both are raised to 10, a tenth of the maximum.
  for (const Case c : {Case{30, false, 70}, Case{95, false, 5}, Case{95, true, 10}, Case{200, true, 10}}) {
    SCOPED_TRACE(fmt::format("{} non-lethal {}", c.damage, c.nonLethal));
    Started s;
    auto* box = s.tw->Find("Blade")->GetComponent<EnemyDamageBox>();
    box->damage = c.damage;
    s.f.life->ReceiveHit(box, false, false, false, c.nonLethal);
    EXPECT_FLOAT_EQ(s.f.life->hp, c.left);
    EXPECT_TRUE(s.f.life->alive);
  }
}

TEST(LifeManager, InADungeonHealthNeverComesBack) {
  Started s;
  // Raising the travel event is enough to change the regeneration rule; no journey takes place.
  LevelManager::travel.Invoke(RenderingMode::Dungeons);
  s.f.life->ReceiveHit(s.tw->Find("Blade")->GetComponent<EnemyDamageBox>(), false, false, false, false);
  s.tw.Advance(30.0f);
  EXPECT_FLOAT_EQ(s.f.life->hp, 70.0f);
  LevelManager::travel.Invoke(RenderingMode::Outside);
  // The 4 s quiet period has long passed during the 30 s in the dungeon, so these 3 s are all
  // available to climb from 70 to 100.
  s.tw.Advance(3.0f);
  EXPECT_NEAR(s.f.life->hp, 100.0f, 0.01f) << "back outdoors it climbs again";
}

TEST(LifeManager, DeathHidesTheHeroAndTheBossBarAndHeRespawnsWholeAtTheSpawnPoint) {
  Started s;
  int died = 0;
  LevelManager::playerDied.Add([&] { ++died; });
  s.tw->Find("Boss Bar")->GetComponent<BossLifebar>()->ActivateAndSetBoss("Skeleton King");
  // He is moved away from the spawn point so that the distance check at the end shows a real
  // return.
  s.f.body->setPosition(Vector3(6.0f, 0.0f, 6.0f));
  s.tw.Step();

  auto* box = s.tw->Find("Blade")->GetComponent<EnemyDamageBox>();
  box->damage = 150;
  s.f.life->ReceiveHit(box, false, false, false, false);
  EXPECT_FALSE(s.f.life->alive);
  // 100 - 150 would be -50, but death stores exactly -1.
  EXPECT_FLOAT_EQ(s.f.life->hp, -1.0f);
  EXPECT_FALSE(s.tw->Find("Body", true)->activeSelf());
  EXPECT_FALSE(s.tw->Find("Boss Bar")->GetComponent<BossLifebar>()->isActive);
  EXPECT_EQ(died, 1);

  // Hits while dead are not taken: neither a weapon's nor the timed gate's, which strikes
  // directly and used to start a second death.
  Place(s.tw.world(), "Blade", Vector3(6.0f, 0.0f, 6.3f));
  s.tw.Step(2);
  s.f.life->ReceiveHit(box, false, true, true, false);
  EXPECT_FLOAT_EQ(s.f.life->hp, -1.0f);
  EXPECT_EQ(died, 1);

  // Revival comes in stages: by now he is alive, visible and at full health, while his position
  // and control are checked only after a further 0.7 s.
  s.tw.Advance(1.7f);
  EXPECT_TRUE(s.f.life->alive);
  EXPECT_FLOAT_EQ(s.f.life->hp, 100.0f);
  EXPECT_TRUE(s.tw->Find("Body", true)->activeSelf());
  s.tw.Advance(0.7f);
  EXPECT_LT(glm::distance(s.f.body->position(), kSpawn), 0.1f);
  EXPECT_TRUE(s.f.hero->active) << "control is back";
  EXPECT_EQ(died, 1);
}

TEST(ArmorManager, TheIndexedUpgradeJumpsToItsLevelButRaisesHealthOneStep) {
  Started s;
  int heard = -1;
  ArmorManager::armorUpgraded.Add([&](int level) { heard = level; });
  s.f.armour->UpgradeArmorMT(2);
  EXPECT_EQ(s.f.armour->currentArmor, 2);
  EXPECT_EQ(heard, 2);
  EXPECT_TRUE(s.tw->Find("Armor 2", true)->activeSelf());
  EXPECT_EQ(s.tw.store().GetInt("armor"), 2);
  // The two keys record different things: "armor" holds the level reached, 2, while "Current
  // Armor" is 1 after this single upgrade, matching the one health step from 100 to 120.
  EXPECT_EQ(s.tw.store().GetInt("Current Armor"), 1);
  EXPECT_FLOAT_EQ(s.f.life->MaxHP(), 120.0f);
  EXPECT_FLOAT_EQ(s.f.life->hp, 100.0f) << "an upgrade does not heal";

  heard = -1;
  s.f.armour->UpgradeArmorMT(1);
  EXPECT_EQ(s.f.armour->currentArmor, 2) << "already at the last model";
  EXPECT_EQ(heard, -1);
  EXPECT_FLOAT_EQ(s.f.life->MaxHP(), 120.0f);
}

TEST(ArmorManager, UpgradesOneByOneShowOnlyTheNewestModelAndMaximumHealthSurvivesARestart) {
  // Declared outside the inner block so the file outlives both worlds. The first world is
  // destroyed at the end of that block, before the second opens the same store.
  test::TempStoreFile file("armour");
  {
    test::TestWorldOptions o;
    o.store = file.Open();
    Started s(std::move(o));
    s.f.armour->UpgradeArmor();
    // Index 0 is the level already worn, yet the call still moves up one, to 1. The second health
    // step adds 25 to the 120 of the first.
    s.f.armour->UpgradeArmorMT(0);
    EXPECT_EQ(s.f.armour->currentArmor, 1);
    EXPECT_FALSE(s.tw->Find("Armor 0", true)->activeSelf());
    EXPECT_TRUE(s.tw->Find("Armor 1", true)->activeSelf());
    EXPECT_FLOAT_EQ(s.f.life->MaxHP(), 145.0f);
    // The hand's collider is switched on first, so that finding it off later shows
    // EnableModel(false) did it.
    s.tw->Find("Hand", true)->GetComponent<engine::Collider>()->setEnabled(true);
    s.f.armour->EnableModel(false);
    EXPECT_FALSE(s.tw->Find("Armor 1", true)->activeSelf());
    EXPECT_FALSE(s.tw->Find("Hand", true)->GetComponent<engine::Collider>()->enabled());
  }
  test::TestWorldOptions o;
  o.store = file.Open();
  Started s(std::move(o));
  EXPECT_EQ(s.f.armour->currentArmor, 1);
  EXPECT_TRUE(s.tw->Find("Armor 1", true)->activeSelf());
  EXPECT_FLOAT_EQ(s.f.life->MaxHP(), 145.0f);
  // A new session starts at the full raised maximum, unlike an upgrade during play, which leaves
  // current health alone.
  EXPECT_FLOAT_EQ(s.f.life->hp, 145.0f);
}

TEST(Lifebar, TheFillFollowsHealthLinearlyAndTheBarKeepsItsOrientation) {
  Started s;
  Lifebar& bar = *s.f.bar;
  // The fill position is -6.47 + 4.33 * hp / max, so 50 of 100 gives -4.305. It is not clamped:
  // -20 gives -7.336, beyond the empty end.
  for (const auto& [hp, x] : {std::pair{100.0f, -2.14f}, {0.0f, -6.47f}, {50.0f, -4.305f}, {-20.0f, -7.336f}}) {
    bar.SetHP(hp, 100.0f);
    EXPECT_NEAR(bar.value, x, 1e-3f) << hp;
  }
  bar.SetHP(50.0f, 100.0f);
  // SetHP changed only the bar, so the hero still has 100 and this hit leaves 70. The bar must
  // drop the 50 and settle at 0.7 of its travel.
  s.f.life->ReceiveHit(s.tw->Find("Blade")->GetComponent<EnemyDamageBox>(), false, false, false, false);
  s.f.hero->transform().setEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
  s.tw.Advance(0.5f);
  EXPECT_NEAR(bar.transform().localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(bar.transform().eulerAngles().y, 0.0f, 1e-3f) << "the bar does not turn with the hero";
  EXPECT_NEAR(s.tw->Find("Fill", true)->transform().localPosition().x, -6.47f + 0.7f * 4.33f, 0.05f);

  // Settled, it still answers a turn of the hero and a new health.
  ASSERT_TRUE(bar.activated);
  s.f.hero->transform().setEulerAngles(Vector3(0.0f, 200.0f, 0.0f));
  bar.SetHP(20.0f, 100.0f);
  // A twentieth of a second is enough to check the orientation; the fill glides and gets another
  // half second to reach its value.
  s.tw.Advance(0.05f);
  EXPECT_NEAR(bar.transform().eulerAngles().y, 0.0f, 1e-3f);
  s.tw.Advance(0.5f);
  EXPECT_NEAR(s.tw->Find("Fill", true)->transform().localPosition().x, bar.value, 0.01f);
}
