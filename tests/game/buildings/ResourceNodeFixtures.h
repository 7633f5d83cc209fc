#pragma once
// A small world for the resource-node tests: the hub (store, inventory, experience bar, sound
// cues), the hero with his animator and the hand's hit volume, and resource nodes wired the way
// the shipped lands wire them: the hit event reaches the node's health, fly-ins and yield, the
// fail event its failure text and the forge camera. Every authored event list also reports to an
// EventRecorder on the node, so the tests see what was raised and in which order.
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
#include "support/EventRecorder.h"
#include "support/SceneJson.h"
#include "support/TempStoreFile.h"
#include "support/TestWorld.h"

namespace farm_test {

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

using Json = test::SceneJson;
using test::Listener;
using test::Ref;

inline Json NodeJson(const Node& n) {
  const std::string& id = n.id;
  const Json interactable = {
      {"type", "InteractableObject"},
      {"interaction", n.interaction},
      {"itemDrawFeel", Ref(id)},
      {"farmableMaterial", Ref(id)},
      {"cameraFeel", Ref(id + "-camera")},
      {"OnHit", {Listener(id, "FarmableMaterial", "ReceivedHit"), Listener(id, "ItemDrawFeel", "InstanceOne"),
                 Listener(id, "ItemDrawFeel", "FarmOne"), Listener(id, "EventRecorder", "Raise", "hit")}},
      {"OnHitFail", {Listener(id, "ItemDrawFeel", "TextFailed"), Listener(id, "InteractableObject", "ShowPickaxeForge"),
                     Listener(id, "EventRecorder", "Raise", "fail")}}};
  const Json farmable = {{"type", "FarmableMaterial"},
                         {"health", n.health},
                         {"range", Json::parse(n.wear)},
                         {"canRespawn", n.canRespawn},
                         {"delayToRespawn", n.delayToRespawn},
                         {"specialName", n.specialName},
                         {"modelReplaces", Json::parse(n.models)},
                         {"targetMesh", Ref(id)},
                         {"rend", Ref(id)},
                         {"col", Ref(id)},
                         {"treeLeaves", Ref(id + "-leaves")},
                         {"dead", {Listener(id, "EventRecorder", "Raise", "dead")}},
                         {"respawn", {Listener(id, "EventRecorder", "Raise", "respawn")}}};
  const Json leaves = {{"id", id + "-leaves"},
                       {"components", {{{"type", "ParticleSystem"}, {"playOnAwake", false}, {"loop", false}}}}};
  const Json camera = {
      {"id", id + "-camera"},
      {"components", {{{"type", "FeedbackPlayer"}, {"feedbacks", {{{"kind", "Shake"}, {"duration", 2}}}}}}}};
  return {{"id", id},
          {"name", id},
          {"position", {0, 0, 2}},
          {"scale", {n.scale, n.scale, n.scale}},
          {"components",
           {{{"type", "BoxCollider"}},
            {{"type", "MeshRenderer"}, {"mesh", n.mesh}},
            {{"type", "EventRecorder"}},
            interactable,
            {{"type", "ItemDrawFeel"},
             {"material", "GameMaterial/" + n.material},
             {"yOffset", 1.5},
             {"range", Json::parse(n.yield)}},
            farmable}},
          {"children", {leaves, camera}}};
}

inline const char* kHubAndHero = R"([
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
])";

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
    Json objects = Json::parse(kHubAndHero);
    for (const Node& n : nodes) objects.push_back(NodeJson(n));
    tw.LoadScene(Json{{"objects", objects}}.dump());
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
  test::EventRecorder& tally(const std::string& id) { return *tw->Find(id)->GetComponent<test::EventRecorder>(); }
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
