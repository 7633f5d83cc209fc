#pragma once
// A small world for the deposit-station tests: the hub (store, inventory, experience bar, sound
// cues, fly-ins, adverts, analytics), the hero with his tool holder and a body that sets off
// trigger volumes, and stations built the way the shipped lands build them: a taker volume with
// its ground marker, its info trigger and its panel, optionally under a building. Every taker
// event list also reports to a TakerEvents component, so the tests see what was raised.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "buildings/BaseCampfire.h"
#include "buildings/Building.h"
#include "buildings/BuildingInfo.h"
#include "buildings/InteractionArea.h"
#include "buildings/MaterialTaker.h"
#include "buildings/NeedInfo.h"
#include "buildings/UpgradeBuilding.h"
#include "core/GameMaterial.h"
#include "core/LevelManager.h"
#include "core/MaterialManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "player/ExperienceBar.h"
#include "player/HandObjectManager.h"
#include "presentation/AudioManager.h"
#include "support/TempStoreFile.h"
#include "support/TestWorld.h"

namespace taker_test {

// Writes down the taker events, by the name bound as the listener's argument.
class TakerEvents : public engine::Behaviour {
 public:
  std::vector<std::string> raised;
  void Raise(std::string what) { raised.push_back(std::move(what)); }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& r : raised) n += r == what ? 1 : 0;
    return n;
  }
};

inline std::string Listener(const std::string& target, const std::string& component, const std::string& method,
                            const std::string& argJson = "") {
  return R"({"target": {"ref": ")" + target + R"("}, "component": ")" + component + R"(", "method": ")" + method +
         "\"" + (argJson.empty() ? std::string() : R"(, "arg": )" + argJson) + "}";
}

// One need: material asset name and amount.
struct Need {
  std::string material;
  int amount;
};
struct StepDef {
  int levelNeeded = 0;
  std::vector<Need> needs;
};

inline std::string StepsJson(const std::vector<StepDef>& steps) {
  std::string out = "[";
  for (size_t s = 0; s < steps.size(); ++s) {
    out += (s ? ", " : "") + std::string(R"({"levelNeeded": )") + std::to_string(steps[s].levelNeeded) + R"(, "needs": [)";
    for (size_t i = 0; i < steps[s].needs.size(); ++i)
      out += (i ? ", " : "") + std::string(R"({"relatedMaterial": "GameMaterial/)") + steps[s].needs[i].material +
             R"(", "amount": )" + std::to_string(steps[s].needs[i].amount) + "}";
    out += "]}";
  }
  return out + "]";
}

// One station as the scene data authors it. Object ids derive from `name`.
struct Station {
  std::string name = "station";
  std::string takerId = "forge";
  float x = 0.0f;  // stations stand apart along x
  std::vector<StepDef> steps;  // ignored when the building brings its own data
  bool usingInfo = true;
  bool showInterstitial = true;
  std::string infoName;  // empty: name + "-panel"
  bool showReward = false;
  int rewardSlots = 0;
  // Extra listeners of NeedsCompleted / AllNeedsCompleted (JSON objects, comma separated).
  std::string onStep;
  std::string onAll;
  // Building around the taker: empty for a bare taker, else its component JSON (without the
  // closing brace), e.g. {"type": "SwordForge", "id": "sword", "unlocked": true, ...
  std::string building;
  bool buildingActive = true;
};

inline std::string PanelJson(const Station& s) {
  const std::string p = s.name + "-panel";
  std::string rows, rowRefs, rewards, rewardRefs, masks, icons, bgs, sprites;
  for (int i = 0; i < BuildingInfo::kMaxRows; ++i) {
    const std::string r = p + "-row" + std::to_string(i);
    rows += R"(, {"id": ")" + r + R"(", "rect": {}, "components": [{"type": "NeedInfo", "infoText": {"ref": ")" + r +
            R"(-text"}, "rend": {"ref": ")" + r + R"(-icon"}}], "children": [
              {"id": ")" + r + R"(-text", "rect": {}, "components": [{"type": "Text"}]},
              {"id": ")" + r + R"(-icon", "rect": {}, "components": [{"type": "Image"}]}]})";
    rowRefs += (i ? ", " : "") + std::string(R"({"ref": ")") + r + "\"}";
  }
  for (int i = 0; i < s.rewardSlots; ++i) {
    const std::string r = p + "-reward" + std::to_string(i);
    rewards += (i ? ", " : "") + std::string(R"({"id": ")") + r + R"(", "rect": {}, "children": [
              {"id": ")" + r + R"(-mask", "rect": {}}, {"id": ")" + r + R"(-icon", "rect": {}, "components": [{"type": "Image"}]},
              {"id": ")" + r + R"(-bg", "rect": {}, "components": [{"type": "Image"}]}]})";
    rewardRefs += (i ? ", " : "") + std::string(R"({"ref": ")") + r + "\"}";
    masks += (i ? ", " : "") + std::string(R"({"ref": ")") + r + "-mask\"}";
    icons += (i ? ", " : "") + std::string(R"({"ref": ")") + r + "-icon\"}";
    bgs += (i ? ", " : "") + std::string(R"({"ref": ")") + r + "-bg\"}";
    sprites += (i ? ", " : "") + std::string(R"("sprites/Wood")");
  }
  const std::string infoName = s.infoName.empty() ? p : s.infoName;
  return R"({"id": ")" + p + R"(", "rect": {}, "position": [0, 3, 0], "components": [
      {"type": "Canvas", "renderMode": "WorldSpace"},
      {"type": "BuildingInfo", "infoName": ")" + infoName + R"(", "showReward": )" + (s.showReward ? "true" : "false") +
         R"(, "rewardIcons": [)" + sprites + R"(], "pivot": {"ref": ")" + p + R"(-pivot"}, "rewardPivot": {"ref": ")" + p + R"(-rewards"},
       "rend": {"ref": ")" + p + R"(-bg"}, "levelNeededText": {"ref": ")" + p + R"(-level-text"},
       "levelNeededParent": {"ref": ")" + p + R"(-level"}, "completedTxt": {"ref": ")" + p + R"(-done"},
       "needs": [)" + rowRefs + R"(], "yPositions": [0, -0.6, -1.2, -1.8, -2.4],
       "rewards": [)" + rewardRefs + R"(], "rewardIconMask": [)" + masks + R"(], "rewardIcon": [)" + icons +
         R"(], "rewardIconBg": [)" + bgs + R"(]}],
     "children": [{"id": ")" + p + R"(-pivot", "rect": {}, "children": [
       {"id": ")" + p + R"(-bg", "rect": {"sizeDelta": [2.5, 1.0]}, "components": [{"type": "Image"}]},
       {"id": ")" + p + R"(-level", "rect": {}, "children": [
          {"id": ")" + p + R"(-level-text", "rect": {}, "components": [{"type": "Text"}]}]},
       {"id": ")" + p + R"(-done", "rect": {}},
       {"id": ")" + p + R"(-rewards", "rect": {}, "children": [)" + rewards + "]}" + rows + "]}]}";
}

inline std::string StationJson(const Station& s) {
  const std::string t = s.name + "-taker";
  const std::string taker = R"({"id": ")" + t + R"(", "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"type": "TakerEvents"},
      {"type": "MaterialTaker", "id": ")" + s.takerId + R"(", "usingInfo": )" + (s.usingInfo ? "true" : "false") +
         R"(, "showInterstitial": )" + (s.showInterstitial ? "true" : "false") + R"(, "steps": )" + StepsJson(s.steps) +
         R"(, "targetPoint": {"ref": ")" + t + R"("}, "area": {"ref": ")" + s.name + R"(-marker"},
       "infoArea": {"ref": ")" + s.name + R"(-info"}, "info": {"ref": ")" + s.name + R"(-panel"},
       "interactionArea": {"ref": ")" + s.name + R"(-ground"},
       "NeedsCompleted": [)" + Listener(t, "TakerEvents", "Raise", "\"step\"") + (s.onStep.empty() ? "" : ", " + s.onStep) +
         R"(], "AllNeedsCompleted": [)" + Listener(t, "TakerEvents", "Raise", "\"all\"") +
         (s.onAll.empty() ? "" : ", " + s.onAll) + R"(]}],
     "children": [
      {"id": ")" + s.name + R"(-ground", "components": [
         {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
         {"type": "InteractionArea", "interactionType": "MaterialTaker", "area": {"ref": ")" + s.name +
         R"(-marker"}, "materialTaker": {"ref": ")" + t + R"("}}],
       "children": [{"id": ")" + s.name + R"(-marker", "components": [{"type": "MeshRenderer", "mesh": "meshes/Cube"}]}]},
      {"id": ")" + s.name + R"(-info", "components": [
         {"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 6]},
         {"type": "InfoArea", "info": {"ref": ")" + s.name + R"(-panel"}}]},
      )" + PanelJson(s) + "]}";
  const std::string at = R"(, "position": [)" + std::to_string(s.x) + ", 0, 0]";
  if (s.building.empty()) {
    // A bare taker stands where the station is.
    return taker.substr(0, taker.find(", \"components\"")) + at + taker.substr(taker.find(", \"components\""));
  }
  return R"({"id": ")" + s.name + "\"" + at + R"(, "active": )" +
         (s.buildingActive ? "true" : "false") + R"(, "components": [)" + s.building + R"(}], "children": [)" + taker +
         "]}";
}

// Every station object is found by a name equal to its id.
inline std::string Named(const std::string& json) {
  static const std::regex id(R"re(\{"id": "([^"]+)")re");
  return std::regex_replace(json, id, R"({"id": "$1", "name": "$1")");
}

// The hub and the hero. The hero's tools have four levels each.
inline const char* kHubAndHero = R"(
  {"id": "hub", "name": "LevelManager", "components": [
     {"type": "SaveManager"},
     {"type": "LevelManager", "saveManager": {"ref": "hub"}},
     {"type": "MaterialManager"},
     {"type": "ExperienceBar"},
     {"type": "AudioManager"},
     {"type": "ParticleFeelManager"},
     {"type": "AdsManager"},
     {"type": "SDKManager"}]},
  {"id": "hero", "name": "Hero", "tag": "Player", "position": [-50, 0, 0], "components": [
     {"type": "BoxCollider", "size": [0.5, 1, 0.5]},
     {"type": "RigidBody", "useGravity": false},
     {"type": "HandObjectManager", "objects": [
        {"name": "axe", "types": ["meshes/Cube", "meshes/Rock", "meshes/Tree", "meshes/Cube"]},
        {"name": "sword", "types": ["meshes/Cube", "meshes/Rock", "meshes/Tree", "meshes/Cube"]},
        {"name": "pickaxe", "types": ["meshes/Cube", "meshes/Rock", "meshes/Tree", "meshes/Cube"]}]}]}
)";

inline GameMaterial* Material(const std::string& name) {
  return engine::Resources::Load<GameMaterial>(std::string(MaterialManager::kMaterialFolder) + "/" + name);
}

// A store file of its own per test; the tag keeps test programs apart.
using TempStoreFile = test::TempStoreFile;

// One run of the game with the hub, the hero and the given stations, started (one frame).
class Game {
 public:
  explicit Game(const std::vector<Station>& stations, std::unique_ptr<engine::KeyValueStore> store = nullptr,
                float frameRate = 60.0f, const std::string& extraObjects = "")
      : tw(Options(std::move(store), frameRate)) {
    std::string objects = kHubAndHero;
    if (!extraObjects.empty()) objects += ",\n" + extraObjects;
    for (const Station& s : stations) objects += ",\n" + Named(StationJson(s));
    tw.LoadScene("{\"objects\": [" + objects + "]}");
    tw.Step();
    for (const Station& s : stations) xs[s.name] = s.x;
  }

  // Puts the hero on the station and lets physics notice; returns the game time he was seen in.
  float Enter(const std::string& station) {
    hero().transform().setPosition({xs[station], 0.0f, 0.0f});
    MaterialTaker& t = taker(station);
    for (int i = 0; i < 10 && !t.startCountingAmount; ++i) tw.Step();
    return engine::Time::time;
  }
  void Leave() {
    hero().transform().setPosition({-50.0f, 0.0f, 0.0f});
    tw.Step(3);
  }

  void Give(const std::string& material, int amount) { MaterialManager::instance->Modify(Material(material), amount); }
  int held(const std::string& material) { return MaterialManager::instance->inventory.AmountOf(material); }
  void SetLevel(int level) { ExperienceBar::instance->level = level; }

  SceneObject& hero() { return *tw->Find("Hero"); }
  MaterialTaker& taker(const std::string& s) { return *tw->Find(s + "-taker", true)->GetComponent<MaterialTaker>(); }
  TakerEvents& events(const std::string& s) { return *tw->Find(s + "-taker", true)->GetComponent<TakerEvents>(); }
  BuildingInfo& panel(const std::string& s) { return *tw->Find(s + "-panel")->GetComponent<BuildingInfo>(); }
  InteractionArea& ground(const std::string& s) { return *tw->Find(s + "-ground")->GetComponent<InteractionArea>(); }
  SceneObject& object(const std::string& id) { return *tw->Find(id, true); }
  std::string rowText(const std::string& s, int i) {
    return tw->Find(s + "-panel-row" + std::to_string(i) + "-text")->GetComponent<engine::Text>()->text;
  }
  Color markerColor(const std::string& s) {
    return tw->Find(s + "-marker")->GetComponent<engine::MeshRenderer>()->material()->color();
  }
  int Logged(const std::string& message) {
    int n = 0;
    for (const auto& e : tw.log().entries()) n += e.message == message ? 1 : 0;
    return n;
  }

  test::TestWorld tw;
  std::map<std::string, float> xs;

 private:
  static test::TestWorldOptions Options(std::unique_ptr<engine::KeyValueStore> store, float frameRate) {
    test::TestWorldOptions o;
    o.store = std::move(store);
    o.frameRate = frameRate;
    return o;
  }
};

}  // namespace taker_test
