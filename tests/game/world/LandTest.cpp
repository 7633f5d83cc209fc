// Lands: hidden until discovered, rising with their effect and building their bridge when found,
// simply there at the next start; camps whose enemies come a second after the discovery and
// whose people come once those are all dead.
#include <gtest/gtest.h>

#include <string>

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "enemies/Enemy.h"
#include "engine/physics/Collider.h"
#include "support/TempStoreFile.h"
#include "support/TestWorld.h"
#include "world/AluBridgeAnimation.h"
#include "world/Bridge.h"
#include "world/Land.h"
#include "world/LandDynamic.h"
#include "world/NPC.h"

namespace {

// The hub, and land 4 with a rise effect and a three-plank bridge closed by a barrier.
// `landType` is Land or LandDynamic; `more` adds fields to the land's component.
std::string LandScene(const std::string& landType = "Land", const std::string& more = "") {
  // `more` follows the pivot field directly and must bring its own leading comma. The effect takes
  // 1.5 seconds, scaling the pivot from 0 to 1 and lifting it from -25 to 0. The two enemies and
  // the villager exist only when the type is LandDynamic.
  return R"({"objects": [
    {"id": "hub", "name": "LevelManager", "components": [
       {"type": "SaveManager"}, {"type": "LevelManager", "saveManager": {"ref": "hub"}}]},
    {"id": "land", "name": "Land 4", "components": [
       {"type": ")" + landType + R"(", "landID": 4, "landName": "Pine Hills", "bridge": {"ref": "bridge"},
        "feedback": {"ref": "land"}, "pivot": {"ref": "pivot"})" + more + R"(},
       {"type": "FeedbackPlayer", "feedbacks": [
          {"kind": "Scale", "target": {"ref": "pivot"}, "duration": 1.5, "remapZero": [0, 0, 0], "remapOne": [1, 1, 1]},
          {"kind": "Position", "target": {"ref": "pivot"}, "duration": 1.5, "remapZero": [0, -25, 0], "remapOne": [0, 0, 0]}]}],
     "children": [{"id": "pivot", "name": "Pivot"}]},
    {"id": "bridge", "name": "Bridge", "components": [
       {"type": "Bridge", "parts": [{"ref": "p0"}, {"ref": "p1"}, {"ref": "p2"}], "rope": {"ref": "rope"},
        "limits": {"ref": "limits"}}],
     "children": [
       {"id": "p0", "name": "Plank 0", "components": [{"type": "AluBridgeAnimation"}]},
       {"id": "p1", "name": "Plank 1", "components": [{"type": "AluBridgeAnimation"}]},
       {"id": "p2", "name": "Plank 2", "components": [{"type": "AluBridgeAnimation"}]},
       {"id": "rope", "name": "Rope"},
       {"id": "limits", "name": "Limits"}]})" +
         (landType == "LandDynamic" ? R"(,
    {"id": "e1", "name": "Camp Skeleton 1", "components": [{"type": "Enemy", "aliveOnStart": false}]},
    {"id": "e2", "name": "Camp Skeleton 2", "components": [{"type": "Enemy", "aliveOnStart": false}]},
    {"id": "npc", "name": "Villager", "active": false, "components": [{"type": "NPC"}]})"
                                    : "") +
         "]}";
}

// Plain pointers into the loaded scene, valid only while its TestWorld lives.
struct LandParts {
  Land* land;
  Transform* pivot;
  Bridge* bridge;
  SceneObject* limits;
  Transform* rope;
};

// Loads the scene and restores the lands as the scene loader does once the world is in.
LandParts Load(test::TestWorld& tw, const std::string& json) {
  tw.LoadScene(json);
  // The barrier is looked up with true because an open bridge has it switched off, and a plain
  // search could miss it.
  LandParts p{tw->Find("Land 4")->GetComponent<Land>(), &tw->Find("Pivot")->transform(),
              tw->Find("Bridge")->GetComponent<Bridge>(), tw->Find("Limits", true), &tw->Find("Rope")->transform()};
  // One step lets the components start before Init restores the land from the store.
  tw.Step();
  p.land->Init();
  return p;
}

// Exact comparisons hold here because these values are set outright, not reached through an
// animation. The waiting depth of -100 differs from the -25 at which the rise begins, so it also
// shows that the effect has not run.
void ExpectHidden(const LandParts& p) {
  EXPECT_FALSE(p.land->alreadyDiscovered);
  EXPECT_EQ(p.pivot->localPosition(), Vector3(0, -100, 0));
  for (auto& plank : p.bridge->Parts()) EXPECT_EQ(plank->localScale(), Vector3(0.0f));
  EXPECT_TRUE(p.limits->activeSelf()) << "a collapsed bridge is closed";
  EXPECT_EQ(p.rope->localScale(), Vector3(0, 0, 1)) << "a collapsed rope keeps its length axis";
}

// Used both after the animated rise and after a restart, so it allows small tolerances; the
// planks, which have an animation of their own, get the widest.
void ExpectThere(const LandParts& p) {
  EXPECT_TRUE(p.land->alreadyDiscovered);
  EXPECT_LT(glm::distance(p.pivot->localPosition(), Vector3(0.0f)), 1e-3f);
  EXPECT_LT(glm::distance(p.pivot->localScale(), Vector3(1.0f)), 1e-3f);
  for (auto& plank : p.bridge->Parts()) EXPECT_LT(glm::distance(plank->localScale(), Vector3(1.0f)), 1e-2f);
}

TEST(LandTest, UndiscoveredLandWaitsBelowAndAStoredZeroStillCountsAsUndiscovered) {
  // Here -1 stands for no stored key at all, while 0 is really written. Both must leave the land
  // hidden, so the key's mere presence cannot count as discovery.
  for (int stored : {-1, 0}) {
    test::TestWorld tw;
    if (stored >= 0) tw.store().SetInt("Land 4", stored);
    ExpectHidden(Load(tw, LandScene()));
  }
}

TEST(LandTest, DiscoveryRisesTheLandBuildsTheBridgeAndAtTheNextStartBothAreSimplyThere) {
  test::TempStoreFile file("land-discovery");
  {
    test::TestWorld tw(test::TestWorldOptions::WithStore(file.Open()));
    LandParts p = Load(tw, LandScene());
    // The scene's land has id 4, so 3 must be turned down without side effects, which ExpectHidden
    // confirms.
    EXPECT_EQ(p.land->CheckDiscovered(3), Land::kNotThisLand) << "another land's id changes nothing";
    ExpectHidden(p);

    LevelManager::instance->DiscoverLand(4);
    EXPECT_TRUE(p.land->alreadyDiscovered);
    // Checked before any further step: the discovery is stored at once and does not depend on the
    // effect finishing.
    EXPECT_EQ(tw.store().GetInt("Land 4"), 1);
    tw.Step();
    // After one step the pivot has left -100 for the effect's start near -25. Staying under -20
    // means that less than a fifth of the 25 units has been climbed.
    EXPECT_LT(p.pivot->localPosition().y, -20.0f) << "the rise starts deep below, from nothing";
    EXPECT_LT(p.pivot->localScale().x, 0.1f);
    tw.Advance(1.0f);
    // About one second into the 1.5 second rise, so the first plank must still be at nothing.
    EXPECT_EQ(p.bridge->Parts()[0]->localScale(), Vector3(0.0f)) << "the planks wait for the rise";
    // Brings the total to about three seconds, enough for the rise and then the planks.
    tw.Advance(2.0f);
    ExpectThere(p);
    EXPECT_EQ(p.land->CheckDiscovered(4), Land::kNotThisLand) << "a second discovery is ignored";
  }
  // Built after the block above has destroyed the first world, so the discovery can come only from
  // the file.
  test::TestWorld tw(test::TestWorldOptions::WithStore(file.Open()));
  LandParts p = Load(tw, LandScene());
  ExpectThere(p);  // at once, without the effect
  // Load has run a single step, far too short for the effect, so an open barrier here means the
  // bridge was restored directly.
  EXPECT_FALSE(p.limits->activeSelf());
  EXPECT_EQ(p.rope->localScale(), Vector3(1.0f));
}

TEST(LandTest, ADiscoveredPlankDipsUnderTheHeroOnlyOnceTheBridgeIsUnlocked) {
  test::TestWorld tw;
  LandParts p = Load(tw, LandScene());
  auto* plank = p.bridge->Parts()[1]->GetComponent<AluBridgeAnimation>();
  // A trigger call stands in for the hero's collider; only its tag matters.
  SceneObject& hero = tw->CreateObject("Hero");
  hero.setTag("Player");
  auto& heroCol = hero.AddComponent<engine::BoxCollider>();
  plank->OnTriggerEnter(heroCol);
  tw.Advance(0.5f);
  EXPECT_EQ(plank->transform().localScale(), Vector3(0.0f)) << "a collapsed plank does not move";

  // Unlocks the planks without discovering the land, which keeps the rise and its timing out of
  // this test.
  p.bridge->SetPartsActive(true);
  plank->OnTriggerEnter(heroCol);
  tw.Advance(0.5f);
  // The plank under the hero shrinks to nine tenths of its size; leaving it brings back the full
  // size.
  EXPECT_NEAR(plank->transform().localScale().x, 0.9f, 1e-3f);
  plank->OnTriggerExit(heroCol);
  tw.Advance(0.5f);
  EXPECT_NEAR(plank->transform().localScale().x, 1.0f, 1e-3f);
}

TEST(LandTest, ACampsEnemiesComeOneSecondAfterDiscoveryAndItsPeopleOnceAllAreDead) {
  test::TestWorld tw;
  LandParts p = Load(tw, LandScene("LandDynamic"));
  // Valid because the scene was built with the type LandDynamic; with the default Land this cast
  // would be wrong.
  auto* land = static_cast<LandDynamic*>(p.land);
  Enemy* e1 = tw->Find("Camp Skeleton 1")->GetComponent<Enemy>();
  Enemy* e2 = tw->Find("Camp Skeleton 2")->GetComponent<Enemy>();
  // The lists are filled after loading, when the land has already started once with none, which is
  // why Start is called again below.
  land->enemies = {Ref<Enemy>(*e1), Ref<Enemy>(*e2)};
  land->npcs = {Ref<NPC>(*tw->Find("Villager", true)->GetComponent<NPC>())};
  land->Start();  // as at the start, now that the camp is listed
  SceneObject* villager = tw->Find("Villager", true);
  ExpectHidden(p);
  EXPECT_EQ(land->enemiesToKill, 2);

  LevelManager::instance->DiscoverLand(4);
  // The checks at 0.9 and 1.1 seconds enclose the one-second delay from both sides.
  tw.Advance(0.9f);
  EXPECT_FALSE(e1->alive);
  tw.Advance(0.2f);
  EXPECT_TRUE(e1->alive);
  EXPECT_TRUE(e2->alive);
  land->SpawnLandEnemies();  // a second call does nothing: no second subscription

  // Raises the death event directly, so no fight is needed and the land's bookkeeping is tested
  // alone.
  e1->enemyKilled.Invoke(e1);
  // With a second subscription this one death would count twice, taking 2 down to 0 and bringing
  // the villager out too early.
  EXPECT_FALSE(villager->activeSelf());
  e1->enemyKilled.Invoke(e1);  // the land stopped listening to the first
  // Still 1: a repeated event from the same enemy must not stand in for the death of the other.
  EXPECT_EQ(land->enemiesToKill, 1);
  e2->enemyKilled.Invoke(e2);
  EXPECT_EQ(land->enemiesToKill, 0);
  EXPECT_TRUE(villager->activeSelf());
}

TEST(LandTest, ADiscoveredCampStartsWithItsPeopleAndNoEnemies) {
  test::TestWorld tw;
  // Stored before the scene loads, so Init finds the land already discovered.
  tw.store().SetInt("Land 4", 1);
  LandParts p = Load(tw, LandScene("LandDynamic",
                                   R"(, "enemies": [{"ref": "e1"}, {"ref": "e2"}], "npcs": [{"ref": "npc"}])"));
  EXPECT_TRUE(p.land->alreadyDiscovered);
  EXPECT_TRUE(tw->Find("Villager", true)->activeSelf());
  // Longer than the one-second delay, so enemies wrongly scheduled at the start would have
  // appeared by now.
  tw.Advance(1.5f);
  EXPECT_FALSE(tw->Find("Camp Skeleton 1")->GetComponent<Enemy>()->alive);
}

}  // namespace
