#pragma once
// A small world for the resource-node tests: the hub (store, inventory, experience bar, sound
// cues), the hero with his animator and the hand's hit volume, and resource nodes wired the way
// the shipped lands wire them: the hit event reaches the node's health, fly-ins and yield, the
// fail event its failure text and the forge camera. Every authored event list also reports to an
// NodeEvents component on the node, so the tests see what was raised and in which order.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "buildings/FarmableMaterial.h"
#include "buildings/InteractableObject.h"
#include "buildings/ItemDrawFeel.h"
#include "core/GameMaterial.h"
#include "core/LevelManager.h"
#include "core/MaterialManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "player/ExperienceBar.h"
#include "player/HandWeapon.h"
#include "presentation/AudioManager.h"
#include "support/TempStoreFile.h"
#include "support/TestWorld.h"

namespace farm_test {

// Writes down the authored events a node raises, by the name bound as the listener's argument.
class NodeEvents : public engine::Behaviour {
 public:
  std::vector<std::string> raised;
  void Raise(std::string what) { raised.push_back(std::move(what)); }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& r : raised) n += r == what ? 1 : 0;
    return n;
  }
};

// One resource node as the scene data authors it.
struct Node {
  std::string id = "tree";
  std::string interaction = "cut";
  std::string material = "Wood";
  std::string yield = "[[1, 1]]";  // material drawn per tool level
  int health = 10;
  std::string wear = "[[1, 1]]";   // health taken per tool level
  bool canRespawn = true;
  float delayToRespawn = 5.0f;
  std::string specialName;
  std::string models = "[]";       // worn models: [{"newMesh": ..., "targetLife": ...}]
  std::string mesh = "meshes/Tree";
  float scale = 1.0f;
};

inline std::string Listener(const std::string& target, const std::string& component, const std::string& method,
                            const std::string& arg = "") {
  return R"({"target": {"ref": ")" + target + R"("}, "component": ")" + component + R"(", "method": ")" + method +
         "\"" + (arg.empty() ? std::string() : R"(, "arg": ")" + arg + "\"") + "}";
}

inline std::string NodeJson(const Node& n) {
  const std::string& id = n.id;
  return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "position": [0, 0, 2], "scale": )" +
         "[" + std::to_string(n.scale) + ", " + std::to_string(n.scale) + ", " + std::to_string(n.scale) + "]" +
         R"(, "components": [
      {"type": "BoxCollider"},
      {"type": "MeshRenderer", "mesh": ")" + n.mesh + R"("},
      {"type": "NodeEvents"},
      {"type": "InteractableObject", "interaction": ")" + n.interaction + R"(",
       "itemDrawFeel": {"ref": ")" + id + R"("}, "farmableMaterial": {"ref": ")" + id + R"("},
       "cameraFeel": {"ref": ")" + id + R"(-camera"},
       "OnHit": [)" + Listener(id, "FarmableMaterial", "ReceivedHit") + ", " + Listener(id, "ItemDrawFeel", "InstanceOne") +
         ", " + Listener(id, "ItemDrawFeel", "FarmOne") + ", " + Listener(id, "NodeEvents", "Raise", "hit") + R"(],
       "OnHitFail": [)" + Listener(id, "ItemDrawFeel", "TextFailed") + ", " +
         Listener(id, "InteractableObject", "ShowPickaxeForge") + ", " + Listener(id, "NodeEvents", "Raise", "fail") + R"(]},
      {"type": "ItemDrawFeel", "material": "GameMaterial/)" + n.material + R"(", "yOffset": 1.5, "range": )" + n.yield + R"(},
      {"type": "FarmableMaterial", "health": )" + std::to_string(n.health) + R"(, "range": )" + n.wear + R"(,
       "canRespawn": )" + (n.canRespawn ? "true" : "false") + R"(, "delayToRespawn": )" + std::to_string(n.delayToRespawn) +
         R"(, "specialName": ")" + n.specialName + R"(", "modelReplaces": )" + n.models + R"(,
       "targetMesh": {"ref": ")" + id + R"("}, "rend": {"ref": ")" + id + R"("}, "col": {"ref": ")" + id + R"("},
       "treeLeaves": {"ref": ")" + id + R"(-leaves"},
       "dead": [)" + Listener(id, "NodeEvents", "Raise", "dead") + R"(],
       "respawn": [)" + Listener(id, "NodeEvents", "Raise", "respawn") + R"(]}],
     "children": [
      {"id": ")" + id + R"(-leaves", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false}]},
      {"id": ")" + id + R"(-camera", "components": [{"type": "FeedbackPlayer", "feedbacks": [
         {"kind": "Shake", "duration": 2}]}]}]})";
}

inline const char* kHubAndHero = R"(
  {"id": "hub", "name": "LevelManager", "components": [
     {"type": "SaveManager"},
     {"type": "LevelManager", "saveManager": {"ref": "hub"}},
     {"type": "MaterialManager"},
     {"type": "ExperienceBar"},
     {"type": "AudioManager", "enableSound": true},
     {"type": "ParticleFeelManager"}]},
  {"id": "hero", "name": "Hero", "tag": "Player", "components": [
     {"type": "Animator"},
     {"type": "InteractionManager", "anim": {"ref": "hero"}, "handWeapon": {"ref": "hand"}}],
   "children": [{"id": "hand", "name": "Hand", "tag": "PlayerTool", "components": [
     {"type": "BoxCollider", "isTrigger": true},
     {"type": "HandWeapon", "interactionManager": {"ref": "hero"}, "col": {"ref": "hand"}}]}]}
)";

inline GameMaterial* Material(const std::string& name) {
  return engine::Resources::Load<GameMaterial>(std::string(MaterialManager::kMaterialFolder) + "/" + name);
}
inline engine::Mesh* MeshAsset(const std::string& name) { return engine::Resources::Load<engine::Mesh>("meshes/" + name); }

// The hero's animator: a "fail" trigger that sends it into a "Bounce" state from anywhere.
inline std::unique_ptr<engine::AnimatorController> BounceController() {
  auto c = std::make_unique<engine::AnimatorController>();
  engine::AnimatorParameter fail;
  fail.name = "fail";
  fail.type = engine::AnimatorParameterType::Trigger;
  c->parameters.push_back(fail);
  engine::AnimatorLayer layer;
  layer.name = "Base";
  for (const char* name : {"Idle", "Bounce"}) {
    engine::AnimatorState state;
    state.name = name;
    layer.states.push_back(state);
  }
  engine::AnimatorTransition toBounce;
  toBounce.to = "Bounce";
  engine::AnimatorCondition onFail;
  onFail.parameter = "fail";
  toBounce.conditions.push_back(onFail);
  layer.anyStateTransitions.push_back(toBounce);
  c->layers.push_back(std::move(layer));
  EXPECT_TRUE(c->Link().empty());
  return c;
}

// A store file of its own per test; the tag keeps test programs apart.
using TempStoreFile = test::TempStoreFile;

// One run of the game with the hub, the hero and the given nodes, started (one frame stepped).
class Game {
 public:
  explicit Game(const std::vector<Node>& nodes, std::unique_ptr<engine::KeyValueStore> store = nullptr)
      : tw(Options(std::move(store))) {
    audio = &tw->GetSystem<engine::AudioSystem>().UseRecordingBackend();
    std::string objects = kHubAndHero;
    for (const Node& n : nodes) objects += ",\n" + NodeJson(n);
    tw.LoadScene("{\"objects\": [" + objects + "]}");
    AudioManager::instance->pickaxeSound = pickaxeClip.get();
    AudioManager::instance->failSound = failClip.get();
    animator().controller = controller.get();
    tw.Step();
  }

  // The hand's hit volume touching the node with a tool of that level.
  void Strike(const std::string& nodeId, int level) {
    HandWeapon& hand = *tw->Find("Hand")->GetComponent<HandWeapon>();
    hand.damage = static_cast<float>(level);
    hand.OnTriggerEnter(*tw->Find(nodeId)->GetComponent<engine::Collider>());
  }

  FarmableMaterial& node(const std::string& id) { return *tw->Find(id)->GetComponent<FarmableMaterial>(); }
  ItemDrawFeel& draw(const std::string& id) { return *tw->Find(id)->GetComponent<ItemDrawFeel>(); }
  InteractableObject& interactable(const std::string& id) { return *tw->Find(id)->GetComponent<InteractableObject>(); }
  NodeEvents& tally(const std::string& id) { return *tw->Find(id)->GetComponent<NodeEvents>(); }
  engine::Mesh* meshShown(const std::string& id) { return tw->Find(id)->GetComponent<engine::MeshRenderer>()->mesh; }
  engine::Animator& animator() { return *tw->Find("Hero")->GetComponent<engine::Animator>(); }
  int held(const std::string& material) { return MaterialManager::instance->inventory.AmountOf(material); }
  // Experience earned so far, counted into the bar or still waiting to be.
  int experience() { return ExperienceBar::instance->currentExperience + ExperienceBar::instance->experienceGained; }
  // The clips started since the last call, with their pitches.
  std::vector<std::pair<std::string, float>> TakeSounds() {
    std::vector<std::pair<std::string, float>> out;
    for (const auto& call : audio->Calls(engine::AudioCallKind::Play)) out.emplace_back(call.clip, call.pitch);
    audio->Clear();
    return out;
  }

  std::unique_ptr<engine::AnimatorController> controller = BounceController();
  std::unique_ptr<engine::AudioClip> pickaxeClip = engine::AudioClip::Create("pickaxe", std::vector<float>(4410, 0.1f));
  std::unique_ptr<engine::AudioClip> failClip = engine::AudioClip::Create("fail", std::vector<float>(4410, 0.1f));
  test::TestWorld tw;
  engine::RecordingAudioBackend* audio = nullptr;

 private:
  static test::TestWorldOptions Options(std::unique_ptr<engine::KeyValueStore> store) {
    test::TestWorldOptions o;
    o.store = std::move(store);
    return o;
  }
};

}  // namespace farm_test
