#pragma once
// The lines of the autoplay transcript that only watch: completed station steps, unlocked
// buildings, tool upgrades, level-ups, kills, hits taken, deaths and respawns, travels between
// outside and the interiors, fog-biome changes and discovered lands.
#include <map>
#include <vector>

#include "engine/object/Ref.h"

class Building;
class Enemy;
class MaterialTaker;

namespace app {

class Bot;

class Transcript {
 public:
  explicit Transcript(Bot& bot);
  ~Transcript();
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;

  // Stations, buildings, new enemies to follow and the hero's level; a few times a second.
  void Scan();
  // The place, the fog's biome and the lands; every frame.
  void WatchWorld();
  // Hits, death and respawn; every frame once the hero is there. True on the frame he died.
  bool WatchHealth();

 private:
  struct TakerSeen {
    engine::Ref<MaterialTaker> taker;
    int step = 0;
    bool completed = false;
  };
  struct BuildingSeen {
    engine::Ref<Building> building;
    bool active = false;
  };
  struct EnemySeen {
    engine::Ref<Enemy> enemy;
    int handle = 0;
  };

  void ScanTakers();
  void ScanBuildings();
  void ScanEnemies();

  Bot& bot_;
  int swordHandle_ = 0;
  int axeHandle_ = 0;
  int pickaxeHandle_ = 0;
  std::vector<TakerSeen> takers_;
  std::vector<BuildingSeen> buildings_;
  std::vector<EnemySeen> enemies_;
  int level_ = 0;
  float lastHp_ = -1.0f;
  bool heroAlive_ = true;
  // The world as last reported: the place, the fog's biome, the lands found.
  int placeSeen_ = -1;
  int biomeSeen_ = -1;
  std::map<int, bool> landsSeen_;
};

}  // namespace app
