// Material fly-ins: one pool of pieces made at start, bursts beyond it clipped, pieces that home
// in on the hero (following him) or on a fixed station point, and prizes that rise with a label.
#include <gtest/gtest.h>

#include <algorithm>

#include "buildings/MaterialParticle.h"
#include "buildings/ParticleFeelManager.h"
#include "core/GameMaterial.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

// The hub's manager with a pool of five, its piece template, and the hero.
const char* kScene = R"({"objects": [
  {"id": "hub", "name": "Hub", "components": [
     {"type": "ParticleFeelManager", "jumpParticleTemplate": {"ref": "piece"}, "jumpParticleCount": 5}]},
  {"id": "piece", "name": "Piece", "active": false, "components": [
     {"type": "MeshRenderer"},
     {"type": "MaterialParticle", "meshFilter": {"ref": "piece"}, "shinePs": {"ref": "shine"},
      "rwrdTxt": {"ref": "label"}}],
   "children": [
     {"id": "shine", "name": "Shine", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false}]},
     {"id": "label", "name": "Label", "position": [0, 1, 0], "rect": {"sizeDelta": [3, 1]}, "components": [
        {"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "Text", "fontSize": 1}]}]},
  {"id": "hero", "name": "Hero", "position": [0, 0, 10], "components": [{"type": "MovementController"}]}]})";

// Each test builds its own instance, so no pool state carries over from one test to the next. The
// constructor loads the scene and steps one frame before any test line runs, because the tests
// expect a filled pool from the start.
struct FlyIns {
  FlyIns() {
    tw.LoadScene(kScene);
    tw.Step();
    wood = engine::Resources::Load<GameMaterial>("GameMaterial/Wood");
  }
  ParticleFeelManager& manager() { return *ParticleFeelManager::instance; }
  // Counts a piece only when it is marked as playing and its object is active. Landing clears
  // both, so a piece left visible but stopped, or running but hidden, does not count.
  int Flying() {
    return static_cast<int>(std::count_if(manager().pool().begin(), manager().pool().end(), [](const auto& p) {
      return p->playing && p->sceneObject().activeSelf();
    }));
  }
  // The index is the piece's place in the pool. The tests rely on requests being served in pool
  // order: the first goes to piece 0, and a second made while that one flies goes to piece 1.
  MaterialParticle& piece(size_t i) { return *manager().pool()[i]; }
  Transform& hero() { return tw->Find("Hero")->transform(); }

  test::TestWorld tw;
  GameMaterial* wood = nullptr;
};

}  // namespace

TEST(MaterialFlyIn, ABurstBeyondThePoolStartsThePoolsSizeDropsTheRestAndCreatesNothing) {
  FlyIns f;
  ASSERT_EQ(f.manager().pool().size(), 5u);
  EXPECT_EQ(f.Flying(), 0) << "the pool waits idle";
  for (const auto& p : f.manager().pool()) EXPECT_EQ(p->transform().parent(), &f.manager().transform());

  // Counted once the pool exists, so any later difference can only come from the bursts and
  // landings.
  const size_t objects = f.tw->objectCount();
  // All seven requests fall in one frame. A step in between could let a piece land and serve a
  // request that should be dropped.
  for (int i = 0; i < 7; ++i) f.manager().ToPlayer({0, 1, 0}, f.wood);
  EXPECT_EQ(f.Flying(), 5) << "seven asked, five started, two dropped";
  EXPECT_EQ(f.piece(0).meshFilter->mesh, f.wood->particleMesh);
  // Nothing is created or destroyed while they fly, nor when they land.
  for (int frame = 0; frame < 60; ++frame) {
    f.tw.Step();
    ASSERT_EQ(f.tw->objectCount(), objects) << "frame " << frame;
  }
  EXPECT_EQ(f.Flying(), 0) << "every piece went back to the pool";
  f.manager().FromPlayer({4, 0, 0}, f.wood);
  EXPECT_EQ(f.Flying(), 1) << "a landed piece is handed out again";
  EXPECT_EQ(f.tw->objectCount(), objects);
}

TEST(MaterialFlyIn, AJumpPieceFliesAboutTwoThirdsOfASecond) {
  FlyIns f;
  f.manager().ToPlayer({0, 1, 0}, f.wood);
  // The piece starts at height 1, so a quarter of a second in it must have gained at least the
  // smallest rise, less 0.01 for rounding.
  f.tw.Advance(0.25f);
  EXPECT_GT(f.piece(0).transform().position().y, 1.0f + MaterialParticle::kMovingRiseMin - 0.01f) << "jumped up";
  // 0.25 + 0.35 puts the clock at 0.6 s, and the next advance at 0.7 s, so the landing is pinned
  // between the two.
  f.tw.Advance(0.35f);
  EXPECT_TRUE(f.piece(0).playing) << "still homing at 0.6 s";
  f.tw.Advance(0.1f);
  EXPECT_FALSE(f.piece(0).playing) << "landed by 0.7 s";
  EXPECT_FALSE(f.piece(0).sceneObject().activeSelf());
}

TEST(MaterialFlyIn, APieceToTheHeroFollowsHimAndOneToAStationKeepsItsPoint) {
  FlyIns f;
  f.manager().ToPlayer({0, 1, 0}, f.wood);    // piece 0
  f.manager().FromPlayer({6, 0, 0}, f.wood);  // piece 1, starts at the hero
  EXPECT_NEAR(glm::distance(f.piece(1).transform().position(), Vector3(0, 0, 10)), 0.0f, 1e-4f);
  f.tw.Advance(0.4f);  // both homing now
  // Moving the hero in mid-flight is what tells the two targets apart. Had he stood still, a piece
  // aimed at his old position would land in the same place.
  f.hero().setPosition({-8, 0, 14});

  // Both pieces are still flying when the loop begins, so its first pass fills both entries.
  Vector3 last[2];
  while (f.piece(0).playing || f.piece(1).playing) {
    for (int i = 0; i < 2; ++i)
      if (f.piece(i).playing) last[i] = f.piece(i).transform().position();
    // Positions are stored before the step, so each entry keeps the last place where its piece was
    // seen flying, not where it rests after landing.
    f.tw.Step();
  }
  // The last frame of a flight is nine tenths of the way along.
  const Vector3 was(0, 0, 10), went(-8, 0, 14), station(6, 0, 0);
  EXPECT_LT(glm::distance(last[0], went), 0.5f * glm::distance(last[0], was)) << "followed the hero to where he went";
  EXPECT_LT(glm::distance(last[1], station), 2.0f) << "kept to the station point";
  // The station point and the hero's new place are about 19.8 apart (14 along x and 14 along z),
  // so a piece within 2 of the station passes easily.
  EXPECT_GT(glm::distance(last[1], went), 10.0f) << "and did not follow the hero";
}

TEST(MaterialFlyIn, APrizeRisesSpinningShowsItsLabelWithTheShineThenFliesToTheHero) {
  FlyIns f;
  engine::Mesh* sword = engine::Resources::Load<engine::Mesh>("meshes/Sword2");
  // The last argument asks for the shine and the label. The test below leaves it out and gets
  // neither.
  f.manager().ToPlayerPrize({0, 0, 0}, sword, "Sword+", true);
  MaterialParticle& prize = f.piece(0);
  // The reference is taken while the label is still a child of the piece. The label is later
  // detached and reattached but stays the same object, so the reference holds throughout.
  engine::Text& label = *prize.rwrdTxt;
  EXPECT_EQ(prize.meshFilter->mesh, sword);

  f.tw.Advance(1.3f);
  EXPECT_NEAR(prize.transform().position().y, MaterialParticle::kPrizeRise, 1e-3f) << "risen 2.5";
  EXPECT_TRUE(prize.shinePs->isPlaying());
  EXPECT_EQ(label.text, "+ Sword+");
  EXPECT_EQ(label.transform().parent(), nullptr) << "the label stays where it showed while the prize flies";
  EXPECT_NEAR(label.transform().localScale().x, 1.0f, 1e-3f);
  EXPECT_NEAR(label.transform().position().y, MaterialParticle::kPrizeRise + MaterialParticle::kLabelAboveShine, 1e-3f);

  f.tw.Advance(0.5f);
  EXPECT_TRUE(prize.playing) << "flying to the hero after the spin";
  // 1.3 + 0.5 + 0.4 gives 2.2 s in all, just past the landing.
  f.tw.Advance(0.4f);
  EXPECT_FALSE(prize.playing) << "landed about 2.1 s after it appeared";
  EXPECT_EQ(label.transform().parent(), &prize.transform()) << "the label is back on its piece";
  // Scale zero hides the label, the same state an unused piece has, so the next flight from this
  // slot starts without old text showing.
  EXPECT_EQ(label.transform().localScale(), Vector3(0.0f));
}

TEST(MaterialFlyIn, APrizeWithoutParticlesFliesWithoutShineOrLabel) {
  FlyIns f;
  f.manager().ToPlayerPrize({0, 0, 0}, f.wood);
  MaterialParticle& prize = f.piece(0);
  // The same moment at which the prize above shows its shine and label, so their absence here is
  // not a matter of timing.
  f.tw.Advance(1.3f);
  EXPECT_TRUE(prize.playing);
  EXPECT_FALSE(prize.shinePs->isPlaying());
  EXPECT_EQ(prize.rwrdTxt->transform().parent(), &prize.transform());
  EXPECT_EQ(prize.rwrdTxt->transform().localScale(), Vector3(0.0f));
  EXPECT_EQ(prize.meshFilter->mesh, f.wood->particleMesh);
}
