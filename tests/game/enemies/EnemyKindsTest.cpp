// Each kind's own attack: the slime's hop or spit, the skeleton's swing in reach, the skeleton
// king's bar and longer leash, the mushroom's spinning launch and rest; the projectile pool;
// the boss bar.
#include <gtest/gtest.h>

#include "EnemyFixtures.h"
#include "enemies/BossLifebar.h"
#include "enemies/MushroomEnemy.h"
#include "enemies/Projectile.h"
#include "enemies/SkeletonMiniBossEnemy.h"
#include "enemies/SlimeEnemy.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace enemy_test;

namespace {

EnemyOptions Kind(const std::string& prefab, const std::string& kind, const std::string& fields = "",
                  Vector3 at = Vector3(0.0f, 0.0f, 12.0f)) {
  EnemyOptions o;
  o.prefab = prefab;
  o.kind = kind;
  o.fields = fields;
  o.position = at;
  return o;
}

// The enemy takes the hero as its target from `distance` units away, out of its sight.
void ChaseFrom(Arena& a, float distance) {
  // The hero stands on the -z side of the enemy, at a distance measured from its body's present
  // position. Target and chase are then set directly, so the test does not depend on the enemy
  // noticing him.
  a.MoveHero(a.Position() + Vector3(0.0f, 0.0f, -distance));
  a.enemy->SetTarget(&a.hero.hero->transform());
  a.enemy->Chase(true, false);
}

BossLifebar& BossBar(Arena& a) { return *a.tw->FindFirst<BossLifebar>(); }

}  // namespace

TEST(SlimeEnemy, OnTheGroundItChargesThenHopsOrSpitsAndInTheAirItNeverCharges) {
  struct Case {
    bool shootNext;
    bool ground;
    bool hops;
    int shots;
  };
  // The rows are a hop, a single spit, and a slime in the air that may do neither.
  for (const Case c : {Case{false, true, true, 0}, Case{true, true, false, 1}, Case{false, false, false, 0}}) {
    SCOPED_TRACE(fmt::format("shoot first {}, ground {}", c.shootNext, c.ground));
    // The ground is switched off before the first frame, so the slime never touches it. Gravity is
    // turned off as well, further down, so it hangs in place instead of falling.
    Arena a(Kind("prefabs/Slime", "SlimeEnemy", fmt::format("\"shootNext\": {}", c.shootNext)), "",
            [&](test::TestWorld& tw) {
              if (!c.ground) tw->Find("Ground")->SetActive(false);
            });
    auto& slime = *static_cast<SlimeEnemy*>(a.enemy);
    a.enemy->rb->useGravity = c.ground;
    a.tw.Advance(0.5f);
    ChaseFrom(a, 8.0f);
    float maxRise = 0.0f;
    // 70 frames are about 1.2 s, long enough for one charge to end in its attack but not for a
    // second shot.
    for (int i = 0; i < 70; ++i) {
      a.tw.Step();
      maxRise = std::max(maxRise, a.Body().velocity().y);
      if (!c.ground) {
        EXPECT_EQ(slime.jumpCharge, 0.0f);
      }
    }
    EXPECT_EQ(maxRise > 1.0f, c.hops);
    int flying = 0;
    for (const Ref<Projectile>& p : slime.projectiles) flying += p->inUse;
    EXPECT_EQ(flying, c.shots);
  }
}

TEST(Projectile, ThePoolReusesItsMissilesAllocatesNothingAndDropsShotsPastItsSize) {
  // A charge limit of 1000 keeps the slime from attacking by itself, so each missile in flight
  // comes from a Shoot call in the test.
  Arena a(Kind("prefabs/Slime", "SlimeEnemy", "\"jumpChargeLimit\": 1000"));
  auto& slime = *static_cast<SlimeEnemy*>(a.enemy);
  ASSERT_EQ(slime.projectiles.size(), 3u);
  const size_t objects = a.tw->objectCount();
  for (int i = 0; i < 5; ++i) slime.Shoot();
  int flying = 0;
  for (const Ref<Projectile>& p : slime.projectiles) flying += p->inUse;
  EXPECT_EQ(flying, 3) << "the fourth and fifth shots find no free missile";
  a.tw.Advance(1.6f);
  for (const Ref<Projectile>& p : slime.projectiles) {
    EXPECT_FALSE(p->inUse) << "parked after 1.5 s";
    EXPECT_FALSE(p->sceneObject().activeSelf());
    // A parked missile must be back under the pool's own parent as well as inactive.
    EXPECT_EQ(p->transform().parent(), slime.projectilesParent.get());
  }
  // A shot every 0.5 s with a flight of 1.5 s keeps about three missiles busy, so the pool of
  // three is worked at its limit for 10 s. The object count must not change.
  for (int round = 0; round < 20; ++round) {
    slime.Shoot();
    a.tw.Advance(0.5f);
  }
  EXPECT_EQ(a.tw->objectCount(), objects) << "shots never create objects";
}

TEST(Projectile, AMissileThatMeetsTheHeroHurtsHimParksAndItsTimerIsCancelled) {
  Arena a(Kind("prefabs/Slime", "SlimeEnemy", "\"jumpChargeLimit\": 1000", Vector3(0.0f, 0.0f, 4.0f)));
  a.tw.Advance(0.5f);
  // The hero is on the -z side, so the slime is turned to face him before it shoots.
  a.enemy->transform().setForward(Vector3(0.0f, 0.0f, -1.0f));
  auto& slime = *static_cast<SlimeEnemy*>(a.enemy);
  slime.Shoot();
  Projectile& p = *slime.projectiles[0];
  a.tw.Advance(0.6f);
  EXPECT_FALSE(p.inUse) << "it burst on the hero";
  // The hero starts with 100, so the missile took 8.
  EXPECT_FLOAT_EQ(a.hero.life->hp, 92.0f);
  // A timer still running could end a later flight of the same pooled missile too early.
  EXPECT_FALSE(p.IsInvoking("Hit"));
}

TEST(SkeletonEnemy, SwingsWhenTheHeroIsInReachNoOftenerThanEveryTwoSeconds) {
  Arena a(Kind("prefabs/Skeleton", "SkeletonEnemy", "", Vector3(0.0f, 0.0f, 3.0f)));
  auto& skeleton = *static_cast<SkeletonEnemy*>(a.enemy);
  std::vector<float> swings;
  float lastTick = skeleton.attackTick;
  for (int i = 0; i < 60 * 5; ++i) {
    // The hero is put back on his spawn point every frame, so the knockback of a swing cannot
    // carry him out of reach.
    a.hero.body->setPosition(health_test::kSpawn);
    a.hero.body->setVelocity(Vector3(0.0f));
    a.tw.Step();
    // A changed attackTick marks a swing. Its value is not read, only the time at which it
    // changed.
    if (skeleton.attackTick != lastTick) swings.push_back(engine::Time::time);
    lastTick = skeleton.attackTick;
  }
  ASSERT_GE(swings.size(), 2u);
  for (size_t i = 1; i < swings.size(); ++i) EXPECT_GE(swings[i] - swings[i - 1], 2.0f - 1e-3f);
  const float lost = 100.0f - a.hero.life->hp;
  EXPECT_GT(lost, 0.0f) << "the swing's weapon box reached him";
  // The remainder after dividing by 15 is 0 for 15, 30 or 45, so a partial or doubled hit of
  // another size would show.
  EXPECT_NEAR(std::fmod(lost, 15.0f), 0.0f, 0.5f) << "whole swings of 15";
}

TEST(SkeletonEnemy, ItsWalkKeepsTheVerticalSpeedUnlessTheScaledSpeedClimbsPastOne) {
  struct Case {
    float speed, vy, expectedVy;
  };
  // The vertical speed is scaled by the walking speed: 2 * 0.3 = 0.6 is kept, 2 * 0.6 = 1.2 is
  // above 1 and becomes 0, and 2 * -1 = -2 is kept because only climbing is limited.
  for (const Case c : {Case{2, 0.3f, 0.6f}, Case{2, 0.6f, 0.0f}, Case{2, -1.0f, -2.0f}}) {
    SCOPED_TRACE(fmt::format("speed {} vy {}", c.speed, c.vy));
    Arena a(Kind("prefabs/Skeleton", "SkeletonEnemy", fmt::format("\"speed\": {}", c.speed)));
    ChaseFrom(a, 8.0f);
    a.Body().setVelocity(Vector3(0.0f, c.vy, 0.0f));
    // Called directly with no physics step in between, so gravity cannot alter the speed being
    // checked.
    a.enemy->LookAtPlayerAndMove();
    EXPECT_NEAR(a.Body().velocity().y, c.expectedVy, 1e-5f);
    EXPECT_NEAR(glm::length(Vector3(a.Body().velocity().x, 0, a.Body().velocity().z)), c.speed, 1e-3f);
  }
}

TEST(SkeletonMiniBossEnemy, ShowsTheBossBarFollowsFifteenUnitsAndTakesTheBarAlongWhenItDies) {
  // At speed 0 the enemy stays put, so the hero's distance is exactly what the test sets: 14 units
  // inside the leash of 15, then 16 outside it.
  Arena a(Kind("prefabs/SkeletonKing", "SkeletonMiniBossEnemy", "\"speed\": 0, \"hp\": 20"));
  BossLifebar& bar = BossBar(a);
  ChaseFrom(a, 14.0f);
  a.tw.Step(3);
  EXPECT_TRUE(a.enemy->chase) << "14 units is inside its leash";
  EXPECT_TRUE(bar.isActive);
  EXPECT_EQ(bar.bossName->text, "BOSS MONSTER");
  a.enemy->hp = 10.0f;
  a.tw.Advance(0.5f);
  // 10 of 20 hp is half a bar. The wait before it lets the fill catch up, since it follows with a
  // lag.
  EXPECT_NEAR(bar.hpFill->fillAmount(), 0.5f, 0.02f);

  a.MoveHero(a.Position() + Vector3(0.0f, 0.0f, -16.0f));
  a.tw.Step(3);
  EXPECT_FALSE(a.enemy->chase);
  EXPECT_TRUE(bar.isActive) << "the bar stays up after the leash";

  a.enemy->hp = 0.0f;
  a.enemy->Die();
  EXPECT_FALSE(bar.isActive);
}

TEST(MushroomEnemy, ChargesLaunchesSpinningPastTheCapRestsAndTakesEveryContact) {
  Arena a(Kind("prefabs/Mushroom", "MushroomEnemy", "\"hp\": 100"));
  auto& m = *static_cast<MushroomEnemy*>(a.enemy);
  a.tw.Advance(0.5f);
  ChaseFrom(a, 8.0f);
  // The launch comes about one second into the chase: not yet at 0.9 s, but under way at 1.1 s.
  a.tw.Advance(0.9f);
  EXPECT_FALSE(m.spinning);
  EXPECT_FALSE(m.hitCol->enabled()) << "it only hurts while spinning";
  a.tw.Advance(0.2f);
  ASSERT_TRUE(m.spinning);
  a.tw.Step(2);
  EXPECT_GT(glm::length(a.Body().velocity()), 3.0f) << "thrown at the hero";
  EXPECT_NEAR(a.Body().angularVelocity().y, m.rotationSpeed, 0.5f) << "faster than the default cap of 7";
  EXPECT_TRUE(m.hitCol->enabled());
  // The spin ends tiredCount - 1 seconds after the launch, and the rest then lasts up to
  // tiredCount more. Both waits follow the component's own value.
  a.tw.Advance(m.tiredCount - 1.0f + 0.1f);
  EXPECT_TRUE(m.tired);
  a.tw.Step(2);
  EXPECT_EQ(m.sceneObject().layer(), MushroomEnemy::kTiredLayer);
  a.tw.Advance(m.tiredCount);
  EXPECT_FALSE(m.tired) << "rested";
  EXPECT_EQ(m.sceneObject().layer(), 9);

  // Hits: every contact counts, none starts a chase.
  a.MoveHero(Vector3(0.0f, 0.0f, -40.0f));
  a.tw.Step(2);
  // Chase and target are cleared with the hero far away, so a target found at the end could only
  // have come from the hits.
  a.enemy->Chase(false, false);
  a.enemy->SetTarget(nullptr);
  const float before = m.hp;
  // Moves the hand itself instead of calling Strike, with two frames on the enemy and two away. A
  // round is 4 frames, about 0.07 s, so the second contact falls within 0.1 s of the first.
  for (int i = 0; i < 2; ++i) {
    a.Move("Strike", a.Position() + Vector3(0.0f, 0.6f, -0.3f));
    a.tw.Step(2);
    a.Move("Strike", kHandParked);
    a.tw.Step(2);
  }
  EXPECT_FLOAT_EQ(m.hp, before - 6.0f) << "two contacts within 0.1 s both count";
  EXPECT_FALSE(m.target);
}

TEST(BossLifebar, ShowsTheNameInCapitalsFollowsWithALagShakesOnceAndHides) {
  Arena a(Kind("prefabs/Slime", "SlimeEnemy", "\"jumpChargeLimit\": 1000"));
  BossLifebar& bar = BossBar(a);
  Transform& pivot = *bar.pivot;
  EXPECT_EQ(pivot.localScale().x, 0.0f);
  bar.ActivateAndSetBoss("Skeleton King");
  EXPECT_EQ(bar.bossName->text, "SKELETON KING");
  a.tw.Advance(0.5f);
  EXPECT_NEAR(pivot.localScale().x, 1.0f, 1e-3f);

  bar.SetHP(40.0f, 100.0f);
  a.tw.Step(2);
  // The new value is 0.4, but two frames later the fill must still be above 0.7; half a second on
  // it has arrived.
  EXPECT_GT(bar.hpFill->fillAmount(), 0.7f) << "the fill lags";
  a.tw.Advance(0.5f);
  EXPECT_NEAR(bar.hpFill->fillAmount(), 0.4f, 0.01f);

  ASSERT_EQ(bar.vibrateCurve.keys.size(), 3u);
  // The opening animation must be over by now, or the check after Vibrate would pass because of
  // the wrong tween.
  EXPECT_FALSE(a.tw->tweens().IsTweening(pivot.sceneObject().instanceId()));
  bar.Vibrate();
  EXPECT_TRUE(a.tw->tweens().IsTweening(pivot.sceneObject().instanceId()));
  a.tw.Advance(0.1f);
  const float mid = pivot.localScale().x;
  EXPECT_GT(mid, 1.0f);
  bar.Vibrate();  // a hit during the shake does not restart it
  a.tw.Advance(0.25f);
  EXPECT_NEAR(pivot.localScale().x, 1.0f, 0.02f);

  bar.SetHP(-10.0f, 100.0f);
  // The target fill is not clamped: -10 of 100 is kept as -0.1.
  EXPECT_FLOAT_EQ(bar.newFill, -0.1f);
  bar.Desactivate();
  a.tw.Advance(0.5f);
  EXPECT_FALSE(bar.isActive);
  EXPECT_NEAR(pivot.localScale().x, 0.0f, 1e-3f);
}
