#pragma once
// A small world for the deposit-station tests: the hub (store, inventory, experience bar, sound
// cues, fly-ins, adverts, analytics), the hero with his tool holder and a body that sets off
// trigger volumes, and stations built the way the shipped lands build them: a taker volume with
// its ground marker, its info trigger and its panel, optionally under a building. Every taker
// event list also reports to an EventRecorder, so the tests see what was raised.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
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
#include "support/EventRecorder.h"
#include "support/SceneJson.h"
#include "support/TempStoreFile.h"
#include "support/TestWorld.h"

namespace taker_test {

using Json = test::SceneJson;
using test::Listener;
using test::Ref;

// One need: material asset name and amount.
struct Need {
  std::string material;
  int amount;
};
struct StepDef {
  int levelNeeded = 0;
  std::vector<Need> needs;
};

inline Json StepsJson(const std::vector<StepDef>& steps) {
  Json out = Json::array();
  for (const StepDef& step : steps) {
    Json needs = Json::array();
    for (const Need& need : step.needs)
      needs.push_back({{"relatedMaterial", "GameMaterial/" + need.material}, {"amount", need.amount}});
    out.push_back({{"levelNeeded", step.levelNeeded}, {"needs", needs}});
  }
  return out;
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
  // Extra listeners of NeedsCompleted / AllNeedsCompleted.
  std::vector<Json> onStep;
  std::vector<Json> onAll;
  // Building around the taker: null for a bare taker, else its component, e.g.
  // {{"type", "SwordForge"}, {"id", "sword"}, {"unlocked", true}}.
  Json building;
  bool buildingActive = true;
};

inline Json PanelJson(const Station& s) {
  const std::string p = s.name + "-panel";
  const auto text = [](const std::string& id) { return Json{{"id", id}, {"rect", Json::object()}, {"components", {{{"type", "Text"}}}}}; };
  const auto image = [](const std::string& id, Json rect = Json::object()) {
    return Json{{"id", id}, {"rect", rect}, {"components", {{{"type", "Image"}}}}};
  };
  Json rows = Json::array(), rowRefs = Json::array();
  for (int i = 0; i < BuildingInfo::kMaxRows; ++i) {
    const std::string r = p + "-row" + std::to_string(i);
    rows.push_back({{"id", r},
                    {"rect", Json::object()},
                    {"components", {{{"type", "NeedInfo"}, {"infoText", Ref(r + "-text")}, {"rend", Ref(r + "-icon")}}}},
                    {"children", {text(r + "-text"), image(r + "-icon")}}});
    rowRefs.push_back(Ref(r));
  }
  Json rewards = Json::array(), rewardRefs = Json::array(), masks = Json::array(), icons = Json::array(),
       bgs = Json::array(), sprites = Json::array();
  for (int i = 0; i < s.rewardSlots; ++i) {
    const std::string r = p + "-reward" + std::to_string(i);
    rewards.push_back({{"id", r},
                       {"rect", Json::object()},
                       {"children", {{{"id", r + "-mask"}, {"rect", Json::object()}}, image(r + "-icon"), image(r + "-bg")}}});
    rewardRefs.push_back(Ref(r));
    masks.push_back(Ref(r + "-mask"));
    icons.push_back(Ref(r + "-icon"));
    bgs.push_back(Ref(r + "-bg"));
    sprites.push_back("sprites/Wood");
  }
  const Json info = {{"type", "BuildingInfo"},
                     {"infoName", s.infoName.empty() ? p : s.infoName},
                     {"showReward", s.showReward},
                     {"rewardIcons", sprites},
                     {"pivot", Ref(p + "-pivot")},
                     {"rewardPivot", Ref(p + "-rewards")},
                     {"rend", Ref(p + "-bg")},
                     {"levelNeededText", Ref(p + "-level-text")},
                     {"levelNeededParent", Ref(p + "-level")},
                     {"completedTxt", Ref(p + "-done")},
                     {"needs", rowRefs},
                     {"yPositions", {0, -0.6, -1.2, -1.8, -2.4}},
                     {"rewards", rewardRefs},
                     {"rewardIconMask", masks},
                     {"rewardIcon", icons},
                     {"rewardIconBg", bgs}};
  Json pivotChildren = {image(p + "-bg", {{"sizeDelta", {2.5, 1.0}}}),
                        {{"id", p + "-level"}, {"rect", Json::object()}, {"children", {text(p + "-level-text")}}},
                        {{"id", p + "-done"}, {"rect", Json::object()}},
                        {{"id", p + "-rewards"}, {"rect", Json::object()}, {"children", rewards}}};
  for (const Json& row : rows) pivotChildren.push_back(row);
  return {{"id", p},
          {"rect", Json::object()},
          {"position", {0, 3, 0}},
          {"components", {{{"type", "Canvas"}, {"renderMode", "WorldSpace"}}, info}},
          {"children", {{{"id", p + "-pivot"}, {"rect", Json::object()}, {"children", pivotChildren}}}}};
}

inline Json StationJson(const Station& s) {
  const std::string t = s.name + "-taker";
  const auto trigger = [](float x, float y, float z) {
    return Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {x, y, z}}};
  };
  Json onStep = {Listener(t, "EventRecorder", "Raise", "step")};
  for (const Json& l : s.onStep) onStep.push_back(l);
  Json onAll = {Listener(t, "EventRecorder", "Raise", "all")};
  for (const Json& l : s.onAll) onAll.push_back(l);
  const Json taker = {{"type", "MaterialTaker"},
                      {"id", s.takerId},
                      {"usingInfo", s.usingInfo},
                      {"showInterstitial", s.showInterstitial},
                      {"steps", StepsJson(s.steps)},
                      {"targetPoint", Ref(t)},
                      {"area", Ref(s.name + "-marker")},
                      {"infoArea", Ref(s.name + "-info")},
                      {"info", Ref(s.name + "-panel")},
                      {"interactionArea", Ref(s.name + "-ground")},
                      {"NeedsCompleted", onStep},
                      {"AllNeedsCompleted", onAll}};
  const Json ground = {
      {"id", s.name + "-ground"},
      {"components",
       {trigger(2, 2, 2),
        {{"type", "InteractionArea"},
         {"interactionType", "MaterialTaker"},
         {"area", Ref(s.name + "-marker")},
         {"materialTaker", Ref(t)}}}},
      {"children", {{{"id", s.name + "-marker"}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "meshes/Cube"}}}}}}}};
  const Json infoArea = {{"id", s.name + "-info"},
                         {"components", {trigger(6, 2, 6), {{"type", "InfoArea"}, {"info", Ref(s.name + "-panel")}}}}};
  const Json position = {s.x, 0, 0};
  Json object = {{"id", t}};
  // A bare taker stands where the station is; under a building the building does.
  if (s.building.is_null()) object["position"] = position;
  object["components"] = {trigger(2, 2, 2), {{"type", "EventRecorder"}}, taker};
  object["children"] = {ground, infoArea, PanelJson(s)};
  if (s.building.is_null()) return object;
  return {{"id", s.name}, {"position", position}, {"active", s.buildingActive}, {"components", {s.building}}, {"children", {object}}};
}

// Every station object is found by a name equal to its id.
inline Json Named(Json object) {
  if (object.contains("id") && !object.contains("name")) object["name"] = object["id"];
  if (object.contains("children"))
    for (Json& child : object["children"]) child = Named(child);
  return object;
}

// The hub and the hero. The hero's tools have four levels each.
inline const char* kHubAndHero = R"([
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
])";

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
    Json objects = Json::parse(kHubAndHero);
    if (!extraObjects.empty())
      for (const Json& extra : Json::parse("[" + extraObjects + "]")) objects.push_back(extra);
    for (const Station& s : stations) objects.push_back(Named(StationJson(s)));
    tw.LoadScene(Json{{"objects", objects}}.dump());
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
  test::EventRecorder& events(const std::string& s) {
    return *tw->Find(s + "-taker", true)->GetComponent<test::EventRecorder>();
  }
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
