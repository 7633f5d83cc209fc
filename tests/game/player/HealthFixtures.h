/*
 * Builds a JSON scene in which a hero can be hurt, and gives tests typed handles on the result.
 * Hub, Hero and Hazard each return object text whose "ref" entries name ids defined in the other
 * pieces, so they work as the set that Scene joins. A test loads that text, creates a Fighter from
 * the world, then uses Place to bring a hazard to the hero and steps the physics. Hazards are
 * parked at one shared point, and the pointers in Fighter are borrowed from the world.
 */
#pragma once
// The hero as a fighter: his body and controller with his health, his armour (three models
// and a bonus table) and his bar, the world hub with the boss bar, and things that hurt him —
// an enemy weapon and a trap, parked out of reach until a test moves them onto him.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "core/LevelManager.h"
#include "enemies/BossLifebar.h"
#include "enemies/EnemyDamageBox.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "player/ArmorManager.h"
#include "player/Lifebar.h"
#include "player/LifeManager.h"
#include "player/MovementController.h"
#include "support/TestWorld.h"

namespace health_test {

// Also where the hero stands at first, because his object below has no position of its own. Moving
// the spawn point alone would separate the two.
constexpr Vector3 kSpawn{0.0f, 0.0f, 0.0f};
// 50 units ahead of the hero, while the hazard boxes are one unit wide, so nothing touches him by
// accident.
constexpr Vector3 kParked{0.0f, 0.0f, 50.0f};

// The hub: save store, level manager with the boss bar, analytics services.
inline std::string Hub() {
  // Doubled braces come out as single ones in the JSON; the three plain pairs take the spawn
  // coordinates. The hub refers to "hero", which Hero() has to supply.
  return fmt::format(R"(
  {{"id": "hub", "name": "LevelManager", "components": [
     {{"type": "SaveManager"}},
     {{"type": "LevelManager", "saveManager": {{"ref": "hub"}}, "attributeManager": {{"ref": "hero"}},
      "playerMovementController": {{"ref": "hero"}}, "bossLifebar": {{"ref": "bossBar"}},
      "spawnPoints": [[{}, {}, {}]]}}]}},
  {{"id": "services", "name": "SDKManager", "components": [{{"type": "SDKManager"}}]}},
  {{"id": "screen", "name": "Screen", "rect": {{}}, "components": [{{"type": "Canvas"}}], "children": [
     {{"id": "bossBar", "name": "Boss Bar", "rect": {{}}, "components": [
        {{"type": "BossLifebar", "pivot": {{"ref": "bossPivot"}}, "bossName": {{"ref": "bossName"}},
         "hpFill": {{"ref": "bossFill"}},
         "vibrateCurve": [[0, 0], [0.5, 1], [1, 0]]}}],
      "children": [{{"id": "bossPivot", "name": "Boss Pivot", "rect": {{}}, "children": [
         {{"id": "bossName", "rect": {{}}, "components": [{{"type": "Text"}}]}},
         {{"id": "bossFill", "rect": {{}}, "components": [{{"type": "Image"}}]}}]}}]}}]}})",
                     kSpawn.x, kSpawn.y, kSpawn.z);
}

// Not a format string, so its braces are single. The bonus table has four entries for three
// models, and the models start inactive. Frozen rotation keeps the capsule upright when something
// hits it.
inline std::string Hero() {
  return R"(
  {"id": "hero", "name": "Hero", "tag": "Player", "layer": 8, "components": [
     {"type": "RigidBody", "useGravity": false,
      "constraints": ["FreezeRotationX", "FreezeRotationY", "FreezeRotationZ"]},
     {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
     {"type": "MovementController", "col": {"ref": "hero"}},
     {"type": "AttributeManager"},
     {"type": "LifeManager", "armor": [0, 20, 45, 80], "lifebar": {"ref": "bar"}, "armorManager": {"ref": "hero"},
      "movementController": {"ref": "hero"}},
     {"type": "ArmorManager", "lifeManager": {"ref": "hero"}, "model": {"ref": "body"}, "handWeaponCol": {"ref": "hand"},
      "armor": [{"ref": "armor0"}, {"ref": "armor1"}, {"ref": "armor2"}]}],
   "children": [
     {"id": "body", "name": "Body"},
     {"id": "armor0", "name": "Armor 0", "active": false},
     {"id": "armor1", "name": "Armor 1", "active": false},
     {"id": "armor2", "name": "Armor 2", "active": false},
     {"id": "hand", "name": "Hand", "position": [0, 1, 0.8], "components": [{"type": "BoxCollider", "isTrigger": true, "enabled": false}]},
     {"id": "bar", "name": "Bar", "position": [0, 2.5, 0], "components": [{"type": "Lifebar", "fill": {"ref": "heroBarFill"}}],
      "children": [{"id": "heroBarFill", "name": "Fill"}]}]})";
}

// A trigger that hurts the hero: `tag` "EnemyWeapon" or "Trap".
inline std::string Hazard(const std::string& id, const std::string& name, const std::string& tag, float damage,
                          bool nonLethal = false) {
  // The id is used twice because the damage box names its own object as parent. The box reaches
  // from 0 to 2 above its position, so a hazard placed at the hero's feet overlaps his 1.8 high
  // capsule. The bool is formatted as true or false, which is valid JSON.
  return fmt::format(R"(
  {{"id": "{0}", "name": "{1}", "tag": "{2}", "position": [{4}, {5}, {6}], "components": [
     {{"type": "RigidBody", "isKinematic": true, "useGravity": false}},
     {{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1], "center": [0, 1, 0]}},
     {{"type": "EnemyDamageBox", "damage": {3}, "nonLethal": {7}, "parent": {{"ref": "{0}"}}}}]}})",
                     id, name, tag, damage, kParked.x, kParked.y, kParked.z, nonLethal);
}

// `more` is one or more objects separated by commas, without a leading one; when it is empty no
// comma is written, which would break the JSON.
inline std::string Scene(const std::string& more = "") {
  return "{\"objects\": [" + Hub() + "," + Hero() + "," + Hazard("blade", "Blade", "EnemyWeapon", 30) + "," +
         Hazard("spikes", "Spikes", "Trap", 10) + "," + Hazard("spit", "Slime Projectile", "Trap", 10) +
         (more.empty() ? "" : "," + more) + "]}";
}

// Holds plain pointers into the world and must not be used after it is gone.
struct Fighter {
  LifeManager* life = nullptr;
  ArmorManager* armour = nullptr;
  MovementController* hero = nullptr;
  engine::RigidBody* body = nullptr;
  Lifebar* bar = nullptr;

  // Load the scene first: the lookups are dereferenced unchecked.
  explicit Fighter(engine::World& w) {
    SceneObject* h = w.Find("Hero");
    life = h->GetComponent<LifeManager>();
    armour = h->GetComponent<ArmorManager>();
    hero = h->GetComponent<MovementController>();
    body = h->GetComponent<engine::RigidBody>();
    bar = w.Find("Bar", true)->GetComponent<Lifebar>();
  }
};

// Moves a hazard onto the hero (or anywhere) for the next physics step to notice.
inline void Place(engine::World& w, const std::string& name, const Vector3& at) {
  // Takes the object's name, not its id: "Slime Projectile", not "spit". It moves the physics
  // body, and contact is noticed in a later step, so step the world before checking health.
  w.Find(name)->GetComponent<engine::RigidBody>()->setPosition(at);
}

}  // namespace health_test
