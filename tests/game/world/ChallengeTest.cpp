// A challenge arena from a small fixture: a wave step of three slimes with a counter and a door,
// then a pressure-plate step with spikes and a second door; the hero's death resetting it; a
// one-time challenge closed for good through the real store; a replayable one run twice.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "buildings/Door.h"
#include "core/LevelManager.h"
#include "enemies/Enemy.h"
#include "enemies/Spikes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/player/HealthFixtures.h"
#include "player/MovementController.h"
#include "support/TempStoreFile.h"
#include "support/TestWorld.h"
#include "world/Challenge.h"
#include "world/ReachSpot.h"

namespace {

// The start trigger is 2 wide and centred on kStartArea, so it spans z from 3 to 5. This spot at z
// -6 and the plate at x 8 are both clear of it.
constexpr Vector3 kOutside{0.0f, 0.0f, -6.0f};
constexpr Vector3 kStartArea{0.0f, 0.0f, 4.0f};
constexpr Vector3 kPlate{8.0f, 0.0f, 4.0f};

std::string Foe(int n) {
  // Far from the hero and out of each other's way; they wait despawned until a wave calls them.
  return fmt::format(R"({{"id": "foe{0}", "name": "Foe {0}", "prefab": "prefabs/Slime", "position": [{1}, 0, 40],
    "overrides": [{{"component": "SlimeEnemy", "fields": {{"aliveOnStart": false, "jumpChargeLimit": 1000}}}}]}})",
                     n, n * 5);
}

// Literal braces are doubled for fmt, and the arguments fill the gaps strictly in order: three
// foes, the plate's x, y and z, the ring's x and z, then replayable, which fmt prints as true or
// false and so is valid JSON.
std::string Arena(bool replayable) {
  return fmt::format(R"(
  {{"id": "ground", "name": "Ground", "tag": "Ground", "position": [0, -0.5, 0],
    "components": [{{"type": "BoxCollider", "size": [200, 1, 200]}}]}},
  {},{},{},
  {{"id": "hud", "name": "HUD", "rect": {{}}, "components": [{{"type": "Canvas"}}], "children": [
    {{"id": "count", "name": "Count", "rect": {{}}, "components": [{{"type": "Text"}}]}}]}},
  {{"id": "door1", "name": "Door 1", "position": [0, 0, 10], "components": [
    {{"type": "BoxCollider", "size": [3, 2, 0.3]}}, {{"type": "Door"}}]}},
  {{"id": "door2", "name": "Door 2", "position": [0, 0, 14], "components": [
    {{"type": "BoxCollider", "size": [3, 2, 0.3]}}, {{"type": "Door"}}]}},
  {{"id": "plate", "prefab": "prefabs/PressurePlate", "position": [{}, {}, {}]}},
  {{"id": "ringSpikes", "prefab": "prefabs/Spikes", "position": [20, 0, 20],
    "overrides": [{{"component": "Spikes", "fields": {{"active": false, "startDelay": 0.2}}}}]}},
  {{"id": "ring", "name": "Ring", "position": [{}, 1, {}], "components": [
    {{"type": "RigidBody", "isKinematic": true, "useGravity": false}},
    {{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}},
    {{"type": "Challenge", "name": "Test Ring", "replayable": {}, "challengeAreaCol": {{"ref": "ring"}},
     "onReset": [{{"target": {{"ref": "door1"}}, "component": "Door", "method": "Close"}},
                 {{"target": {{"ref": "door2"}}, "component": "Door", "method": "Close"}}],
     "steps": [
       {{"enemies": [{{"ref": "foe1"}}, {{"ref": "foe2"}}, {{"ref": "foe3"}}], "enemyCountText": {{"ref": "count"}},
        "door": {{"ref": "door1"}},
        "completed": [{{"target": {{"ref": "ring"}}, "component": "Challenge", "method": "FinishedChallenge"}}]}},
       {{"reachSpot": {{"ref": "plate"}}, "door": {{"ref": "door2"}}, "traps": [{{"ref": "ringSpikes", "component": "Spikes"}}],
        "completed": [{{"target": {{"ref": "ring"}}, "component": "Challenge", "method": "FinishedChallenge"}}]}}]}}]}})",
                     Foe(1), Foe(2), Foe(3), kPlate.x, kPlate.y, kPlate.z, kStartArea.x, kStartArea.z, replayable);
}

// A loaded arena with its hero. The world is declared before the hero because members are
// initialised in that order and the hero is looked up in the world.
struct Ring {
  test::TestWorld tw;
  health_test::Fighter hero;
  Challenge* challenge = nullptr;

  // The comma expression loads the scene first and then hands over the world, so the hero already
  // exists when the fighter is built.
  explicit Ring(bool replayable, test::TestWorldOptions options = {})
      : tw(std::move(options)),
        hero((tw.LoadScene(health_test::Scene(Arena(replayable))), tw.world())) {
    challenge = tw->FindFirst<Challenge>();
    // Parks the hero away from the trigger, so that a test begins the challenge only by walking
    // in.
    MoveHero(kOutside);
    tw.Step(2);
  }
  // The velocity is cleared too, or the hero would drift on from the new place with his old speed.
  void MoveHero(const Vector3& at) {
    hero.body->setPosition(at);
    hero.body->setVelocity(Vector3(0.0f));
  }
  // A visit by teleport: three steps inside for the trigger to notice him, then out again, so that
  // the next visit counts as a fresh entry.
  void Walk(const Vector3& to) {
    MoveHero(to);
    tw.Step(3);
    MoveHero(kOutside);
    tw.Step(2);
  }
  Enemy& Foe(int n) { return *tw->Find(fmt::format("Foe {}", n))->GetComponent<Enemy>(); }
  int Alive() { return Foe(1).alive + Foe(2).alive + Foe(3).alive; }
  std::string Count() { return tw->Find("Count")->GetComponent<engine::Text>()->text; }
  // An open door is recognised by its disabled collider.
  bool DoorOpen(int n) {
    return !tw->Find(fmt::format("Door {}", n))->GetComponent<engine::Collider>()->enabled();
  }
  Spikes& Trap() { return *tw->FindFirst<Spikes>(); }
  bool StartAreaOpen() { return challenge->challengeAreaCol->enabled(); }
  // Kills whatever of the wave is on the field, waiting for the next arrivals between kills.
  void ClearWave() {
    // Ends as soon as the step or the run is over; the guard keeps a wave that never finishes from
    // looping forever. The 0.6 s wait is longer than the 0.5 s the next arrivals can take, so each
    // round finds them on the field.
    for (int guard = 0; guard < 10 && challenge->currentStep == 0 && challenge->isActive; ++guard) {
      for (int n = 1; n <= 3; ++n)
        if (Foe(n).alive) Foe(n).Die();
      tw.Advance(0.6f);
    }
  }
  // One hit point is left so that the blade's touch kills. The blade is then moved far off, so
  // that it cannot strike the hero again in a later run.
  void Die() {
    hero.life->hp = 1.0f;
    health_test::Place(tw.world(), "Blade", hero.body->position());
    tw.Step(3);
    health_test::Place(tw.world(), "Blade", Vector3(0.0f, 0.0f, 80.0f));
  }
};

}  // namespace

TEST(Challenge, WavesArriveOneOrTwoAtATimeInOrderThenEachStepOpensItsDoorAndPointsToIt) {
  Ring r(true);
  EXPECT_EQ(r.Count(), "3") << "the counter shows the wave at once";
  EXPECT_EQ(r.Alive(), 0);
  r.Walk(kStartArea);
  ASSERT_TRUE(r.challenge->isActive);
  EXPECT_FALSE(r.StartAreaOpen());
  // Whether one or two arrive is left open, so the checks that follow depend on this count.
  const int first = r.Alive();
  EXPECT_TRUE(first == 1 || first == 2);
  EXPECT_TRUE(r.Foe(1).alive) << "taken in list order";
  if (first == 1) {
    EXPECT_FALSE(r.Foe(2).alive);
  }
  EXPECT_FALSE(r.Foe(3).alive);

  r.Foe(1).Die();
  EXPECT_EQ(r.Count(), "2");
  r.tw.Advance(0.25f);
  // If only one came at first, the second foe must still be missing 0.25 s after the kill. After
  // another 0.3 s, at 0.55 s, the longest wait of 0.5 s is over and it must be there.
  EXPECT_EQ(r.Foe(2).alive, first == 2) << "the next arrive 0.3 to 0.5 s after a kill";
  r.tw.Advance(0.3f);
  EXPECT_TRUE(r.Foe(2).alive);
  EXPECT_LE(r.Alive(), 2) << "never more than two on the field";
  EXPECT_FALSE(r.DoorOpen(1));

  r.ClearWave();
  EXPECT_EQ(r.Count(), "") << "cleared when the wave is done";
  EXPECT_TRUE(r.DoorOpen(1));
  EXPECT_FALSE(r.DoorOpen(2));
  EXPECT_TRUE(r.hero.hero->targetToGo) << "the guide arrow points at the open door";
  // The target is the position of Door 1 in the arena.
  EXPECT_LT(glm::distance(r.hero.hero->targetPos, Vector3(0.0f, 0.0f, 10.0f)), 0.01f);
  EXPECT_EQ(r.challenge->currentStep, 1);
  EXPECT_EQ(r.tw.store().GetInt("Challenge Ring"), 1) << "the next step is written down";
  // The spikes have a start delay of 0.2 s, so 0.3 s is enough to see them running.
  r.tw.Advance(0.3f);
  EXPECT_TRUE(r.Trap().active) << "the plate step runs its traps";

  r.Walk(kPlate);
  EXPECT_TRUE(r.DoorOpen(2));
  // The plate belongs to the last step, so completing it ends the run.
  EXPECT_FALSE(r.challenge->isActive);
  r.tw.Advance(0.3f);
  EXPECT_FALSE(r.Trap().active) << "reaching the plate stops its traps";
  EXPECT_FALSE(r.tw->FindFirst<ReachSpot>()->col->enabled()) << "the plate stays down";
  EXPECT_NEAR(r.tw->FindFirst<ReachSpot>()->plate->transform().localPosition().y, ReachSpot::kSunkHeight, 1e-3f);
}

TEST(Challenge, TheHerosDeathInTheMiddleResetsTheWholeArena) {
  Ring r(true);
  r.Walk(kStartArea);
  r.ClearWave();
  ASSERT_EQ(r.challenge->currentStep, 1);
  r.tw.Advance(0.3f);
  // The traps must be running before the death, or finding them stopped afterwards would prove
  // nothing.
  ASSERT_TRUE(r.Trap().active);
  r.Die();
  EXPECT_FALSE(r.challenge->isActive);
  // The step and its stored value go back at once, while the waves are refilled only after the
  // wait below.
  EXPECT_EQ(r.challenge->currentStep, 0);
  EXPECT_TRUE(r.StartAreaOpen()) << "a replayable challenge can be started again";
  EXPECT_EQ(r.tw.store().GetInt("Challenge Ring"), 0);
  r.tw.Advance(1.3f);
  EXPECT_FALSE(r.DoorOpen(1)) << "its reset list shut the doors";
  EXPECT_EQ(r.Count(), "3") << "a second later the steps have their full waves again";
  EXPECT_FALSE(r.Trap().active);

  // A second run: the first kill counts once, and the plate completes its step exactly once.
  r.tw.Advance(3.0f);
  r.Walk(kStartArea);
  ASSERT_TRUE(r.challenge->isActive);
  r.ClearWave();
  EXPECT_EQ(r.challenge->currentStep, 1);
  r.Walk(kPlate);
  r.Walk(kPlate);
  // Two visits to the plate, one completion: the second finds the plate already down and must not
  // advance the challenge again.
  EXPECT_EQ(r.challenge->currentStep, 0) << "finished once, back to the first step";
  EXPECT_FALSE(r.StartAreaOpen()) << "a finished replayable run waits for a reset or a restart";
}

TEST(Challenge, AOneTimeChallengeIsClosedForGoodOnceDoneAndOnlyUntilARestartAfterADeath) {
  test::TempStoreFile file("challenge");
  {
    Ring r(false, test::TestWorldOptions::WithStore(file.Open()));
    r.Walk(kStartArea);
    // Makes sure the hero dies with foes on the field, so that the zero count below means they
    // were removed.
    ASSERT_GT(r.Alive(), 0);
    r.Die();
    r.tw.Advance(1.1f);
    EXPECT_EQ(r.Alive(), 0) << "the wave on the field was sent away";
    EXPECT_FALSE(r.StartAreaOpen()) << "a one-time challenge stays shut after a death";
    // Completion is stored under the challenge's own name, "Test Ring", apart from the step kept
    // under "Challenge Ring". A death must not write it.
    EXPECT_FALSE(r.tw.store().HasKey("Test Ring"));
  }
  {
    // A new world on the same file plays the restart.
    Ring r(false, test::TestWorldOptions::WithStore(file.Open()));
    EXPECT_TRUE(r.StartAreaOpen()) << "open again at the next start: it was never completed";
    r.Walk(kStartArea);
    r.ClearWave();
    r.Walk(kPlate);
    EXPECT_FALSE(r.challenge->isActive);
    EXPECT_FALSE(r.StartAreaOpen());
    // The stored name is the lasting mark that keeps the start area shut in the next run.
    EXPECT_EQ(r.tw.store().GetString("Test Ring"), "Test Ring");
  }
  Ring again(false, test::TestWorldOptions::WithStore(file.Open()));
  EXPECT_FALSE(again.StartAreaOpen()) << "done is done, after a restart too";
  // Walking into the closed area must start nothing, which also shows that the disabled collider
  // takes effect.
  again.Walk(kStartArea);
  EXPECT_FALSE(again.challenge->isActive);
}
