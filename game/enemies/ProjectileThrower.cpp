/*
 * Each frame, while the trap is active and its fire time has passed, the first free projectile in
 * the pool is launched forward and the next fire time is set.
 */
#include "enemies/ProjectileThrower.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "enemies/Projectile.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/physics/Collider.h"

void ProjectileThrower::Update() { Shooting(); }

void ProjectileThrower::Shooting() {
  if (!active || fireTick >= Time::time) return;
  for (const Ref<Projectile>& p : projectiles) {
    if (!p || p->inUse) continue;
    if (shootFeedback) shootFeedback->PlayFeedbacks();
    p->Shoot(transform().forward(), projectileSpeed, false, 0.0f);
    // At a rate of 1, a shot at 5.0 s holds the next until the clock passes 6.0; finding none free
    // leaves the tick alone.
    fireTick = Time::time + fireRate;
    return;
  }
}

REFLECT_TYPE(ProjectileThrower, Trap) {
  using M = ProjectileThrower;
  t.field("fireRate", &M::fireRate);
  t.field("projectileSpeed", &M::projectileSpeed);
  t.field("projectiles", &M::projectiles);
  t.field("projectileLimit", &M::projectileLimit);
  t.field("shootFeedback", &M::shootFeedback);
  t.field("fireTick", &M::fireTick);
}
