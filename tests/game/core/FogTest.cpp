// Lighting and fog follow the place: light groups and ambient colours per rendering mode, the fog
// colour per biome outside and in dungeons, the fade on a biome crossing with its cancel rules,
// the biome's particles, the start biome from the spawn point, and the spawn detectors.
#include <gtest/gtest.h>

#include "core/BiomeChanger.h"
#include "core/FogManager.h"
#include "core/LevelManager.h"
#include "core/RenderingManager.h"
#include "core/SpawnDetector.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "support/TestWorld.h"

namespace {

// Indexed by biome and kept equal to outsideColors in the scene below, since the tests compare
// exactly. Alpha is left out here and is 1 in the scene, so Color's default alpha has to be 1 too.
const Color kOutside[] = {{0.2f, 0.6f, 0.2f}, {0.9f, 0.7f, 0.3f}, {0.3f, 0.4f, 0.2f}, {0.8f, 0.9f, 1.0f}};
// Same biome order as kOutside, matching dungeonColors in the scene.
const Color kDungeon[] = {{0.1f, 0.2f, 0.1f}, {0.3f, 0.2f, 0.1f}, {0.1f, 0.1f, 0.05f}, {0.2f, 0.2f, 0.3f}};

// The four particle systems do not play on awake, so one that is playing was started by the fog
// code. Their order in biomePs follows the biome index, like the colours. The detector's "biome"
// of 3 ends up as a spawn point index and not as a fog biome: spawn point 3 starts the game in
// biome 2.
const char* kScene = R"({"objects": [
  {"id": "hub", "name": "LevelManager", "components": [
     {"type": "SaveManager"}, {"type": "LevelManager", "saveManager": {"ref": "hub"},
      "spawnPoints": [[0, 0, 0], [10, 0, 0], [20, 0, 0], [30, 0, 0], [40, 0, 0]]}]},
  {"id": "rendering", "name": "Rendering", "components": [
     {"type": "RenderingManager", "outsideLights": {"ref": "sun"}, "dungeonLights": {"ref": "torches"},
      "sanctuaryLights": {"ref": "halo"}, "gradients": [
        {"name": "Outside", "skyColor": [0.5, 0.6, 0.7, 1], "equatorColor": [0.4, 0.4, 0.4, 1], "groundColor": [0.2, 0.2, 0.1, 1]},
        {"name": "Dungeons", "skyColor": [0.1, 0.1, 0.2, 1], "equatorColor": [0.1, 0.1, 0.1, 1], "groundColor": [0.05, 0.0, 0.0, 1]},
        {"name": "Sanctuary", "skyColor": [0.9, 0.8, 1.0, 1], "equatorColor": [0.6, 0.5, 0.7, 1], "groundColor": [0.3, 0.3, 0.4, 1]}]},
     {"type": "FogManager", "fogRenderer": {"ref": "plane"},
      "outsideColors": [[0.2, 0.6, 0.2, 1], [0.9, 0.7, 0.3, 1], [0.3, 0.4, 0.2, 1], [0.8, 0.9, 1.0, 1]],
      "dungeonColors": [[0.1, 0.2, 0.1, 1], [0.3, 0.2, 0.1, 1], [0.1, 0.1, 0.05, 1], [0.2, 0.2, 0.3, 1]],
      "sanctuaryColors": [[1, 0.9, 0.95, 1]],
      "biomePs": [{"ref": "leaves"}, {"ref": "sand"}, {"ref": "flies"}, {"ref": "snow"}]}]},
  {"id": "sun", "name": "Sun"}, {"id": "torches", "name": "Torches"}, {"id": "halo", "name": "Halo"},
  {"id": "plane", "name": "FogPlane", "position": [0, -3, 0], "components": [{"type": "MeshRenderer"}]},
  {"id": "leaves", "name": "Leaves", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
  {"id": "sand", "name": "Sand", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
  {"id": "flies", "name": "Flies", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
  {"id": "snow", "name": "Snow", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
  {"id": "border", "name": "Desert Border", "components": [
     {"type": "BoxCollider", "isTrigger": true}, {"type": "BiomeChanger", "biome": "Desert", "fogManager": {"ref": "rendering"}}]},
  {"id": "detector", "name": "Swamp Spawn Area", "components": [
     {"type": "BoxCollider", "isTrigger": true}, {"type": "SpawnDetector", "biome": 3}]},
  {"id": "hero", "name": "Hero", "tag": "Player", "components": [{"type": "BoxCollider"}]},
  {"id": "eye", "name": "Main Camera", "tag": "MainCamera", "components": [
     {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.6, 0.8, 0.9, 1]}]}]})";

// Sum of the channel differences, 0 for equal colours. From kOutside[0] to kOutside[1] it is 0.7 +
// 0.1 + 0.1 + 0 = 0.9, which gives a scale for the thresholds used below.
float Distance(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
}

// Loading is a separate call rather than part of the set-up, so a test can run worlds of its own
// first. The pointers are null until Load and belong to the scene in tw.
class FogTest : public ::testing::Test {
 protected:
  void Load() {
    tw.LoadScene(kScene);
    // One frame runs before the tests look, so the start biome's colour and particles are already
    // in place.
    tw.Step();
    fog = tw->Find("Rendering")->GetComponent<FogManager>();
    rendering = RenderingManager::instance;
    hero = tw->Find("Hero")->GetComponent<engine::Collider>();
  }
  Color PlaneColor() { return tw->Find("FogPlane")->GetComponent<engine::Renderer>()->material()->color(); }
  bool Playing(const char* name) { return tw->Find(name)->GetComponent<engine::ParticleSystem>()->isPlaying(); }
  // Raises the travel event by itself: the hero does not move and no time passes, so the
  // listeners' effects can be checked on the next line.
  void Travel(RenderingMode mode) { LevelManager::travel.Invoke(mode); }

  test::TestWorld tw;
  FogManager* fog = nullptr;
  RenderingManager* rendering = nullptr;
  engine::Collider* hero = nullptr;
};

// Follows one journey: forest, dungeon, outside, across the desert border, dungeon, sanctuary,
// outside. The biome is remembered while the hero is inside, so each dungeon and each return takes
// its colour from the last biome outside.
TEST_F(FogTest, DungeonFogDependsOnTheBiomeTheHeroCameFromAndLightsFollowThePlace) {
  Load();
  // The store holds no spawn point, so the world starts in biome 0.
  EXPECT_EQ(PlaneColor(), kOutside[0]);
  EXPECT_TRUE(Playing("Leaves"));

  Travel(RenderingMode::Dungeons);
  EXPECT_EQ(PlaneColor(), kDungeon[0]) << "from the forest";
  EXPECT_EQ(engine::RenderSettings::fogColor, kDungeon[0]) << "the distance fog matches the plane";
  EXPECT_FALSE(Playing("Leaves"));
  EXPECT_EQ(rendering->GetRenderingMode(), RenderingMode::Dungeons);
  // The second argument makes Find return switched-off objects too; without it the light groups
  // that are meant to be off could not be looked up.
  EXPECT_FALSE(tw->Find("Sun", true)->activeSelf());
  EXPECT_TRUE(tw->Find("Torches", true)->activeSelf());
  EXPECT_FALSE(tw->Find("Halo", true)->activeSelf());
  EXPECT_EQ(engine::RenderSettings::ambientSkyColor, Color(0.1f, 0.1f, 0.2f, 1.0f));
  EXPECT_EQ(engine::RenderSettings::ambientGroundColor, Color(0.05f, 0.0f, 0.0f, 1.0f));

  Travel(RenderingMode::Outside);
  // The trigger is called by hand, without physics. Biome and particles change at once, while the
  // plane's colour only starts to fade.
  tw->Find("Desert Border")->GetComponent<BiomeChanger>()->OnTriggerEnter(*hero);
  EXPECT_EQ(fog->biome, 1);
  EXPECT_TRUE(Playing("Sand"));
  EXPECT_FALSE(Playing("Leaves"));
  // No frame has run since the crossing, so the plane is still near the forest colour. The dungeon
  // must nevertheless take the desert's entry straight away.
  Travel(RenderingMode::Dungeons);
  EXPECT_EQ(PlaneColor(), kDungeon[1]) << "from the desert";
  EXPECT_FALSE(fog->changing) << "travel cancels the fade";
  EXPECT_FALSE(Playing("Sand"));

  // The sanctuary has a single colour, whichever biome the hero came from.
  Travel(RenderingMode::Sanctuary);
  EXPECT_EQ(PlaneColor(), Color(1.0f, 0.9f, 0.95f, 1.0f));
  EXPECT_TRUE(tw->Find("Halo", true)->activeSelf());
  EXPECT_FALSE(tw->Find("Torches", true)->activeSelf());
  Travel(RenderingMode::Outside);
  // Coming out sets the desert colour in full, although its fade was cancelled before it got
  // anywhere.
  EXPECT_EQ(PlaneColor(), kOutside[1]);
  EXPECT_TRUE(Playing("Sand"));
  EXPECT_TRUE(tw->Find("Sun", true)->activeSelf());
}

TEST_F(FogTest, InsideTheCameraBackgroundTakesThePlacesColourAndTheSkyComesBackOutside) {
  Load();
  auto* camera = tw->Find("Main Camera")->GetComponent<engine::Camera>();
  // Must equal the camera's backgroundColor in the scene, which is what has to come back after
  // each trip.
  const Color sky(0.6f, 0.8f, 0.9f, 1.0f);
  EXPECT_EQ(camera->backgroundColor, sky) << "outside the camera keeps its own sky";

  Travel(RenderingMode::Dungeons);
  EXPECT_EQ(camera->backgroundColor, kDungeon[0]) << "no sky past a dungeon room's walls";
  Travel(RenderingMode::Sanctuary);
  EXPECT_EQ(camera->backgroundColor, Color(1.0f, 0.9f, 0.95f, 1.0f));
  Travel(RenderingMode::Outside);
  EXPECT_EQ(camera->backgroundColor, sky);
  Travel(RenderingMode::Dungeons);
  // The second event arrives while the background already holds the dungeon colour, so the sky may
  // be remembered only when coming from outside.
  Travel(RenderingMode::Dungeons);
  Travel(RenderingMode::Outside);
  EXPECT_EQ(camera->backgroundColor, sky) << "a second dungeon trip does not take the dungeon colour for the sky";
}

// Counted from the first crossing, the second comes at 3 s. The first stop would fall at 6 s, the
// second falls at 9 s. The checks at 8.9 s and 9.1 s lie on either side of the later one and well
// past the earlier one.
TEST_F(FogTest, TwoCrossingsWithinTheFadeKeepFadingToTheLatestAndStopSixSecondsAfterIt) {
  Load();
  fog->ChangeFog(1);
  tw.Advance(3.0f);
  const Color midway = PlaneColor();
  EXPECT_GT(Distance(midway, kOutside[0]), 0.1f) << "the fade moves towards the desert";
  fog->ChangeFog(2);
  tw.Advance(5.9f);
  EXPECT_TRUE(fog->changing) << "the first crossing's stop was cancelled";
  // Compared with the colour at the moment of the second crossing, the plane must have come nearer
  // to the new target, so the fade was redirected and not just kept running.
  EXPECT_LT(Distance(PlaneColor(), kOutside[2]), Distance(midway, kOutside[2]));
  tw.Advance(0.2f);
  EXPECT_FALSE(fog->changing);
  const Color frozen = PlaneColor();
  EXPECT_GT(Distance(frozen, kOutside[2]), 1e-4f) << "the fade approaches, it does not snap";
  tw.Advance(1.0f);
  // Exact equality is right here: once the fade has stopped, a further second must not move the
  // colour at all.
  EXPECT_EQ(PlaneColor(), frozen);

  // A crossing in a dungeon fades to the new biome's outside colour all the same.
  Travel(RenderingMode::Dungeons);
  // The biome was 2 on entering, so the plane starts at kDungeon[2], 0.7 + 0.8 + 0.95 = 2.45 away
  // from kOutside[3].
  fog->ChangeFog(3);
  // Runs past the 6 s stop, so the distance is measured on the colour where the fade ended.
  tw.Advance(6.5f);
  EXPECT_LT(Distance(PlaneColor(), kOutside[3]), Distance(kDungeon[2], kOutside[3]));
}

// Spawn points 0 and 1 both start in biome 0; in the later cases the biome is one less than the
// spawn point, so 3 gives 2 and 4 gives 3.
TEST_F(FogTest, StartBiomeFollowsTheSavedSpawnPointAndDetectorsChooseTheNext) {
  const struct {
    int spawn;
    int biome;
    const char* particles;
  } cases[] = {{0, 0, "Leaves"}, {1, 0, "Leaves"}, {3, 2, "Flies"}, {4, 3, "Snow"}};
  for (const auto& c : cases) {
    test::TestWorld world;
    // Has to be in the store before the scene loads, because the start biome is worked out from it
    // as the world starts.
    world.store().SetInt(LevelManager::kSpawnPointKey, c.spawn);
    world.LoadScene(kScene);
    world.Step();
    auto* f = world->Find("Rendering")->GetComponent<FogManager>();
    EXPECT_EQ(f->biome, c.biome) << "spawn " << c.spawn;
    EXPECT_EQ(f->CurrentColor(), kOutside[c.biome]);
    EXPECT_TRUE(world->Find(c.particles)->GetComponent<engine::ParticleSystem>()->isPlaying());
  }

  // Loaded after the worlds in the loop are gone, so the static LevelManager::instance read below
  // belongs to this scene.
  Load();
  tw->Find("Swamp Spawn Area")->GetComponent<SpawnDetector>()->OnTriggerEnter(*hero);
  EXPECT_EQ(LevelManager::instance->playerSpawnIndex, 3);
  // The detector's choice is written to the store at once, not just kept in memory, so the next
  // start can use it.
  EXPECT_EQ(tw.store().GetInt(LevelManager::kSpawnPointKey), 3);
}

}  // namespace
