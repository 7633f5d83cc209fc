// The shipped world's nineteen lands as a player meets them: every land but the first waits below
// with its bridge collapsed; feeding the site at a bridge's near end raises the land and builds
// the bridge plank by plank, the hero walks over into the next biome, and after a restart the land
// and its bridge are simply there.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ShippedWorld.h"
#include "core/FogManager.h"
#include "core/RenderingManager.h"
#include "core/LevelManager.h"
#include "core/MaterialManager.h"
#include "enemies/Enemy.h"
#include "engine/physics/RigidBody.h"
#include "player/LifeManager.h"
#include "player/MovementController.h"
#include "support/TempStoreFile.h"
#include "world/Bridge.h"
#include "world/Land.h"
#include "world/LandDynamic.h"

namespace {

// Keyed by landID, so iteration runs from the lowest id, and two lands sharing an id would leave
// one entry. The pointers belong to the world and must not be used after it is gone.
std::map<int, Land*> Lands(test::TestWorld& tw) {
  std::map<int, Land*> out;
  for (Land* land : tw->FindAll<Land>()) out[land->landID] = land;
  return out;
}

// Goes through the LifeManager singleton, so a world has to be booted first.
engine::RigidBody& HeroBody() { return *LifeManager::instance->movementController->myRigidbody; }

// The velocity is cleared too, or the hero would carry his walking or falling speed into the new
// place.
void Place(Vector3 at) {
  HeroBody().setPosition(at);
  HeroBody().setVelocity(Vector3(0.0f));
}

// Holds the stick in one direction for a while, the way a thumb would.
void Walk(test::TestWorld& tw, float x, float z, float seconds) {
  auto& input = e2e::InputOf(tw);
  input.SetAxisRaw("Horizontal", x);
  input.SetAxisRaw("Vertical", z);
  tw.Advance(seconds);
  input.SetAxisRaw("Horizontal", 0.0f);
  input.SetAxisRaw("Vertical", 0.0f);
}

// Distance over the ground: x and z only, height ignored.
float Flat(const Vector3& a, const Vector3& b) { return glm::distance(Vector2(a.x, a.z), Vector2(b.x, b.z)); }

// Every plank must be at exactly zero scale and the limits present and active. A bridge without
// limits does not count as collapsed.
bool Collapsed(const Bridge& bridge) {
  for (const auto& plank : bridge.Parts())
    if (plank->localScale() != Vector3(0.0f)) return false;
  return bridge.limits && bridge.limits->activeSelf();
}

// The tolerance covers all three axes together: a plank at 0.99 on each is about 0.017 off and
// passes, one at 0.98 is about 0.035 off and fails. The bridge must have limits, as they are read
// unconditionally.
bool Built(const Bridge& bridge) {
  for (const auto& plank : bridge.Parts())
    if (glm::distance(plank->localScale(), Vector3(1.0f)) > 0.02f) return false;
  return !bridge.limits->activeSelf();
}

TEST(WorldMap, NineteenLandsWaitBelowWithTheirBridgesCollapsedExceptTheFirstIsland) {
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  const auto lands = Lands(tw);
  // Nineteen distinct ids with 0 as the lowest and 18 as the highest mean that no id in between is
  // missing.
  ASSERT_EQ(lands.size(), 19u);
  EXPECT_EQ(lands.begin()->first, 0);
  EXPECT_EQ(lands.rbegin()->first, 18);
  for (const auto& [id, land] : lands) {
    SCOPED_TRACE(land->landName);
    if (id == 0) {
      EXPECT_TRUE(land->alreadyDiscovered);
      continue;
    }
    EXPECT_FALSE(land->alreadyDiscovered);
    ASSERT_TRUE(land->pivot && land->bridge);
    EXPECT_FLOAT_EQ(land->pivot->localPosition().y, Land::kHiddenDepth);
    EXPECT_TRUE(Collapsed(*land->bridge));
  }
  ASSERT_NE(LevelManager::instance, nullptr);
  EXPECT_EQ(LevelManager::instance->spawnPoints.size(), 5u) << "the start and one per biome";
}

TEST(WorldMap, FeedingTheWestSiteRaisesMireGateAndTheHeroWalksOverIntoTheSwamp) {
  // Declared outside the inner block so that the file outlives the first world. That world is
  // destroyed at the end of the block, before the second one opens the same file, which is what
  // makes this a restart.
  test::TempStoreFile file("world-map");
  {
    test::TestWorld tw(test::TestWorldOptions::WithStore(file.Open()));
    ASSERT_TRUE(e2e::Boot(tw));
    e2e::Tap(tw, "Play");
    tw.Advance(0.5f);
    Land& mire = *Lands(tw).at(3);
    ASSERT_EQ(mire.landName, "Mire Gate");
    MaterialManager::instance->AddResources();

    // The site stands 3 in from the west edge on the bridge line; the hero stands in it until fed.
    Place(Vector3(-37.0f, 0.0f, 0.0f));
    // One wait covers the feeding, the land's rise and the building of the bridge; all three are
    // checked as finished below.
    tw.Advance(8.0f);
    EXPECT_TRUE(mire.alreadyDiscovered);
    EXPECT_EQ(tw.store().GetInt("Land 3"), 1);
    EXPECT_NEAR(mire.pivot->localPosition().y, 0.0f, 0.01f) << "risen";
    EXPECT_NEAR(mire.pivot->localScale().x, 1.0f, 0.01f);
    EXPECT_TRUE(Built(*mire.bridge));
    EXPECT_FALSE(Lands(tw).at(4)->alreadyDiscovered) << "the land beyond waits for its own site";

    FogManager* fog = tw->FindFirst<FogManager>();
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->biome, 0);
    // Seven seconds due west from around x = -37 must take him past -58. The height check then
    // tells a walk over the planks from a fall beside them.
    Walk(tw, -1.0f, 0.0f, 7.0f);
    const Vector3 at = HeroBody().position();
    EXPECT_LT(at.x, -58.0f) << "over the bridge onto Mire Gate";
    EXPECT_GT(at.y, -0.5f) << "on the planks, not in the sea";
    EXPECT_EQ(fog->biome, 2) << "the swamp's fog";

    // Keeps pushing west to reach the land's far edge, where he must be held short of -96.
    Walk(tw, -1.0f, 0.0f, 3.0f);
    EXPECT_GT(HeroBody().position().x, -96.0f) << "the far edge keeps him on the land";
    EXPECT_EQ(LevelManager::instance->playerSpawnIndex, 3) << "the swamp's spawn point";
    // Written out before the block ends, since the second world knows of the discovery only
    // through the file.
    tw->store().Flush();
  }
  test::TestWorld again(test::TestWorldOptions::WithStore(file.Open()));
  ASSERT_TRUE(e2e::Boot(again));
  // A different object from the one above, belonging to the second world. No time is advanced
  // after booting, so the exact height shows that the land was placed and not raised again.
  Land& mire = *Lands(again).at(3);
  EXPECT_TRUE(mire.alreadyDiscovered);
  EXPECT_FLOAT_EQ(mire.pivot->localPosition().y, 0.0f) << "simply there, no rise";
  EXPECT_TRUE(Built(*mire.bridge));
  EXPECT_FLOAT_EQ(Lands(again).at(4)->pivot->localPosition().y, Land::kHiddenDepth);
}

TEST(WorldMap, BirchShoresCampAppearsASecondAfterTheSouthSiteIsFed) {
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  e2e::Tap(tw, "Play");
  tw.Advance(0.5f);
  // Null if land 1 were a plain Land, which has no camp to check.
  auto* shore = dynamic_cast<LandDynamic*>(Lands(tw).at(1));
  ASSERT_NE(shore, nullptr);
  ASSERT_EQ(shore->enemies.size(), 3u);
  for (const auto& e : shore->enemies) EXPECT_FALSE(e->IsAlive()) << "waiting for the land";

  MaterialManager::instance->AddResources();
  Place(Vector3(0.0f, 0.0f, -37.0f));
  // Stops on the frame of the discovery, because the camp's delay is timed from there: nobody is
  // alive after 0.9 s, everybody after 1.1 s.
  for (int f = 0; f < 600 && !shore->alreadyDiscovered; ++f) tw.Step();
  ASSERT_TRUE(shore->alreadyDiscovered);
  tw.Advance(0.9f);
  for (const auto& e : shore->enemies) EXPECT_FALSE(e->IsAlive()) << "not yet";
  tw.Advance(0.2f);
  for (const auto& e : shore->enemies) {
    EXPECT_TRUE(e->IsAlive());
    const Vector3 at = e->transform().position();
    // The second component of these Vector2s is the world's z, so the land's middle is at x = 0, z
    // = -76.
    EXPECT_LT(glm::distance(Vector2(at.x, at.z), Vector2(0.0f, -76.0f)), 8.0f) << "in the middle of the land";
  }
  EXPECT_EQ(shore->enemiesToKill, 3);
}

// Each door on its land, the room below the world it leads to, and the mode inside.
struct Door {
  const char* name;
  // Both are world positions. The hero is set 3 south of the door and arrives 16 south of the
  // room's point.
  Vector3 door;
  Vector3 room;
  RenderingMode mode;
};

TEST(WorldMap, EveryDoorLeadsIntoItsRoomAndItsWayOutBackToTheDoorstep) {
  const Door doors[] = {
      {"Slime Burrow", {0, 0, -86}, {1000, -40, 0}, RenderingMode::Dungeons},
      {"Rotting Cellar", {-188, 0, 10}, {1150, -40, 0}, RenderingMode::Dungeons},
      {"Sandstone Vault", {188, 0, 66}, {1300, -40, 0}, RenderingMode::Dungeons},
      {"Frozen Keep", {30, 0, 198}, {1450, -40, 0}, RenderingMode::Dungeons},
      {"Moonlit Sanctuary", {56, 0, -66}, {1600, -40, 0}, RenderingMode::Sanctuary},
  };
  test::TestWorld tw;
  // The keys are set before booting so that every land is already discovered and each door can be
  // reached without feeding a site.
  for (int id = 0; id < LevelManager::kLandCount; ++id) tw.store().SetInt("Land " + std::to_string(id), 1);
  ASSERT_TRUE(e2e::Boot(tw));
  e2e::Tap(tw, "Play");
  tw.Advance(0.5f);
  auto* dungeonLights = tw->Find("Dungeon Lights", true);
  auto* sanctuaryLights = tw->Find("Sanctuary Lights", true);
  ASSERT_TRUE(dungeonLights && sanctuaryLights);
  for (const Door& d : doors) {
    SCOPED_TRACE(d.name);
    // From the doorstep, 3 south of the door, the hero walks north into it.
    Place(d.door + Vector3(0, 0, -3));
    tw.Advance(0.5f);
    Walk(tw, 0.0f, 1.0f, 1.0f);
    // Time for the change of place to finish before mode, position and lights are read.
    tw.Advance(3.0f);
    ASSERT_EQ(RenderingManager::instance->renderingMode, d.mode);
    // Measured in full 3D, so the room's depth counts: for Slime Burrow the arrival is (1000, -40,
    // -16).
    EXPECT_LT(glm::distance(HeroBody().position(), d.room + Vector3(0, 0, -16)), 1.0f) << "at the arrival";
    EXPECT_EQ(dungeonLights->activeSelf(), d.mode == RenderingMode::Dungeons);
    EXPECT_EQ(sanctuaryLights->activeSelf(), d.mode == RenderingMode::Sanctuary);
    // The way out is 3 behind the arrival.
    Walk(tw, 0.0f, -1.0f, 1.0f);
    tw.Advance(3.0f);
    // An assertion that stops the test, because the next door is tried from the open and would
    // mean nothing if he were still inside.
    ASSERT_EQ(RenderingManager::instance->renderingMode, RenderingMode::Outside);
    EXPECT_LT(Flat(HeroBody().position(), d.door + Vector3(0, 0, -3)), 1.5f) << "back on the doorstep";
  }
}

}  // namespace
