// An enemy's life: sight, chase, the leash and the walk home; hits from the sword and tools with
// the damage bonus, knockback and cooldown; death with experience and the killed notification;
// despawned starts and spawning.
#include <gtest/gtest.h>

#include "core/SaveManager.h"
#include "EnemyFixtures.h"
#include "player/AttributeManager.h"
#include "engine/render/Renderer.h"
#include "player/Lifebar.h"

using namespace enemy_test;

namespace {

// A slime that never finishes charging, so it stays where tests put it, out of the hero's sight.
// (Slimes take hits the common way; skeletons load bonuses of their own.)
EnemyOptions Still(const std::string& fields = "") {
  EnemyOptions o;
  o.prefab = "prefabs/Slime";
  o.kind = "SlimeEnemy";
  o.position = Vector3(0.0f, 0.0f, 12.0f);
  // Extra fields are joined with a comma only when there are some, since a trailing comma would
  // break the JSON.
  o.fields = "\"jumpChargeLimit\": 1000" + (fields.empty() ? "" : ", " + fields);
  return o;
}

}  // namespace

TEST(Enemy, SeesTheHeroChasesHimAndWalksHomeWhenHeRunsPastTheLeash) {
  EnemyOptions o;
  o.position = Vector3(0.0f, 0.0f, 9.0f);
  Arena a(o);
  EXPECT_FALSE(a.enemy->chase);
  // Straight behind it, and far enough that it has not reached him to swing when he runs off.
  a.MoveHero(Vector3(0.0f, 0.0f, 3.0f));
  a.tw.Step(2);
  ASSERT_TRUE(a.enemy->chase) << "the hero walked into its sight";
  EXPECT_EQ(a.enemy->target.get(), &a.hero.hero->transform());
  EXPECT_FALSE(a.enemy->sightCol->enabled()) << "the sight is off while chasing";
  EXPECT_TRUE(a.enemy->lifebar->activated);
  a.tw.Advance(0.6f);
  EXPECT_GT(a.enemy->exclamationMark->transform().localScale().x, 0.5f) << "the mark pops up";
  a.tw.Advance(0.6f);
  EXPECT_LT(a.Position().z, 8.0f) << "it walks at the hero";

  a.MoveHero(Vector3(0.0f, 0.0f, -12.0f));
  a.tw.Step(2);
  EXPECT_FALSE(a.enemy->chase);
  EXPECT_FALSE(a.enemy->target);
  EXPECT_TRUE(a.enemy->rb->isKinematic);
  EXPECT_FLOAT_EQ(a.enemy->anim->GetFloat("Speed"), Enemy::kWalkHomeAnimSpeed);
  a.tw.Advance(3.0f);
  EXPECT_LT(glm::distance(a.enemy->transform().position(), Vector3(0.0f, 0.0f, 9.0f)), 0.01f) << "home, at height 0";
  EXPECT_TRUE(a.enemy->sightCol->enabled());
  EXPECT_FALSE(a.enemy->rb->isKinematic);
}

TEST(Enemy, ItsHealthBarCastsNoShadowWhileItsBodyDoes) {
  Arena a(Still());
  auto bar = a.enemy->lifebar->sceneObject().GetComponentsInChildren<engine::Renderer>(true);
  ASSERT_FALSE(bar.empty());
  for (engine::Renderer* r : bar) EXPECT_FALSE(r->castShadows) << r->sceneObject().name();
  bool bodyCasts = false;
  for (engine::Renderer* r : a.enemy->sceneObject().GetComponentsInChildren<engine::Renderer>(true))
    bodyCasts = bodyCasts || r->castShadows;
  EXPECT_TRUE(bodyCasts);
}

TEST(Enemy, TheLeashHoldsUpToElevenUnitsAndOnlyWhenChecked) {
  struct Case {
    float distance;
    bool checkDistance;
    bool stillChasing;
  };
  // The limit itself still counts as inside: 11.0 holds and 11.2 breaks the chase. With the check
  // off, even 40 units do not end it.
  for (const Case c : {Case{10.9f, true, true}, Case{11.0f, true, true}, Case{11.2f, true, false},
                       Case{40.0f, false, true}}) {
    SCOPED_TRACE(fmt::format("{} units, leash {}", c.distance, c.checkDistance));
    Arena a(Still(fmt::format("\"checkDistance\": {}", c.checkDistance)));
    a.MoveHero(a.Position() + Vector3(0.0f, 0.0f, -c.distance));
    // Target and chase are set by hand because at these distances the hero is out of sight. The
    // charging slime stays put, so the distance holds while the leash is checked.
    a.enemy->SetTarget(&a.hero.hero->transform());
    a.enemy->Chase(true, false);
    a.tw.Step(3);
    EXPECT_EQ(a.enemy->chase, c.stillChasing);
  }
}

TEST(Enemy, SwordHitsTakeTheBonusKnockItBackCountOnceInTheCooldownAndKillAQuarterSecondLater) {
  Arena a(Still("\"hp\": 10, \"damageReceivedAttribute\": 1"));
  int killed = 0;
  a.enemy->enemyKilled.Add([&](Enemy* e) {
    EXPECT_EQ(e, a.enemy);
    ++killed;
  });
  const Vector3 before = a.Position();
  a.Strike();
  // The hit costs the sword's 3 plus the bonus of 1, so 10 becomes 6.
  EXPECT_FLOAT_EQ(a.enemy->hp, 6.0f);
  EXPECT_TRUE(a.enemy->chase || a.enemy->target) << "a sword hit starts the chase";
  EXPECT_GT(a.Position().z, before.z) << "knocked away from the sword";

  // A second contact inside the 0.1 s cooldown does not count.
  a.Move("Strike", a.Position() + Vector3(0.0f, 0.8f, -0.3f));
  a.tw.Step(1);
  // Parking the hand ends the contact, so the next move makes a fresh one. It begins five steps,
  // about 0.083 s, after the hit that counted, still inside the cooldown.
  a.Move("Strike", kHandParked);
  a.tw.Step(1);
  a.Move("Strike", a.Position() + Vector3(0.0f, 0.8f, -0.3f));
  a.tw.Step(1);
  a.Move("Strike", kHandParked);
  EXPECT_FLOAT_EQ(a.enemy->hp, 6.0f);

  // Waiting 0.2 s lets the cooldown run out, so each of the next two strikes counts: 6 - 4 - 4 =
  // -2. Health is not held at zero.
  a.tw.Advance(0.2f);
  a.Strike();
  a.tw.Advance(0.2f);
  a.Strike();
  EXPECT_FLOAT_EQ(a.enemy->hp, -2.0f);
  EXPECT_TRUE(a.enemy->alive) << "dies 0.25 s after the killing hit";
  a.tw.Advance(0.3f);
  EXPECT_FALSE(a.enemy->alive);
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(a.enemy->model->activeSelf());
  EXPECT_FALSE(a.enemy->col->enabled());
  EXPECT_TRUE(a.enemy->rb->isKinematic);
  // The two are added because the bar may have moved any part of the 10 points from gained to
  // current by now.
  EXPECT_EQ(ExperienceBar::instance->experienceGained + ExperienceBar::instance->currentExperience, 10);
  // One more second shows that the death is not reported again, although two strikes landed in
  // quick succession.
  a.tw.Advance(1.0f);
  EXPECT_EQ(killed, 1);
}

// Struck again in the quarter second between the fatal blow and its death, an enemy still dies
// once; taken out of play in that time, it does not die at all. It used to die once per blow:
// in the Frozen Keep's trial the sword and the spinning sword killed Keep Skeleton 1 twice.
TEST(Enemy, BlowsAfterTheFatalOneOrADespawnBringNoSecondDeath) {
  {
    Arena a(Still("\"hp\": 3"));  // one blow of the sword's 3
    int killed = 0;
    a.enemy->enemyKilled.Add([&](Enemy*) { ++killed; });
    a.Strike();
    EXPECT_FLOAT_EQ(a.enemy->hp, 0.0f);
    a.tw.Advance(0.12f);  // past the hit cooldown, inside the death's delay
    a.Strike();
    EXPECT_FLOAT_EQ(a.enemy->hp, -3.0f) << "the late blow still lands";
    a.tw.Advance(1.0f);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(ExperienceBar::instance->experienceGained + ExperienceBar::instance->currentExperience, 10);
    a.enemy->Spawn();
    a.tw.Advance(0.5f);
    EXPECT_TRUE(a.enemy->alive) << "brought back, it stays";
  }
  {
    Arena a(Still("\"hp\": 3"));
    int killed = 0;
    a.enemy->enemyKilled.Add([&](Enemy*) { ++killed; });
    a.Strike();
    a.enemy->Despawn();
    a.tw.Advance(0.5f);
    EXPECT_EQ(killed, 0) << "despawned: no death, no experience";
    a.enemy->Spawn();
    a.tw.Advance(0.5f);
    EXPECT_TRUE(a.enemy->alive);
  }
}

TEST(Enemy, AToolHitCostsHalfAPointPlusTheBonusWithTheSwordsLastKnockbackAndStartsNoChase) {
  Arena a(Still("\"hp\": 10, \"damageReceivedAttribute\": 1"));
  a.Weapon().damage = 2;  // the axe's level
  a.Strike("PlayerTool");
  // The hand's damage of 2 plays no part: the cost is 0.5 plus the bonus of 1, so 10 becomes 8.5.
  EXPECT_FLOAT_EQ(a.enemy->hp, 8.5f);
  EXPECT_FALSE(a.enemy->target);
  EXPECT_FALSE(a.enemy->chase);
  EXPECT_GT(a.Body().velocity().z, 0.0f) << "pushed with the knockback the hand carries";
  a.tw.Advance(0.2f);
  // The damage goes back to the sword's 3, which the sword hit below does use: 8.5 - (3 + 1) =
  // 4.5.
  a.Weapon().damage = 3;
  a.Strike();
  EXPECT_FLOAT_EQ(a.enemy->hp, 4.5f);
}

TEST(Enemy, ADespawnedEnemyWaitsHiddenWithTheStoredBonusAndSpawnsAtGroundLevel) {
  // The scene's bonus of 5 differs from the stored 2 so that the test can tell which one is in
  // force. The store is filled before the first frame, ahead of the enemy's start.
  EnemyOptions o = Still("\"hp\": 10, \"aliveOnStart\": false, \"damageReceivedAttribute\": 5");
  o.position = Vector3(3.0f, 2.0f, 12.0f);
  Arena a(o, "", [](test::TestWorld& tw) { tw.store().SetFloat("Damage To Enemies", 2.0f); });
  EXPECT_FALSE(a.enemy->alive);
  EXPECT_FALSE(a.enemy->model->activeSelf());
  EXPECT_FALSE(a.enemy->col->enabled());
  EXPECT_FALSE(a.enemy->sightCol->enabled());
  EXPECT_FLOAT_EQ(a.enemy->damageReceivedAttribute, 2.0f) << "the stored bonus replaces the scene's";

  int killed = 0;
  a.enemy->enemyKilled.Add([&](Enemy*) { ++killed; });
  a.enemy->Spawn();
  EXPECT_TRUE(a.enemy->alive);
  EXPECT_TRUE(a.enemy->model->activeSelf());
  EXPECT_LT(glm::distance(a.enemy->transform().position(), Vector3(3.0f, 0.0f, 12.0f)), 1e-4f);
  a.tw.Advance(0.2f);
  a.Strike();
  // With the stored bonus the hit costs 3 + 2 = 5. The scene's bonus would have made it 8 and left
  // 2.
  EXPECT_FLOAT_EQ(a.enemy->hp, 5.0f);
  a.enemy->Spawn();
  EXPECT_FLOAT_EQ(a.enemy->hp, 5.0f) << "spawning a living enemy does nothing";
  a.enemy->Despawn();
  // The wait is longer than the 0.25 s between a killing hit and death, so a late killed
  // notification would show up.
  a.tw.Advance(1.0f);
  EXPECT_FALSE(a.enemy->alive);
  EXPECT_EQ(killed, 0) << "a despawn is no death";
}

TEST(Enemy, DamageToEnemiesUpgradesReachTheEnemyAndAreStored) {
  Arena a(Still());
  a.tw.Step(2);
  // The upgrade takes one call to reach both places: the living enemy's own bonus, and the store
  // that later enemies start from.
  LevelManager::instance->attributeManager->UpgradeDamageToEnemies(1.5f);
  EXPECT_FLOAT_EQ(a.enemy->damageReceivedAttribute, 1.5f);
  EXPECT_FLOAT_EQ(a.tw.store().GetFloat("Damage To Enemies"), 1.5f);
}

TEST(Enemy, AnimationsHoldItStillLetItChaseAgainAndSwitchItsWeapon) {
  Arena a(Still());
  // The body has to be dynamic to take a velocity, otherwise the stop below would have nothing to
  // cancel.
  a.Body().isKinematic = false;
  a.Body().setVelocity(Vector3(1.0f, 0.0f, 1.0f));
  a.enemy->AttackingStop(1);
  EXPECT_FALSE(a.enemy->chase);
  EXPECT_EQ(a.Body().velocity(), Vector3(0.0f));
  a.enemy->AttackingStop(0);
  EXPECT_TRUE(a.enemy->chase) << "resumes even though it was not chasing";
  // The argument works as a switch, 1 turning the weapon's collider on and 0 turning it off.
  a.enemy->DamageBox(1);
  EXPECT_TRUE(a.enemy->hitCol->enabled());
  a.enemy->DamageBox(0);
  EXPECT_FALSE(a.enemy->hitCol->enabled());
}

TEST(Enemy, SpawnsOnTheFloorItIsAuthoredOnEvenFortyBelowInAnInterior) {
  EnemyOptions o;
  o.position = Vector3(3.0f, -40.0f, 9.0f);
  o.fields = "\"aliveOnStart\": false";
  Arena a(o);
  a.enemy->Spawn();
  EXPECT_LT(glm::distance(a.enemy->transform().position(), Vector3(3.0f, -40.0f, 9.0f)), 1e-3f);
}
