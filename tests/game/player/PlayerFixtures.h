#pragma once
// Scene pieces the player tests share: the world hub (save store and level manager), the hero
// with its attributes and tool holder, and the services that analytics reports go through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "player/AttributeManager.h"
#include "player/HandObjectManager.h"
#include "support/TempStoreFile.h"
#include "support/TestWorld.h"

namespace player_test {

// Sword damage 1, 2, 4 and knockback 3, 5, 8 per level; the sword at level `swordLevel`.
inline std::string HubAndHero(int swordLevel = 0) {
  return R"(
  {"id": "hub", "name": "LevelManager", "components": [
     {"type": "SaveManager"},
     {"type": "LevelManager", "saveManager": {"ref": "hub"}, "attributeManager": {"ref": "hero"}}]},
  {"id": "services", "name": "SDKManager", "components": [{"type": "SDKManager"}]},
  {"id": "hero", "name": "Hero", "tag": "Player", "components": [
     {"type": "HandObjectManager", "objects": [
        {"name": "axe", "currentType": 0}, {"name": "sword", "currentType": )" +
         std::to_string(swordLevel) + R"(}, {"name": "pickaxe", "currentType": 0}]},
     {"type": "AttributeManager", "handObjectManager": {"ref": "hero"},
      "swordTypeDamage": [1, 2, 4], "swordTypeKnockback": [3, 5, 8]}]}
)";
}

// The HUD's experience bar with its level-up panel and a pool of `poolSize` floating texts, one
// point counted every `tick` seconds, and the game camera looking down at the origin.
inline std::string Hud(int poolSize = 2, float tick = 0.25f) {
  std::string pool;
  for (int i = 0; i < poolSize; ++i) {
    // The second text is authored inactive, so it first wakes when it is needed.
    pool += std::string(i ? ", " : "") + R"({"id": "float)" + std::to_string(i) + R"(", "active": )" +
            (i == 1 ? "false" : "true") +
            R"(, "rect": {"sizeDelta": [120, 40]}, "components": [{"type": "Text"}, {"type": "ExpFeel"}]})";
  }
  return R"(
  {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10], "rotation": [45, 0, 0],
   "components": [{"type": "Camera"}]},
  {"id": "hud", "name": "HUD", "rect": {}, "components": [
     {"type": "Canvas"},
     {"type": "ExperienceBar", "delayBetweenTicks": )" +
         std::to_string(tick) + R"(,
      "experienceFill": {"ref": "fill"}, "experienceTXT": {"ref": "expText"}, "levelTXT": {"ref": "levelText"},
      "hpCurrentTXT": {"ref": "hpCurrent"}, "hpGainTXT": {"ref": "hpGain"},
      "damageCurrentTXT": {"ref": "damageCurrent"}, "damageGainTXT": {"ref": "damageGain"},
      "panel": {"ref": "panel"}, "floatingTextsParent": {"ref": "texts"}}],
   "children": [
     {"id": "fill", "rect": {}, "components": [{"type": "Image"}]},
     {"id": "expText", "rect": {}, "components": [{"type": "Text"}]},
     {"id": "levelText", "rect": {}, "components": [{"type": "Text"}]},
     {"id": "panel", "rect": {}, "children": [
        {"id": "hpCurrent", "rect": {}, "components": [{"type": "Text"}]},
        {"id": "hpGain", "rect": {}, "components": [{"type": "Text"}]},
        {"id": "damageCurrent", "rect": {}, "components": [{"type": "Text"}]},
        {"id": "damageGain", "rect": {}, "components": [{"type": "Text"}]}]},
     {"id": "texts", "rect": {}, "children": [)" +
         pool + R"(]}]}
)";
}

inline std::string Scene(const std::string& objects) { return "{\"objects\": [" + objects + "]}"; }

inline AttributeManager& HeroAttributes() { return *LevelManager::instance->attributeManager; }
inline SaveManager& Save() { return *LevelManager::instance->saveManager; }

// A store file of its own per test; the tag keeps test programs apart.
using TempStoreFile = test::TempStoreFile;

}  // namespace player_test
