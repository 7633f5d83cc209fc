// The trap yard beyond the gate on the shipped world: quiet until the hero walks in, then the
// spikes stroke, the bar rises and spins and the thrower fires; walking out switches them off.
#include <gtest/gtest.h>

#include "ShippedWorld.h"
#include "enemies/Pendorch.h"
#include "enemies/ProjectileThrower.h"
#include "enemies/Spikes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "player/LifeManager.h"
#include "player/MovementController.h"

TEST(TrapYard, WakesWhenTheHeroWalksInAndSleepsWhenHeLeaves) {
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  auto& spikes = *tw->FindFirst<Spikes>();
  auto& bar = *tw->FindFirst<Pendorch>();
  auto& thrower = *tw->FindFirst<ProjectileThrower>();
  EXPECT_FALSE(spikes.active || bar.active || thrower.active);
  EXPECT_FALSE(spikes.col->enabled());

  engine::RigidBody& hero = *LifeManager::instance->movementController->myRigidbody;
  auto place = [&](Vector3 at) {
    hero.setPosition(at);
    hero.setVelocity(Vector3(0.0f));
  };
  place(Vector3(-12.0f, 0.0f, 39.5f));  // between the spikes and the bar, beside the thrower's lane
  tw.Advance(1.5f);
  EXPECT_TRUE(spikes.active && bar.active && thrower.active);
  EXPECT_TRUE(spikes.col->enabled());
  EXPECT_NEAR(bar.rotatorObj->transform().localScale().x, 1.0f, 0.01f) << "the bar has risen";
  EXPECT_NEAR(bar.rotatorRb->angularVelocity().y, -bar.speed, 1e-3f);
  EXPECT_GT(thrower.fireTick, 0.0f) << "the thrower has fired";

  place(Vector3(-12.0f, 0.0f, 30.0f));
  tw.Advance(2.0f);
  EXPECT_FALSE(spikes.active || bar.active || thrower.active);
  EXPECT_FALSE(spikes.col->enabled());
  EXPECT_FALSE(bar.col->enabled());
}
