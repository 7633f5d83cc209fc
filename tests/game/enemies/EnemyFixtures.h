#pragma once
// An enemy from the shipped prefabs on flat ground, with the fighting hero, the world hub, the
// HUD's experience bar and the hero's hand volume (sword damage 3, knockback 2), which tests
// tag as the sword or a tool and move onto the enemy to strike it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <fmt/format.h>

#include "enemies/Enemy.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/player/HealthFixtures.h"
#include "game/player/PlayerFixtures.h"
#include "player/ExperienceBar.h"
#include "player/HandWeapon.h"

namespace enemy_test {

using health_test::kParked;

struct EnemyOptions {
  std::string prefab = "prefabs/Skeleton";
  Vector3 position{0.0f, 0.0f, 5.0f};
  // Fields of the enemy's component, as JSON ("\"hp\": 10, \"checkDistance\": false").
  std::string fields;
  std::string kind = "SkeletonEnemy";
};

inline std::string Ground() {
  return R"({"id": "ground", "name": "Ground", "tag": "Ground", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]})";
}

constexpr Vector3 kHandParked{10.0f, 0.0f, 50.0f};

inline std::string Hand() {
  return fmt::format(R"({{"id": "strike", "name": "Strike", "tag": "PlayerWeapon", "position": [{}, {}, {}], "components": [
     {{"type": "RigidBody", "isKinematic": true, "useGravity": false}},
     {{"type": "BoxCollider", "isTrigger": true, "size": [0.6, 0.6, 0.6]}},
     {{"type": "HandWeapon", "damage": 3, "knockback": 2}}]}})",
                     kHandParked.x, kHandParked.y, kHandParked.z);
}

inline std::string EnemyInstance(const EnemyOptions& o) {
  std::string overrides;
  if (!o.fields.empty())
    overrides = fmt::format(R"(, "overrides": [{{"component": "{}", "fields": {{{}}}}}])", o.kind, o.fields);
  return fmt::format(R"({{"id": "foe", "prefab": "{}", "position": [{}, {}, {}]{}}})", o.prefab, o.position.x,
                     o.position.y, o.position.z, overrides);
}

inline std::string Scene(const EnemyOptions& o, const std::string& more = "") {
  return health_test::Scene(Ground() + "," + player_test::Hud(1, 0.01f).substr(1) + "," +
                            Hand() + "," +
                            EnemyInstance(o) + (more.empty() ? "" : "," + more));
}

struct Arena {
  test::TestWorld tw;
  health_test::Fighter hero;
  Enemy* enemy = nullptr;

  // `beforeStart` runs between loading and the first frame (to fill the store, say).
  explicit Arena(const EnemyOptions& o = {}, const std::string& more = "",
                 const std::function<void(test::TestWorld&)>& beforeStart = {})
      : hero((tw.LoadScene(Scene(o, more)), tw.world())) {
    enemy = tw->FindFirst<Enemy>();
    if (beforeStart) beforeStart(tw);
    tw.Step();
  }
  engine::RigidBody& Body() const { return *enemy->rb; }
  Vector3 Position() const { return enemy->rb->position(); }
  // A strike with the hand tagged `tag`: put on the enemy for two physics steps and taken away.
  void Strike(const std::string& tag = "PlayerWeapon") {
    SceneObject* hand = tw->Find("Strike");
    hand->setTag(tag);
    Move("Strike", Position() + Vector3(0.0f, 0.8f, -0.3f));
    tw.Step(2);
    Move("Strike", kHandParked);
    tw.Step(1);
  }
  HandWeapon& Weapon() { return *tw->Find("Strike")->GetComponent<HandWeapon>(); }
  void Move(const std::string& name, const Vector3& at) {
    tw->Find(name)->GetComponent<engine::RigidBody>()->setPosition(at);
  }
  void MoveHero(const Vector3& at) {
    hero.body->setPosition(at);
    hero.body->setVelocity(Vector3(0.0f));
  }
};

}  // namespace enemy_test
