// Traps from the shipped prefabs, set beside the fighting hero: the spikes' stroke and their
// hits, the rotating bar's rise and spin, the thrower's rate and its wait for a free
// projectile; a trap switched off hurts nobody.
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include "enemies/Pendorch.h"
#include "enemies/Projectile.h"
#include "enemies/ProjectileThrower.h"
#include "enemies/Spikes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/player/HealthFixtures.h"

namespace {

// One trap prefab at `at`, with its component's fields set (JSON, may be empty).
std::string TrapAt(const std::string& prefab, const std::string& kind, const std::string& fields, Vector3 at) {
  return fmt::format(R"({{"id": "trap", "prefab": "prefabs/{}", "position": [{}, {}, {}],
    "overrides": [{{"component": "{}", "fields": {{{}}}}}]}})",
                     prefab, at.x, at.y, at.z, kind, fields);
}

struct TrapRoom {
  test::TestWorld tw;
  health_test::Fighter hero;

  explicit TrapRoom(const std::string& trap, const std::string& more = "")
      : hero((tw.LoadScene(health_test::Scene(trap + (more.empty() ? "" : "," + more))), tw.world())) {
    tw.Step();
  }
  template <class T>
  T& Get() {
    return *tw->FindFirst<T>();
  }
  void MoveHero(const Vector3& at) {
    hero.body->setPosition(at);
    hero.body->setVelocity(Vector3(0.0f));
  }
  float Hp() const { return hero.life->hp; }
};

float LocalY(TrapRoom& r, const std::string& name) { return r.tw->Find(name, true)->transform().localPosition().y; }

}  // namespace

TEST(Spikes, FirstStrokeComesAfterTheStartDelayThenTheBlockStrokesUpAndDown) {
  TrapRoom r(TrapAt("Spikes", "Spikes", "\"active\": true, \"startDelay\": 1", Vector3(0.0f, 0.0f, 20.0f)));
  const float sunk = Spikes::kSunkHeight;
  r.tw.Advance(0.9f);
  EXPECT_FLOAT_EQ(LocalY(r, "Spike Block"), sunk) << "still waiting out the delay";
  float highest = sunk, lowestAfterTop = 0.0f;
  for (int i = 0; i < 60; ++i) {  // one second: up in 0.3 s, down in 0.3 s, up again
    r.tw.Step();
    const float y = LocalY(r, "Spike Block");
    highest = std::max(highest, y);
    if (highest > -0.01f) lowestAfterTop = std::min(lowestAfterTop, y);
  }
  EXPECT_NEAR(highest, 0.0f, 0.02f);
  EXPECT_NEAR(lowestAfterTop, sunk, 0.05f);
  EXPECT_TRUE(r.tw->Find("Spike Block", true)->GetComponent<engine::Collider>()->enabled());
}

TEST(Spikes, HitTheHeroWithKnockbackAndRespiteAndHurtNobodyOnceSwitchedOff) {
  TrapRoom r(TrapAt("Spikes", "Spikes", "\"active\": true, \"startDelay\": 0", Vector3(0.0f, 0.0f, 20.0f)));
  r.MoveHero(Vector3(0.0f, 0.0f, 20.0f));
  const float full = r.Hp();
  r.tw.Advance(0.4f);
  EXPECT_LT(r.Hp(), full);
  EXPECT_TRUE(r.hero.life->invulnerable);
  const float afterHit = r.Hp();
  r.tw.Advance(1.0f);
  EXPECT_FLOAT_EQ(r.Hp(), afterHit) << "no second hit within the respite";

  r.Get<Spikes>().DesactivateTrap();
  EXPECT_FALSE(r.tw->Find("Spike Block", true)->GetComponent<engine::Collider>()->enabled());
  r.MoveHero(Vector3(0.0f, 0.0f, 0.0f));
  r.tw.Advance(1.0f);
  r.MoveHero(Vector3(0.0f, 0.0f, 20.0f));
  const float before = r.Hp();
  r.tw.Advance(2.0f);
  EXPECT_GE(r.Hp(), before);
  EXPECT_LT(LocalY(r, "Spike Block"), -1.1f) << "sunk into the floor";
}

TEST(Pendorch, RisesOnTheSwitchThenSpinsAtItsSpeedOnceActive) {
  TrapRoom r(TrapAt("Pendorch", "Pendorch", "\"active\": false, \"startDelay\": 0.5, \"speed\": 3",
                    Vector3(0.0f, 0.0f, 20.0f)));
  auto& bar = r.Get<Pendorch>();
  EXPECT_FLOAT_EQ(LocalY(r, "Base"), Pendorch::kSunkHeight);
  EXPECT_FLOAT_EQ(bar.rotatorObj->transform().localScale().x, 0.0f);

  bar.ActivateTrap();
  r.tw.Advance(0.3f);
  EXPECT_FALSE(bar.active);
  EXPECT_FALSE(bar.col->enabled());
  r.tw.Advance(0.9f);
  EXPECT_TRUE(bar.active);
  EXPECT_NEAR(LocalY(r, "Base"), 0.0f, 1e-3f);
  EXPECT_NEAR(bar.rotatorObj->transform().localScale().x, 1.0f, 1e-3f);
  EXPECT_TRUE(bar.col->enabled());

  // A full turn about the vertical axis at 3 rad/s takes about 2.1 s: measure half a second.
  const Vector3 before = bar.rotatorObj->transform().forward();
  r.tw.Advance(0.5f);
  const Vector3 after = bar.rotatorObj->transform().forward();
  const float turned = std::acos(std::clamp(glm::dot(before, after), -1.0f, 1.0f));
  EXPECT_NEAR(turned, 1.5f, 0.1f);
  EXPECT_NEAR(bar.rotatorRb->angularVelocity().y, -3.0f, 1e-3f);
  EXPECT_NEAR(bar.rotatorRb->position().y, 0.8f + 20.0f * 0.0f, 0.01f) << "the bar stays put while it spins";
}

TEST(Pendorch, ActiveFromTheStartSpinsHiddenAndQuickSwitchesFollowTheLastRequest) {
  {
    TrapRoom r(TrapAt("Pendorch", "Pendorch", "\"active\": true, \"startDelay\": 0", Vector3(0.0f, 0.0f, 20.0f)));
    auto& bar = r.Get<Pendorch>();
    bar.ActivateTrap();
    r.tw.Advance(1.5f);
    EXPECT_FLOAT_EQ(bar.rotatorObj->transform().localScale().x, 0.0f) << "already active: not raised";
    EXPECT_FLOAT_EQ(LocalY(r, "Base"), Pendorch::kSunkHeight);
    EXPECT_NEAR(bar.rotatorRb->angularVelocity().y, -bar.speed, 1e-3f);
  }
  {
    TrapRoom r(TrapAt("Pendorch", "Pendorch", "\"active\": false, \"startDelay\": 0.5", Vector3(0.0f, 0.0f, 20.0f)));
    auto& bar = r.Get<Pendorch>();
    bar.ActivateTrap();
    r.tw.Step();
    bar.DesactivateTrap();  // compared with the old `active` (off): the on-animation is cut short
    r.tw.Advance(2.0f);
    EXPECT_FALSE(bar.active);
    EXPECT_FALSE(bar.col->enabled());
    EXPECT_NEAR(bar.rotatorRb->angularVelocity().y, 0.0f, 1e-3f);
  }
}

TEST(ProjectileThrower, FiresAtItsRateAndWaitsForAFreeProjectile) {
  // A lane 6 units long ending in a limit; the first projectile only, at speed 10 it is back in
  // about 0.55 s, so a faster rate waits for it: one shot per round trip.
  const std::string limit = R"({"id": "limit", "name": "Limit", "tag": "ProjectileLimit", "layer": 12, "position": [0, 0.8, 27],
    "components": [{"type": "RigidBody", "isKinematic": true, "useGravity": false},
                   {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 1]}]})";
  struct Case {
    float fireRate;
    bool withLimit;
    int expectedShots;  // in 3.5 s
  };
  for (const Case c : {Case{1.0f, true, 4}, Case{0.25f, true, 7}, Case{1.0f, false, 1}}) {
    SCOPED_TRACE(fmt::format("rate {}, limit {}", c.fireRate, c.withLimit));
    TrapRoom r(TrapAt("ProjectileThrower", "ProjectileThrower",
                      fmt::format("\"active\": true, \"fireRate\": {}, \"projectileSpeed\": 10", c.fireRate),
                      Vector3(0.0f, 0.0f, 20.0f)),
               c.withLimit ? limit : "");
    auto& thrower = r.Get<ProjectileThrower>();
    thrower.projectiles.resize(1);
    thrower.projectileLimit->transform().setPosition(Vector3(0.0f, 0.8f, 90.0f));
    // Every shot sets the next firing time; a returned projectile can go out again in the same frame.
    int shots = thrower.fireTick > 0.0f ? 1 : 0;
    float lastTick = thrower.fireTick;
    for (int i = 0; i < 210; ++i) {
      r.tw.Step();
      if (thrower.fireTick != lastTick) ++shots;
      lastTick = thrower.fireTick;
    }
    EXPECT_EQ(shots, c.expectedShots);
  }
}

TEST(ProjectileThrower, SwitchedOffFiresNoMore) {
  TrapRoom r(TrapAt("ProjectileThrower", "ProjectileThrower",
                    "\"active\": true, \"startDelay\": 0.5, \"fireRate\": 0.2", Vector3(0.0f, 0.0f, 20.0f)));
  auto& thrower = r.Get<ProjectileThrower>();
  thrower.DesactivateTrap();
  r.tw.Advance(0.6f);
  for (const Ref<Projectile>& p : thrower.projectiles) p->Reset();
  r.tw.Advance(2.0f);
  for (const Ref<Projectile>& p : thrower.projectiles) EXPECT_FALSE(p->inUse);
}
