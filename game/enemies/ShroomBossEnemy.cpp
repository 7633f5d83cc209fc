/*
 * Drives the boss with coroutines that hand over to one another. StartFight starts the attack
 * cycle, which launches one attack routine at a time and waits for it to clear attacking_; after
 * enough attacks it starts the tired cycle, which in turn starts a fresh attack cycle.
 * currentCycle holds the newest of these so that death can stop it, while the attack routines run
 * outside that handle. The asleep, tired, commited and dead flags decide together whether the boss
 * may turn.
 */
#include "enemies/ShroomBossEnemy.h"

#include <algorithm>

#include "enemies/Projectile.h"
#include "engine/anim/Animator.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "services/SDKManager.h"

void ShroomBossEnemy::Awake() { asleep = true; }

void ShroomBossEnemy::Spawn() {
  Enemy::Spawn();
  DamageBox(0);
  if (sleepPs) sleepPs->Play();
  if (anim) anim->SetBool(AnimParams::TIRED, false);
  ResetTriggers({AnimParams::HURT, AnimParams::ATTACK, AnimParams::SPORES, AnimParams::DEAD, AnimParams::WAKEUP});
  asleep = true;
  tired = commited = dead = false;

  if (projectileDirsParent) {
    SceneObject& fan = projectileDirsParent->sceneObject();
    // The sway loops without end, so the one from an earlier spawn is killed before the fan is set
    // back. The yaw then runs from 45 to -45 degrees and back, two seconds each way.
    world().tweens().Kill(fan.instanceId());
    projectileDirsParent->setLocalEulerAngles(Vector3(0.0f, 45.0f, 0.0f));
    engine::TweenLocalEulerBy(fan, Vector3(0.0f, -90.0f, 0.0f), kFanSwayTime).SetLoops(-1, engine::LoopType::Yoyo);
  }

  // Spawn can run more than once; without the clear, each projectile would be listed again.
  projectiles.clear();
  if (projectilesParent)
    for (Projectile* p : projectilesParent->sceneObject().GetComponentsInChildren<Projectile>(true))
      projectiles.push_back(Ref<Projectile>(*p));

  ParkCircle();
  HideTiredIndicator();
}

void ShroomBossEnemy::LookAtPlayerAndMove() {
  if (!CanTurn() || !target) return;
  // Seven times slower than other enemies turn, and never a step towards the hero.
  const Vector3 at = transform().position();
  const Vector3 to = target->position();
  const Vector3 offset(to.x - at.x, 0.0f, to.z - at.z);
  // Frame time serves as the blend weight, clamped so that a long frame cannot overshoot. The
  // offset keeps its length, so a distant hero turns the boss faster: at 0.02 s, a hero 10 units
  // to the side gives 0.98 forward and 0.2 sideways, about 11.5 degrees.
  const float w = std::clamp(Time::deltaTime, 0.0f, 1.0f);
  const Vector3 forward = transform().forward() + (offset - transform().forward()) * w;
  // Facing and offset can cancel out; a vector that short has no usable direction, so the old
  // facing stays.
  if (glm::dot(forward, forward) > 1e-8f) transform().setForward(forward);
}

void ShroomBossEnemy::StartFight() {
  Boss::StartFight();
  SetTrigger(AnimParams::WAKEUP);
  asleep = false;
  if (sleepPs) sleepPs->Stop();
  // Only the latest cycle is kept in the handle; an older one runs on.
  currentCycle = StartRoutine(_AttackCycle());
}

Routine ShroomBossEnemy::_AttackCycle() {
  for (int count = 0;; ++count) {
    // With three attacks to tire, counts 0, 1 and 2 attack and count 3 hands over to the rest. The
    // count is local, so each new cycle starts from zero.
    if (count >= attacksToTire) {
      currentCycle = StartRoutine(_TiredCycle());
      co_return;
    }
    ResetTrigger(AnimParams::HURT);
    co_await Wait(timeBetweenAttacks);
    // Measured after the pause, so it reflects where the hero stands now. With no target it is
    // false, and the even draw below decides.
    const bool far = target && glm::distance(target->position(), transform().position()) > kSporesOnlyBeyond;
    // Set before the attack routine starts, since that routine clears it at its end and the wait
    // below would otherwise pass straight through.
    attacking_ = true;
    if (far || Random::Range(0, 2) == 1)
      StartRoutine(_SporesAttack());
    else
      StartRoutine(_SlapAttack());
    co_await WaitWhile([this] { return attacking_; });
  }
}

Routine ShroomBossEnemy::_SporesAttack() {
  ResetTrigger(AnimParams::HURT);
  SetTrigger(AnimParams::SPORES);
  co_await Wait(kSporesFreeTime);
  // Up to here the boss may still turn after the hero; from now on its facing is locked, for the
  // last 1.1 of the attack's 3.0 seconds.
  commited = true;
  co_await Wait(kSporesCommittedTime);
  commited = false;
  attacking_ = false;
}

Routine ShroomBossEnemy::_SlapAttack() {
  ResetTrigger(AnimParams::HURT);
  SetTrigger(AnimParams::ATTACK);
  if (circle) {
    Ref<ShroomBossEnemy> self(this);
    Vector3 reach = circle->transform().localPosition();
    // Only the depth changes: the marker runs from 10 to 25 units out in 1.3 seconds, then parks
    // again.
    reach.z = kCircleReach;
    engine::TweenLocalPosition(*circle, reach, kCircleRunTime).SetEase(Ease::OutQuad).OnComplete([self] {
      if (self) self->ParkCircle();
    });
  }
  co_await Wait(kSlapFreeTime);
  commited = true;
  co_await Wait(kSlapCommittedTime);
  commited = false;
  attacking_ = false;
}

Routine ShroomBossEnemy::_ShootProjectiles() {
  for (int volley = 0; volley < kVolleys; ++volley) {
    if (projectileDirsParent) {
      for (Transform* dir : projectileDirsParent->children()) {
        // Each direction takes the first projectile not in use. When none is left, the rest of
        // this volley is dropped, but the gap is still waited out and the next volley searches
        // again.
        auto free = std::find_if(projectiles.begin(), projectiles.end(),
                                 [](const Ref<Projectile>& p) { return p && !p->inUse; });
        if (free == projectiles.end()) break;
        (*free)->Shoot(dir->forward(), kSporeSpeed, true, kSporeLifetime);
      }
    }
    co_await Wait(kVolleyGap);
  }
}

Routine ShroomBossEnemy::_TiredCycle() {
  ResetTrigger(AnimParams::HURT);
  SetTired(true);
  TurnTo(180.0f, tiredTime / 3.0f);
  ShowTiredIndicator(1.5f);
  co_await Wait(tiredTime);
  SetTired(false);
  ResetTrigger(AnimParams::HURT);
  // The mark goes before the next cycle starts: a boss that rests at once shows it again.
  HideTiredIndicator();
  currentCycle = StartRoutine(_AttackCycle());
}

void ShroomBossEnemy::SlapAttackAction() {
  DamageBox(1);
  PlayFeel(stompFeel);
}

void ShroomBossEnemy::SporeAttackAction() {
  PlayFeel(stompFeel);
  // The volleys run as their own routine, so the clip's call returns at once.
  StartRoutine(_ShootProjectiles());
}

void ShroomBossEnemy::DieFeel() {
  PlayFeel(deadFeedback);
  if (model) model->SetActive(false);
  DamageBox(0);
}

void ShroomBossEnemy::RecieveHit(float _damage, Vector3 hitDirection, float knockback) {
  Boss::RecieveHit(_damage, hitDirection, knockback);
  SetTrigger(AnimParams::HURT);
}

void ShroomBossEnemy::Die() {
  Boss::Die();
  if (SDKManager::instance) SDKManager::instance->CustomEvent("Player killed Shroom Boss");
  TurnTo(180.0f, tiredTime / 3.0f);
  SetTrigger(AnimParams::DEAD);
  dead = true;
  CancelInvoke();
  // Stopped so that no further attack or rest begins after death.
  StopCycle();
  ParkCircle();
  HideTiredIndicator();
}

void ShroomBossEnemy::FastDeath() {
  Boss::FastDeath();
  CancelInvoke();
  StopCycle();
  dead = true;
}

void ShroomBossEnemy::SetTired(bool on) {
  if (anim) anim->SetBool(AnimParams::TIRED, on);
  tired = on;
}

void ShroomBossEnemy::ParkCircle() {
  if (!circle) return;
  // A run still in progress would go on moving the circle after it was put back, so it is killed
  // first.
  world().tweens().Kill(circle->instanceId());
  circle->transform().setLocalPosition(Vector3(0.0f, 0.1f, kCircleRest));
}

void ShroomBossEnemy::StopCycle() {
  StopRoutine(currentCycle);
  currentCycle = engine::RoutineHandle{};
}

REFLECT_TYPE(ShroomBossEnemy, Boss) {
  using M = ShroomBossEnemy;
  t.field("sleepPs", &M::sleepPs);
  t.field("stompFeel", &M::stompFeel);
  t.field("projectileDirsParent", &M::projectileDirsParent);
  t.field("projectileDirs", &M::projectileDirs);
  t.field("projectilesParent", &M::projectilesParent);
  t.field("circle", &M::circle);
  t.field("tiredTime", &M::tiredTime);
  t.field("timeBetweenAttacks", &M::timeBetweenAttacks);
  t.field("attacksToTire", &M::attacksToTire);
  t.field("asleep", &M::asleep);
  t.field("tired", &M::tired);
  t.field("commited", &M::commited);
  t.field("dead", &M::dead);
  t.method("SlapAttackAction", &M::SlapAttackAction);
  t.method("SporeAttackAction", &M::SporeAttackAction);
  t.method("DieFeel", &M::DieFeel);
}
