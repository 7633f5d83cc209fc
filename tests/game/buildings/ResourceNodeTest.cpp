// Trees and rocks struck by the hero's tools: which strikes take, what they yield, how the node
// wears down, grows back or stays depleted across a restart.
#include <gtest/gtest.h>

#include <set>

#include "ResourceNodeFixtures.h"
#include "core/SaveManager.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

using namespace farm_test;

namespace {

// Goes through the singleton of the running Game, so call it only while one is alive. After a
// restart it returns the new run's store.
SaveManager& Store() { return *LevelManager::instance->saveManager; }

// Relies on the child order NodeJson writes: leaves first, forge camera second. Reordering them
// there breaks this helper and Leaves below.
engine::FeedbackPlayer& ForgeCamera(Game& g, const std::string& id) {
  return *g.tw->Find(id)->transform().children()[1]->sceneObject().GetComponent<engine::FeedbackPlayer>();
}
engine::ParticleSystem& Leaves(Game& g, const std::string& id) {
  return *g.tw->Find(id)->transform().children()[0]->sceneObject().GetComponent<engine::ParticleSystem>();
}

// A node that doesn't respawn, so its health is saved under specialName and can be read back from
// the store. Level 1 is refused by its yield; level 2 gives 2 stones and takes 2 health.
Node Rock() {
  Node n;
  n.id = "rock";
  n.interaction = "mine";
  n.material = "Stone";
  n.yield = "[[0, 0], [2, 2]]";  // a level-1 pickaxe bounces off
  n.health = 10;
  n.wear = "[[1, 1], [2, 2]]";
  n.canRespawn = false;
  n.specialName = "Rock North 1";
  n.mesh = "meshes/Rock";
  return n;
}

}  // namespace

TEST(ResourceNode, AStrikeTheToolLevelDoesNotAllowRaisesOnlyTheFailPath) {
  Game g({Rock()});
  FarmableMaterial& rock = g.node("rock");
  engine::FeedbackPlayer& camera = ForgeCamera(g, "rock");
  g.TakeSounds();

  g.Strike("rock", 1);
  EXPECT_EQ(g.tally("rock").raised, std::vector<std::string>{"fail"});
  EXPECT_EQ(g.TakeSounds(), (std::vector<std::pair<std::string, float>>{{"fail", 1.0f}})) << "no strike sound either";
  EXPECT_TRUE(camera.isPlaying()) << "the pickaxe forge is shown";
  // The strike only sets the trigger. The animator needs a frame to follow it into the new state.
  g.tw.Step();
  EXPECT_TRUE(g.animator().IsInState(0, "Bounce")) << "the hero's \"fail\" trigger";
  // The node is untouched: health, store, inventory, experience.
  EXPECT_EQ(rock.health, 10);
  EXPECT_FALSE(Store().CheckIfKeyExist("Rock North 1"));
  EXPECT_EQ(g.held("Stone"), 0);
  EXPECT_EQ(g.experience(), 0);

  // The forge camera plays at most once every 15 s; the rest of the fail path every time.
  camera.StopFeedbacks();
  // Together with the step above this is still just under 15 s since the first showing, so the
  // camera must stay still. It was stopped beforehand so that isPlaying can only report a new
  // start.
  g.tw.Advance(14.0f);
  g.Strike("rock", 1);
  EXPECT_FALSE(camera.isPlaying());
  EXPECT_EQ(g.TakeSounds().size(), 1u);
  // About 15.5 s have now passed since the first showing but only 1.5 s since the refused one, so
  // a refused showing must not restart the wait.
  g.tw.Advance(1.5f);
  g.Strike("rock", 1);
  EXPECT_TRUE(camera.isPlaying());
  EXPECT_EQ(g.tally("rock").Count("fail"), 3);

  // A better pickaxe takes: two units off, two stones in, one sound at the health after the first
  // unit (9 maps to pitch 0.4).
  g.TakeSounds();
  g.Strike("rock", 2);
  EXPECT_EQ(g.tally("rock").raised.back(), "hit");
  EXPECT_EQ(rock.health, 8);
  EXPECT_EQ(Store().LoadInt("Rock North 1"), 8);
  EXPECT_EQ(g.held("Stone"), 2);
  EXPECT_EQ(Store().LoadInt("Stone"), 2) << "the yield is saved under the material's name";
  const auto sounds = g.TakeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].first, "pickaxe");
  // The second unit, at health 8, is silent because the first one holds the sound lock. The
  // pitches asserted in these tests all fit 1.3 - health / 10, here 1.3 - 0.9.
  EXPECT_NEAR(sounds[0].second, 0.4f, 1e-5f);
}

TEST(ResourceNode, AToolLevelBeyondTheYieldTableIsNoStrikeAtAll) {
  Game g({Rock()});  // yields for levels 1 and 2 only
  engine::FeedbackPlayer& camera = ForgeCamera(g, "rock");
  g.TakeSounds();
  // Loading the scene may log warnings of its own, so the count is compared with this starting
  // value and not with zero.
  const int warnings = g.tw.log().Count(engine::LogType::Warning);
  g.Strike("rock", 3);
  // Gives the animator the frame it would need to reach "Bounce", so that its absence below means
  // something.
  g.tw.Step();
  EXPECT_TRUE(g.tally("rock").raised.empty()) << "neither a hit nor a fail";
  EXPECT_TRUE(g.TakeSounds().empty());
  EXPECT_FALSE(camera.isPlaying());
  EXPECT_FALSE(g.animator().IsInState(0, "Bounce"));
  EXPECT_EQ(g.node("rock").health, 10);
  EXPECT_EQ(g.held("Stone"), 0);
  EXPECT_EQ(g.tw.log().Count(engine::LogType::Warning), warnings);
}

TEST(ResourceNode, HealthStopsAtOneAndEveryUnitThatLeavesItThereRaisesDead) {
  struct Case {
    const char* what;
    int health;
    const char* yield;
    const char* wear;
    int level;
    int strikes;
    int healthAfter;
    int deadRaised;
  };
  // Dead counts units, not strikes. In the first case 3 goes to 2, then to 1 with the first dead,
  // and the three units left raise it again at 1, which makes 4. In the third case the strikes go
  // 2 to 1, 1, 1 and each raises it once. In the last case the yield table has an entry for level
  // 2 and the health table has none, so the strike takes but costs no health.
  const Case cases[] = {
      {"5 units on health 3", 3, "[[1, 1]]", "[[5, 5]]", 1, 1, 1, 4},
      {"wearing, not depleted", 10, "[[1, 1]]", "[[3, 3]]", 1, 2, 4, 0},
      {"strikes on a depleted node", 2, "[[1, 1]]", "[[1, 1]]", 1, 3, 1, 3},
      {"a level that takes no health", 5, "[[1, 1]]", "[[0, 0]]", 1, 1, 5, 0},
      {"tool level 0 counts as 1", 6, "[[1, 1]]", "[[1, 1], [4, 4]]", 0, 1, 5, 0},
      {"a level beyond the health table", 6, "[[1, 1], [1, 1]]", "[[1, 1]]", 2, 1, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node n = Rock();
    n.health = c.health;
    n.yield = c.yield;
    n.wear = c.wear;
    // A fresh game for each case starts the event counts, the experience and the store from
    // nothing.
    Game g({n});
    for (int i = 0; i < c.strikes; ++i) g.Strike("rock", c.level);
    EXPECT_EQ(g.node("rock").health, c.healthAfter);
    EXPECT_EQ(g.tally("rock").Count("dead"), c.deadRaised);
    // Each dead event is worth 5 experience, so the first case earns 20.
    EXPECT_EQ(g.experience(), 5 * c.deadRaised);
    if (c.healthAfter != c.health) {
      EXPECT_EQ(Store().LoadInt("Rock North 1"), c.healthAfter);
    }
  }
}

TEST(ResourceNode, YieldIsDrawnFromBothEndsOfItsRangeAndZeroZeroAlwaysFails) {
  Node n = Rock();
  n.yield = "[[1, 3], [0, 0], [4, 4]]";
  Game g({n});
  ItemDrawFeel& draw = g.draw("rock");

  std::set<int> drawn;
  // With three possible values, 300 draws make it practically certain that both ends of the range
  // turn up.
  for (int i = 0; i < 300; ++i) drawn.insert(draw.CheckFail(1));
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(draw.CheckFail(2), 0);
  EXPECT_EQ(draw.CheckFail(3), 4);
  // length keeps the last amount drawn. The calls for level 0 and level 4 below must leave this 4
  // alone.
  EXPECT_EQ(draw.length, 4);
  EXPECT_EQ(draw.CheckFail(0), 1) << "level 0 passes without drawing";
  EXPECT_EQ(draw.length, 4);
  // CheckFail answers 0 both for a [0, 0] entry and for a missing one. HasLevel tells the two
  // apart.
  EXPECT_FALSE(draw.HasLevel(4));
  EXPECT_EQ(draw.CheckFail(4), 0) << "no entry for the level: nothing drawn";
  EXPECT_EQ(draw.length, 4);
}

TEST(ResourceNode, WornModelsFollowHealthWithLeavesOnlyAtFiveOrMoreAndOneSoundPerStrike) {
  Node n;
  n.health = 8;
  n.yield = "[[1, 1], [1, 1]]";
  n.wear = "[[1, 1], [2, 2]]";
  n.models = R"([{"newMesh": "meshes/Tree", "targetLife": 8}, {"newMesh": "meshes/Rock", "targetLife": 6},
                 {"newMesh": "meshes/Cube", "targetLife": 4}])";
  // Far longer than the test runs, so the tree can't grow back between strikes.
  n.delayToRespawn = 100.0f;
  Game g({n});
  engine::ParticleSystem& leaves = Leaves(g, "tree");
  g.TakeSounds();
  auto strikeAndSettle = [&](int level) {
    g.Strike("tree", level);
    g.tw.Step(2);  // the sound lock lasts one frame
  };

  strikeAndSettle(1);  // 7: no model for it
  EXPECT_EQ(g.meshShown("tree"), MeshAsset("Tree"));
  EXPECT_FALSE(leaves.isPlaying());
  strikeAndSettle(1);  // 6
  EXPECT_EQ(g.meshShown("tree"), MeshAsset("Rock"));
  EXPECT_TRUE(leaves.isPlaying());
  leaves.Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  // One strike of two units: 5 has no model, 4 swaps in the cube. Its only sound comes from the
  // first unit, hence the pitch for 5 below.
  strikeAndSettle(2);  // 5, then 4
  EXPECT_EQ(g.meshShown("tree"), MeshAsset("Cube"));
  EXPECT_FALSE(leaves.isPlaying()) << "no leaves below health 5";

  // Pitch follows the health after the unit: 7 → 0.6, 6 → 0.7, 5 → 0.8.
  const auto sounds = g.TakeSounds();
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_NEAR(sounds[0].second, 0.6f, 1e-5f);
  EXPECT_NEAR(sounds[1].second, 0.7f, 1e-5f);
  EXPECT_NEAR(sounds[2].second, 0.8f, 1e-5f);

  // Two strikes in one frame share one sound.
  g.Strike("tree", 1);
  g.Strike("tree", 1);
  // Both strikes wear the node, 4 to 3 to 2; the lock holds back only the second sound.
  EXPECT_EQ(g.node("tree").health, 2);
  EXPECT_EQ(g.TakeSounds().size(), 1u);
}

TEST(ResourceNode, ARespawningNodeGrowsBackDelayAfterItsLastStrike) {
  Node n;
  n.health = 3;
  n.delayToRespawn = 5.0f;
  // A scale other than 1 shows that growing back ends at the authored size.
  n.scale = 2.0f;
  n.models = R"([{"newMesh": "meshes/Tree", "targetLife": 3}, {"newMesh": "meshes/Cube", "targetLife": 1}])";
  Game g({n});
  FarmableMaterial& tree = g.node("tree");
  engine::Material authored, burnt;
  // Two distinct materials make the change visible: growing back must replace the burnt one with
  // defaultMaterial.
  tree.defaultMaterial = &authored;
  auto& renderer = *g.tw->Find("tree")->GetComponent<engine::MeshRenderer>();
  renderer.setSharedMaterial(&burnt);  // what a dead effect might leave behind

  g.Strike("tree", 1);
  g.Strike("tree", 1);
  EXPECT_EQ(tree.health, 1);
  EXPECT_EQ(g.meshShown("tree"), MeshAsset("Cube"));
  g.tw.Advance(3.0f);
  g.Strike("tree", 1);  // restarts the wait
  EXPECT_EQ(g.tally("tree").Count("dead"), 2);
  // This is 4.9 s after the last strike but 7.9 s after the two before it. A wait counted from
  // those would have ended already.
  g.tw.Advance(4.9f);
  EXPECT_EQ(g.tally("tree").Count("respawn"), 0);
  EXPECT_EQ(tree.health, 1);

  // Now 5.05 s after the last strike, just past the delay. Growth has only begun, so the scale is
  // still below 2; it needs the further 0.35 s below to finish.
  g.tw.Advance(0.15f);
  EXPECT_EQ(g.tally("tree").Count("respawn"), 1);
  EXPECT_EQ(tree.health, 3);
  EXPECT_EQ(g.meshShown("tree"), MeshAsset("Tree"));
  EXPECT_EQ(renderer.sharedMaterial(), &authored);
  EXPECT_LT(g.tw->Find("tree")->transform().localScale().x, 2.0f) << "grows from nothing";
  g.tw.Advance(0.35f);
  EXPECT_EQ(g.tw->Find("tree")->transform().localScale(), Vector3(2.0f));
  EXPECT_FALSE(Store().CheckIfKeyExist("")) << "a respawning node saves nothing";

  // A partly worn node grows back too.
  g.Strike("tree", 1);
  EXPECT_EQ(tree.health, 2);
  g.tw.Advance(5.1f);
  EXPECT_EQ(tree.health, 3);
  EXPECT_EQ(g.tally("tree").Count("respawn"), 2);
}

TEST(ResourceNode, DepletedAndWornNodesAndTheYieldSurviveARestart) {
  TempStoreFile file("restart");
  // Both runs load the same authored nodes, so any difference in the second comes from the store.
  // The special names must differ because each is the key its node's health is saved under.
  auto nodes = [] {
    Node depleted = Rock();
    depleted.yield = "[[2, 2]]";
    depleted.health = 4;
    depleted.wear = "[[3, 3]]";
    depleted.models = R"([{"newMesh": "meshes/Rock", "targetLife": 4}, {"newMesh": "meshes/Cube", "targetLife": 2}])";
    Node worn = depleted;
    worn.id = "boulder";
    worn.specialName = "Rock North 2";
    worn.health = 6;
    worn.wear = "[[2, 2]]";
    Node scratched = depleted;
    scratched.id = "crag";
    scratched.specialName = "Rock North 3";
    scratched.health = 9;
    scratched.wear = "[[1, 1]]";
    scratched.mesh = "meshes/Tree";
    Node tree;
    tree.yield = "[[3, 3]]";
    tree.health = 5;
    return std::vector<Node>{depleted, worn, scratched, tree};
  };
  {
    Game g(nodes(), file.Open());
    // Health goes 4 to 1, 6 to 4, 9 to 8 and 5 to 4. The three rocks give 2 stones each and the
    // tree 3 wood.
    for (const char* id : {"rock", "boulder", "crag", "tree"}) g.Strike(id, 1);
    EXPECT_EQ(g.node("rock").health, 1);
    EXPECT_EQ(g.held("Stone"), 6);
    EXPECT_EQ(g.held("Wood"), 3);
  }

  Game g(nodes(), file.Open());
  ASSERT_TRUE(g.tw.store().persistent());
  auto colliderOn = [&](const char* id) { return g.tw->Find(id)->GetComponent<engine::Collider>()->enabled(); };
  EXPECT_EQ(g.node("rock").health, 1);
  // No model is authored for health 1. On loading, the node takes the lowest target it has passed,
  // here 2, whereas a strike swaps models on reaching a target.
  EXPECT_EQ(g.meshShown("rock"), MeshAsset("Cube")) << "the most worn model reached";
  // A node restored as depleted can't be touched, while the merely worn ones keep their colliders
  // on.
  EXPECT_FALSE(colliderOn("rock"));
  EXPECT_EQ(g.node("boulder").health, 4);
  EXPECT_EQ(g.meshShown("boulder"), MeshAsset("Rock"));
  EXPECT_TRUE(colliderOn("boulder"));
  EXPECT_EQ(g.node("crag").health, 8);
  EXPECT_EQ(g.meshShown("crag"), MeshAsset("Tree")) << "above every model: as authored";
  EXPECT_TRUE(colliderOn("crag"));
  // It was left at 4 in the first run, but its health isn't saved.
  EXPECT_EQ(g.node("tree").health, 5) << "a respawning node starts full";
  EXPECT_EQ(g.node("rock").startHealth, 4) << "full health stays the authored one";
  EXPECT_EQ(g.held("Stone"), 6);
  EXPECT_EQ(g.held("Wood"), 3);
}

TEST(ResourceNode, CheatToolsDepleteAtOnceAndYieldSixOrSeven) {
  Node n;
  n.health = 10;
  n.delayToRespawn = 1.0f;
  Game g({n});
  // Set after the game is built, because the LevelManager comes with the loaded scene.
  LevelManager::instance->cheatTools = true;

  std::set<int> yields;
  for (int i = 0; i < 12; ++i) {
    const int before = g.held("Wood");
    g.Strike("tree", 1);
    EXPECT_EQ(g.node("tree").health, 1);
    // The inventory keeps growing over the loop, so the yield is the difference across one strike.
    // The authored table would give 1.
    yields.insert(g.held("Wood") - before);
    g.tw.Advance(1.1f);  // grown back
    EXPECT_EQ(g.node("tree").health, 10);
  }
  EXPECT_EQ(yields, (std::set<int>{6, 7}));
  // One per strike: going from 10 to 1 takes nine units, and only the last leaves the health at 1.
  EXPECT_EQ(g.tally("tree").Count("dead"), 12);
}
