/*
 * Writes a running account of the game by comparing the world with what was last seen of it. Scan
 * covers stations, buildings, enemies and the hero's level, WatchWorld covers places, biomes and
 * lands, and WatchHealth covers hits, deaths and respawns. What is met for the first time mostly
 * sets a starting value without a message, so only later changes are told. Tool upgrades and kills
 * come through event handlers instead, which the destructor takes off again.
 */
#include "app/autoplay/Transcript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/autoplay/Bot.h"
#include "buildings/Building.h"
#include "buildings/MaterialTaker.h"
#include "core/FogManager.h"
#include "core/RenderingManager.h"
#include "enemies/Boss.h"
#include "enemies/Enemy.h"
#include "enemies/MushroomEnemy.h"
#include "enemies/SkeletonMiniBossEnemy.h"
#include "enemies/SlimeEnemy.h"
#include "engine/core/World.h"
#include "player/ExperienceBar.h"
#include "player/HandObjectManager.h"
#include "player/LifeManager.h"
#include "world/Land.h"

namespace app {

namespace {

// Indexed by the number of the rendering mode, so the order must follow that enum. WatchWorld
// checks against the length 3 written out as a number, and against 4 for the biomes below; a new
// entry needs both changed.
const char* kPlaceNames[] = {"outside", "a dungeon", "a sanctuary"};
const char* kBiomeNames[] = {"forest", "desert", "swamp", "winter"};

// The kind of an enemy as the transcript names it.
const char* KindOf(const Enemy& e) {
  // The first match wins, so a more specific type has to be tested before any type it derives
  // from.
  if (dynamic_cast<const Boss*>(&e)) return "boss";
  if (dynamic_cast<const SkeletonMiniBossEnemy*>(&e)) return "mini-boss";
  if (dynamic_cast<const SkeletonEnemy*>(&e)) return "skeleton";
  if (dynamic_cast<const SlimeEnemy*>(&e)) return "slime";
  if (dynamic_cast<const MushroomEnemy*>(&e)) return "mushroom";
  return "enemy";
}

// A station is named by the building it stands in.
std::string TakerName(const MaterialTaker& taker) {
  if (const Building* building = taker.GetComponentInParent<Building>()) return building->sceneObject().name();
  return taker.sceneObject().name();
}

// Halves go away from zero: 2.5 becomes 3.
int Rounded(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace

// The upgrade events are static and the handlers capture this, so the handles are kept for the
// destructor to remove.
Transcript::Transcript(Bot& bot) : bot_(bot) {
  swordHandle_ = HandObjectManager::swordUpgraded.Add([this](int l) { bot_.Print("sword upgraded to " + std::to_string(l)); });
  axeHandle_ = HandObjectManager::axeUpgraded.Add([this](int l) { bot_.Print("axe upgraded to " + std::to_string(l)); });
  pickaxeHandle_ =
      HandObjectManager::pickaxeUpgraded.Add([this](int l) { bot_.Print("pickaxe upgraded to " + std::to_string(l)); });
}

Transcript::~Transcript() {
  // An enemy that still exists would otherwise call a handler whose transcript is gone; one that
  // no longer exists gives null and is passed over.
  for (EnemySeen& seen : enemies_)
    if (Enemy* e = seen.enemy.get()) e->enemyKilled.Remove(seen.handle);
  HandObjectManager::swordUpgraded.Remove(swordHandle_);
  HandObjectManager::axeUpgraded.Remove(axeHandle_);
  HandObjectManager::pickaxeUpgraded.Remove(pickaxeHandle_);
}

void Transcript::Scan() {
  ScanTakers();
  ScanBuildings();
  ScanEnemies();
  const int level = ExperienceBar::instance ? ExperienceBar::instance->level : 1;
  // A level_ of 0 means no scan has been made yet, so the level the hero starts with is not
  // announced.
  if (level_ != 0 && level > level_) bot_.Print("hero reached level " + std::to_string(level));
  level_ = level;
}

void Transcript::ScanTakers() {
  for (MaterialTaker* taker : bot_.world().FindAll<MaterialTaker>()) {
    auto seen = std::find_if(takers_.begin(), takers_.end(), [&](const TakerSeen& s) { return s.taker.get() == taker; });
    // Besides the completed flag, a step counts as done when the taker is not ready and no
    // material is still needed. With amounts left of 0 and 3 the second one makes it false. The
    // test for more than 0 materials keeps an empty list from passing as done.
    const bool done = taker->completed || (!taker->ready && taker->GetTotalMaterialsNeeded() > 0 &&
                                           [&] {
                                             for (int i = 0; i < taker->GetTotalMaterialsNeeded(); ++i)
                                               if (taker->GetCurrentAmountNeeded(i) > 0) return false;
                                             return true;
                                           }());
    if (seen == takers_.end()) {
      takers_.push_back({engine::Ref<MaterialTaker>(taker), taker->CurrentStep(), done});
      continue;
    }
    // A step's needs met, or (seen late) a step further on: either way one step was finished.
    if ((done && !seen->completed) || (!done && taker->CurrentStep() > seen->step && !seen->completed))
      bot_.Print("step completed at " + TakerName(*taker));
    // Stored after the comparison, which needs the old values. A step reported when its needs were
    // met leaves completed true, so moving from step 2 to step 3 afterwards does not report it
    // again.
    seen->step = taker->CurrentStep();
    seen->completed = done;
  }
}

void Transcript::ScanBuildings() {
  for (Building* building : bot_.world().FindAll<Building>(true)) {
    auto seen = std::find_if(buildings_.begin(), buildings_.end(),
                             [&](const BuildingSeen& s) { return s.building.get() == building; });
    // A building counts only when it is both unlocked and active in the scene, so the message
    // waits for whichever comes later.
    const bool in = building->unlocked && building->sceneObject().activeInHierarchy();
    if (seen == buildings_.end()) {
      buildings_.push_back({engine::Ref<Building>(building), in});
      continue;
    }
    if (in && !seen->active) bot_.Print("building unlocked: " + building->sceneObject().name());
    seen->active = in;
  }
}

void Transcript::ScanEnemies() {
  for (Enemy* e : bot_.world().FindAll<Enemy>()) {
    // Keeps each enemy to a single handler; a second one would print the same kill twice.
    const bool known = std::any_of(enemies_.begin(), enemies_.end(), [&](const EnemySeen& s) { return s.enemy.get() == e; });
    if (known) continue;
    EnemySeen seen;
    seen.enemy = e;
    seen.handle = e->enemyKilled.Add([this](Enemy* dead) {
      bot_.Print("killed " + dead->sceneObject().name() + " (" + KindOf(*dead) + ")");
    });
    enemies_.push_back(seen);
  }
}

void Transcript::WatchWorld() {
  if (RenderingManager* r = RenderingManager::instance) {
    const int place = static_cast<int>(r->renderingMode);
    // A negative placeSeen_ means no place has been noted yet, so the first one is not told as a
    // journey. The range test guards the table look-up.
    if (placeSeen_ >= 0 && place != placeSeen_ && place >= 0 && place < 3)
      bot_.Print(std::string("travelled to ") + kPlaceNames[place]);
    placeSeen_ = place;
  }
  if (FogManager* fog = bot_.world().FindFirst<FogManager>()) {
    if (biomeSeen_ >= 0 && fog->biome != biomeSeen_ && fog->biome >= 0 && fog->biome < 4)
      bot_.Print(std::string("entered the ") + kBiomeNames[fog->biome]);
    biomeSeen_ = fog->biome;
  }
  for (Land* land : bot_.world().FindAll<Land>()) {
    // try_emplace adds an entry only for an id not seen before and otherwise returns the old one
    // untouched. A land already discovered when first met is therefore not announced.
    auto [it, added] = landsSeen_.try_emplace(land->landID, land->alreadyDiscovered);
    if (!added && land->alreadyDiscovered && !it->second)
      bot_.Print("discovered land " + std::to_string(land->landID) + " (" + land->landName + ")");
    it->second = land->alreadyDiscovered;
  }
}

// Returns true only on the call that first finds the hero dead, not for as long as he stays so.
bool Transcript::WatchHealth() {
  LifeManager* life = bot_.Health();
  if (!life) return false;
  const bool died = heroAlive_ && !life->alive;
  if (died) {
    bot_.Print("died");
  } else if (!heroAlive_ && life->alive) {
    bot_.Print("respawned with " + std::to_string(Rounded(life->hp)) + " health");
  }
  heroAlive_ = life->alive;
  // Only a living hero is reported as hit, so a fatal blow appears just as a death. A fall from 80
  // to 65 with a maximum of 100 prints "hit for 15 (health 65/100)", while drops of 0.01 or less
  // are passed over.
  if (life->alive && lastHp_ >= 0.0f && life->hp < lastHp_ - 0.01f)
    bot_.Print("hit for " + std::to_string(Rounded(lastHp_ - life->hp)) + " (health " + std::to_string(Rounded(life->hp)) +
               "/" + std::to_string(Rounded(life->MaxHP())) + ")");
  // Updated on healing as well, so the next hit is measured from the health the hero really had.
  lastHp_ = life->hp;
  return died;
}

}  // namespace app
