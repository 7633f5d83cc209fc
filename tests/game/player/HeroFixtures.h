/*
 * Assembles the JSON for a playable hero and finds his components again once it is loaded.
 * HeroScene joins Surroundings and Hero, whose "ref" entries point at each other's ids, and
 * appends the objects a test adds. After loading, HeroParts collects pointers from the world, and
 * its Push and Release raise the joystick's events directly, without going through touch input.
 * The order axe, sword, pickaxe is shared by the tool list, the trails and the indices tests use.
 */
#pragma once
// The hero as the shipped world wires him: a physics body with his movement controller and
// animator, his attributes, the interaction probe, the tool holder with three tools and the
// hand's hit volume; the world hub, the analytics services and the touch joystick around him.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "player/HandObjectManager.h"
#include "player/HandWeapon.h"
#include "player/InteractionManager.h"
#include "player/MovementController.h"
#include "player/TouchJoypad.h"
#include "player/TouchJoypadManager.h"
#include "support/TestWorld.h"

namespace hero_test {

// Layer of everything the probe may pick; the hero himself is on another.
constexpr int kInteractableLayer = 9;
// One frame at 60 frames a second, for tests that need a margin of a single frame on top of a
// duration.
constexpr float kFrame = 1.0f / 60.0f;

struct HeroOptions {
  // Off by default because the scene has no ground: a test that turns it on must add a floor or
  // the hero falls.
  bool gravity = false;
  float rotationSpeed = 10.0f;
  Vector3 position{0.0f, 0.0f, 0.0f};
};

// The hub, the services and the touch canvas with the movement joystick.
inline std::string Surroundings(const Vector3& spawn) {
  // Doubled braces are literal JSON braces; the three plain pairs are the spawn point. The
  // joystick's anchors give it the lower left quarter of the canvas, 270 x 480 at the reference
  // resolution of 540 x 960.
  return fmt::format(R"(
  {{"id": "hub", "name": "LevelManager", "components": [
     {{"type": "SaveManager"}},
     {{"type": "LevelManager", "saveManager": {{"ref": "hub"}}, "attributeManager": {{"ref": "hero"}},
      "playerMovementController": {{"ref": "hero"}}, "spawnPoints": [[{}, {}, {}]]}}]}},
  {{"id": "services", "name": "SDKManager", "components": [{{"type": "SDKManager"}}]}},
  {{"id": "touch", "name": "TouchJoypadManager", "rect": {{}}, "components": [
     {{"type": "Canvas"}}, {{"type": "CanvasScaler", "referenceResolution": [540, 960]}},
     {{"type": "TouchJoypadManager", "touchJoypads": [{{"ref": "stick"}}]}}],
   "children": [
     {{"id": "stick", "rect": {{"anchorMin": [0, 0], "anchorMax": [0.5, 0.5], "sizeDelta": [0, 0]}},
      "components": [{{"type": "TouchJoypad", "joypadName": "Move", "socket": {{"ref": "socket"}},
                       "knob": {{"ref": "knob"}}}}],
      "children": [{{"id": "socket", "rect": {{"sizeDelta": [150, 150]}},
                     "children": [{{"id": "knob", "rect": {{"sizeDelta": [60, 60]}}}}]}}]}}]}})",
                     spawn.x, spawn.y, spawn.z);
}

// One tool in the hand with a model per level (four axe and pickaxe levels, three swords).
inline std::string Tool(const char* id, int levels) {
  // Becomes a quoted list with one mesh per level: two levels give "meshes/WoodChunk",
  // "meshes/StoneChunk".
  std::string types;
  const char* meshes[] = {"meshes/WoodChunk", "meshes/StoneChunk", "meshes/IronChunk", "meshes/GoldChunk"};
  // `levels` may be at most four, the length of the mesh array; a larger value reads past its end.
  // The comma goes before each entry but the first, so none trails.
  for (int i = 0; i < levels; ++i) types += fmt::format("{}\"{}\"", i ? ", " : "", meshes[i]);
  // The id doubles as the tool's name and as the reference to its object and renderer, so Hero()
  // needs a child with that same id.
  return fmt::format(R"({{"name": "{0}", "obj": {{"ref": "{0}"}}, "renderer": {{"ref": "{0}"}}, "types": [{1}]}})", id,
                     types);
}

inline std::string Hero(const HeroOptions& o = {}) {
  // Lists that belong together must keep their lengths: three sword levels have three damage and
  // three knockback values, and the four trail colours go by tool level, not by tool. The hand
  // volume has two sizes, the first used with the axe and the second with the sword. Tools start
  // inactive and the hand's collider disabled, so a test sees the hero's own components switch
  // them on.
  return fmt::format(R"(
  {{"id": "hero", "name": "Hero", "tag": "Player", "layer": 8, "position": [{0}, {1}, {2}], "components": [
     {{"type": "RigidBody", "useGravity": {3},
      "constraints": ["FreezeRotationX", "FreezeRotationY", "FreezeRotationZ"]}},
     {{"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}},
     {{"type": "Animator", "controller": "controllers/Hero"}},
     {{"type": "MovementController", "rotationSpeed": {4}, "animator": {{"ref": "hero"}}, "runPs": {{"ref": "dust"}},
      "col": {{"ref": "hero"}}, "arrowIndicator": {{"ref": "arrow"}}, "torch": {{"ref": "torch"}},
      "biomesSpawnPoints": [[100, 0, 0], [200, 0, 0], [300, 0, 0], [400, 0, 0], [500, 0, 0]]}},
     {{"type": "AttributeManager", "handObjectManager": {{"ref": "hero"}}, "playerMovementController": {{"ref": "hero"}},
      "swordTypeDamage": [2, 5, 9], "swordTypeKnockback": [3, 5, 8]}},
     {{"type": "HandObjectManager", "objects": [{5}, {6}, {7}], "handCollider": {{"ref": "hand"}},
      "weaponTrail": [{{"ref": "axe"}}, {{"ref": "sword"}}, {{"ref": "pickaxe"}}],
      "trailColor": [{{"colors": [[0, 1, 1, 1]]}}, {{"colors": [[0, 0, 1, 0]]}}, {{"colors": [[0, 0, 0, 1]]}},
                     {{"colors": [[0, 1, 0, 0]]}}]}},
     {{"type": "InteractionManager", "size": [1, 2, 2], "offsetY": 1, "offsetZ": 1, "layerMask": {8},
      "handWeapon": {{"ref": "hand"}}, "handObjectManager": {{"ref": "hero"}}, "movementController": {{"ref": "hero"}}}}],
   "children": [
     {{"id": "hand", "name": "Hand", "position": [0, 1, 0.8], "components": [
        {{"type": "BoxCollider", "isTrigger": true, "enabled": false}},
        {{"type": "HandWeapon", "interactionManager": {{"ref": "hero"}}, "col": {{"ref": "hand"}},
         "size": [[1.2, 0.6, 1.0], [1.4, 0.6, 1.6]], "center": [[0, 0, 0], [0, 0, 0.3]]}}]}},
     {{"id": "axe", "name": "Axe", "active": false, "components": [{{"type": "MeshRenderer"}}, {{"type": "TrailRenderer"}}]}},
     {{"id": "sword", "name": "Sword", "active": false, "components": [{{"type": "MeshRenderer"}}, {{"type": "TrailRenderer"}}]}},
     {{"id": "pickaxe", "name": "Pickaxe", "active": false, "components": [{{"type": "MeshRenderer"}}, {{"type": "TrailRenderer"}}]}},
     {{"id": "arrow", "name": "Arrow", "position": [0, 2, 0], "scale": [0.1, 0.1, 0.1]}},
     {{"id": "torch", "name": "Torch", "active": false}},
     {{"id": "dust", "name": "Dust", "components": [{{"type": "ParticleSystem", "playOnAwake": false}}]}}]}})",
                     o.position.x, o.position.y, o.position.z, o.gravity, o.rotationSpeed, Tool("axe", 4),
                     Tool("sword", 3), Tool("pickaxe", 4), 1u << kInteractableLayer);
}

inline std::string Scene(const std::string& objects) { return "{\"objects\": [" + objects + "]}"; }

// The same position serves as spawn point and as the hero's start. `more` needs no leading comma.
inline std::string HeroScene(const HeroOptions& o = {}, const std::string& more = "") {
  return Scene(Surroundings(o.position) + "," + Hero(o) + (more.empty() ? "" : "," + more));
}

// Handles on the pieces of a loaded hero scene.
struct HeroParts {
  // Borrowed pointers, valid as long as the world that owns the components.
  MovementController* hero = nullptr;
  engine::RigidBody* body = nullptr;
  engine::Animator* animator = nullptr;
  InteractionManager* probe = nullptr;
  HandObjectManager* hands = nullptr;
  HandWeapon* weapon = nullptr;
  engine::Collider* handCollider = nullptr;
  Velmo::TouchJoypadSystem::TouchJoypad* stick = nullptr;

  // Can be created straight after loading, before the first step. The lookups are not checked, so
  // the scene must hold the full hero and the touch canvas; joystick 0 is the one "Move" stick
  // listed there.
  explicit HeroParts(engine::World& w) {
    SceneObject* h = w.Find("Hero");
    hero = h->GetComponent<MovementController>();
    body = h->GetComponent<engine::RigidBody>();
    animator = h->GetComponent<engine::Animator>();
    probe = h->GetComponent<InteractionManager>();
    hands = h->GetComponent<HandObjectManager>();
    SceneObject* hand = w.Find("Hand", true);
    weapon = hand->GetComponent<HandWeapon>();
    handCollider = hand->GetComponent<engine::Collider>();
    stick = Velmo::TouchJoypadSystem::TouchJoypadManager::Instance()->GetJoypad(0);
  }

  // The joystick held at `direction` for one frame, as the touch manager reports it.
  void Push(const Vector2& direction) const { stick->joypadEvent.Invoke(stick, direction); }
  // Letting go with the reset-on-release joystick: a zero report, then the release.
  void Release() const {
    // The zero report comes first, so listeners have a still stick before they hear of the
    // release.
    stick->joypadEvent.Invoke(stick, Vector2(0.0f));
    stick->joypadReleased.Invoke(stick);
  }
  // 0 is the axe, 1 the sword and 2 the pickaxe; the index is not checked.
  SceneObject& Tool(int index) const { return *hands->objects[static_cast<size_t>(index)].obj; }
};

}  // namespace hero_test
