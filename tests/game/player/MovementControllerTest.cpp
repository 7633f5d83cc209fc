// The hero's body: running under the joystick, stopping, knockback, the travel arrow, scripted
// walks, the reactions to trigger volumes and the developer warps.
#include <gtest/gtest.h>

#include <cmath>

#include "HeroFixtures.h"
#include "buildings/Entrance.h"
#include "engine/input/InputSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeOf.h"

using namespace hero_test;

namespace {

// Drives the hero with stick pushes, key axes, teleports and direct calls, then reads his
// velocity, position, animator values and the log. Worlds are loaded from HeroScene, with the
// hero's components gathered in HeroParts, and stepped once before the action starts. Push,
// Release and Knockback show in the velocities at once, while trigger volumes, walks and pauses
// need the world to step. Much of it turns on who holds control: active goes false during a throw,
// pause, walk or death, and comes back through a timer or EnableController. Timed checks read the
// engine clock and allow a frame or two of slack.
constexpr float kBaseSpeed = 7.0f;

// Compares by straight-line distance, so small errors on several axes add up, and a distance equal
// to the tolerance passes. Returning an AssertionResult lets a failure print both vectors.
testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  if (glm::length(actual - expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << fmt::format("({:.4f}, {:.4f}, {:.4f}) is not ({:.4f}, {:.4f}, {:.4f})", actual.x,
                                                    actual.y, actual.z, expected.x, expected.y, expected.z);
}

// Drops the vertical part so that falling or resting on the ground does not disturb a comparison
// of running speed.
Vector3 Horizontal(const Vector3& v) { return Vector3(v.x, 0.0f, v.z); }

}  // namespace

TEST(MovementController, TheJoystickRunsAtFullBaseSpeedWhateverItsDeflection) {
  struct Case {
    Vector2 stick;
    Vector3 along;
  };
  // Only the direction of the stick counts: a deflection of 0.2 must give the same speed of 7 as a
  // full one. The diagonal (-0.3, -0.3) is about 0.42 long and still gives 7 in total, about -4.95
  // on each axis.
  for (const Case c : {Case{{0.2f, 0.0f}, {1, 0, 0}}, Case{{1.0f, 0.0f}, {1, 0, 0}}, Case{{0.0f, 1.0f}, {0, 0, 1}},
                       Case{{-0.3f, -0.3f}, glm::normalize(Vector3(-1, 0, -1))}}) {
    SCOPED_TRACE(fmt::format("stick ({}, {})", c.stick.x, c.stick.y));
    test::TestWorld tw;
    tw.LoadScene(HeroScene());
    HeroParts p(tw.world());
    tw.Step();
    ASSERT_EQ(engine::Application::targetFrameRate, MovementController::kTargetFrameRate);

    const Vector3 start = p.body->position();
    const float t0 = engine::Time::time;
    for (int i = 0; i < 60; ++i) {
      // The stick is reported again every frame, as a held joystick would do.
      p.Push(c.stick);
      tw.Step();
    }
    EXPECT_TRUE(Near(p.hero->Velocity(), c.along * kBaseSpeed));
    EXPECT_TRUE(Near(Horizontal(p.body->velocity()), c.along * kBaseSpeed));
    // Every physics step since the first report moved him at full speed.
    const float travelled = glm::dot(p.body->position() - start, c.along);
    // The slack is 0.35 units, or 0.05 s of running, because frames and physics steps need not
    // line up. A gradual acceleration would soon fall outside it.
    EXPECT_NEAR(travelled, kBaseSpeed * (engine::Time::time - t0), kBaseSpeed * 0.05f);
    EXPECT_GT(glm::dot(p.hero->transform().forward(), c.along), 0.99f) << "he has turned to run forwards";
    // The animator receives the squared speed, 49, not 7.
    EXPECT_FLOAT_EQ(p.animator->GetFloat("velocity"), kBaseSpeed * kBaseSpeed);
    EXPECT_TRUE(tw->Find("Dust")->GetComponent<engine::ParticleSystem>()->isPlaying());
  }
}

TEST(MovementController, LettingGoWhileFallingKeepsTheFallAndTheHeading) {
  test::TestWorld tw;
  // Starting 50 up with gravity on gives him room to keep falling through both halves of the test.
  tw.LoadScene(HeroScene({.gravity = true, .position = {0, 50, 0}}));
  HeroParts p(tw.world());
  tw.Step();
  for (int i = 0; i < 30; ++i) {
    p.Push({1.0f, 0.0f});
    tw.Step();
  }
  const float falling = p.body->velocity().y;
  ASSERT_LT(falling, -3.0f);

  p.Release();
  // Checked before any step: the release itself clears the horizontal speed and must leave the
  // vertical one as it was, or letting go would halt a fall in mid-air.
  EXPECT_TRUE(Near(p.body->velocity(), Vector3(0.0f, falling, 0.0f)));
  EXPECT_EQ(p.hero->Velocity(), Vector3(0.0f));

  tw.Step(30);
  EXPECT_LT(p.body->velocity().y, falling) << "still falling, faster";
  EXPECT_TRUE(Near(Horizontal(p.body->velocity()), Vector3(0.0f)));
  EXPECT_GT(p.hero->transform().forward().x, 0.99f) << "the release's zero report does not turn him";
  EXPECT_EQ(p.animator->GetFloat("velocity"), 0.0f);
  EXPECT_FALSE(tw->Find("Dust")->GetComponent<engine::ParticleSystem>()->isPlaying());
}

TEST(MovementController, TheKeysSteerHimAndLettingGoOfThemStopsHim) {
  test::TestWorld tw;
  tw.LoadScene(HeroScene());
  HeroParts p(tw.world());
  auto& input = tw->GetSystem<engine::InputSystem>();
  tw.Step();
  // An axis keeps its value until it is set again, so one call stands for a key held down through
  // the next 30 frames.
  input.SetAxisRaw("Horizontal", 1.0f);
  tw.Step(30);
  EXPECT_TRUE(Near(p.hero->Velocity(), Vector3(kBaseSpeed, 0, 0)));

  input.SetAxisRaw("Horizontal", 0.0f);
  // The stop is allowed two frames to take effect before the resting place is noted; after that he
  // must not drift.
  tw.Step(2);
  const Vector3 stoppedAt = p.body->position();
  tw.Step(30);
  EXPECT_EQ(p.hero->Velocity(), Vector3(0.0f));
  EXPECT_TRUE(Near(Horizontal(p.body->position()), Horizontal(stoppedAt)));
  EXPECT_GT(p.hero->transform().forward().x, 0.99f) << "he keeps facing where he ran";
}

TEST(MovementController, AProjectileKnocksBackAFifthOfAMeleeHitAndControlReturnsAfterPointSevenSeconds) {
  struct Case {
    bool projectile;
    float k;
  };
  for (const Case c : {Case{false, 4.0f}, Case{true, 0.8f}}) {
    SCOPED_TRACE(c.projectile ? "projectile" : "melee");
    test::TestWorld tw;
    tw.LoadScene(HeroScene());
    HeroParts p(tw.world());
    tw.Step();
    // Sets him running along z first. If the throw were added to the run instead of replacing it,
    // a z speed of 7 would remain in the check below.
    p.Push({0.0f, 1.0f});

    // The vertical part of the direction is not used; the lift is fixed.
    p.hero->Knockback(Vector3(1.0f, 5.0f, 0.0f), c.projectile);
    EXPECT_FALSE(p.hero->active);
    // A melee hit has strength 4 and a projectile 0.8. With a mass of 1 the melee throw would be
    // (4, 2.8, 0): full strength along the flattened direction and 0.7 of it upwards. Had the 5
    // been kept before normalising, x would get only about a fifth of the strength.
    EXPECT_TRUE(Near(p.body->velocity(), Vector3(c.k, 0.7f * c.k, 0.0f) / p.body->mass)) << "the run is dropped first";

    const float hit = engine::Time::time;
    // The 2 s limit ends the loop even if control never returns; the timing check after it then
    // fails.
    while (!p.hero->active && engine::Time::time - hit < 2.0f) {
      p.Push({0.0f, 1.0f});  // ignored while he is thrown
      EXPECT_EQ(p.hero->Velocity(), Vector3(0.0f));
      tw.Step();
    }
    // The clock is read only between steps, so the return can show up to one frame late.
    EXPECT_NEAR(engine::Time::time - hit, 0.7f, kFrame + 1e-4f);
    p.Push({0.0f, 1.0f});
    EXPECT_TRUE(Near(p.hero->Velocity(), Vector3(0, 0, kBaseSpeed))) << "the joystick steers again";
  }
}

TEST(MovementController, TheArrowPointsAtTheTargetWithinItsScaleBounds) {
  struct Case {
    float distance;
    float scale;
  };
  // Mapped from [0.5, 13] to [0, 0.15], then kept within [0.06, 0.12].
  for (const Case c : {Case{0.5f, 0.06f}, Case{7.75f, 0.087f}, Case{13.0f, 0.12f}, Case{40.0f, 0.12f}}) {
    SCOPED_TRACE(c.distance);
    test::TestWorld tw;
    tw.LoadScene(HeroScene());
    HeroParts p(tw.world());
    Transform& arrow = tw->Find("Arrow")->transform();
    tw.Step();

    // The target lies towards negative x, so the arrow has to turn to (-1, 0, 0).
    const Vector3 target = p.body->position() + Vector3(-c.distance, 0.0f, 0.0f);
    p.hero->SetTargetToGo(true, target);
    // The extremes start outside the permitted range and are updated every frame, because the
    // bounds must hold while the arrow is still easing to its size, not just at the end.
    float smallest = 1.0f, largest = 0.0f;
    for (int i = 0; i < 120; ++i) {
      tw.Step();
      smallest = std::min(smallest, arrow.localScale().x);
      largest = std::max(largest, arrow.localScale().x);
    }
    // At 7.75 the mapping gives (7.75 - 0.5) / 12.5 = 0.58 of 0.15, which is 0.087 and inside the
    // bounds. At 0.5 it gives 0, raised to 0.06, and at 13 it gives 0.15, cut to 0.12.
    EXPECT_NEAR(arrow.localScale().x, c.scale, 1e-3f);
    EXPECT_TRUE(Near(arrow.localScale(), Vector3(arrow.localScale().x)));
    EXPECT_GE(smallest, 0.06f - 1e-6f);
    EXPECT_LE(largest, 0.12f + 1e-6f);
    EXPECT_TRUE(Near(arrow.forward(), Vector3(-1, 0, 0)));
  }

  // Switched off, it shrinks away in 0.2 s.
  test::TestWorld tw;
  tw.LoadScene(HeroScene());
  HeroParts p(tw.world());
  tw.Step();
  p.hero->SetTargetToGo(true, Vector3(20, 0, 0));
  tw.Step(10);
  p.hero->SetTargetToGo(false, Vector3(0.0f));
  EXPECT_FALSE(p.hero->targetToGo);
  // One frame beyond the 0.2 s lets the shrink finish, since the scale is then compared with
  // exactly zero.
  tw.Advance(0.2f + kFrame);
  EXPECT_EQ(tw->Find("Arrow")->transform().localScale(), Vector3(0.0f));
}

TEST(MovementController, TriggerVolumesDecideByTheirTag) {
  // Each volume waits far away, switched off, until the hero is sent into it.
  const std::string volumes = R"(
    {"id": "cinematic", "name": "CinematicVolume", "tag": "Cinematic", "position": [0, 0, 40], "components": [
       {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}]},
    {"id": "door", "name": "DoorVolume", "tag": "Door", "position": [0, 0, 80], "components": [
       {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}]},
    {"id": "locked", "name": "LockedEntrance", "tag": "Entrance", "position": [0, 0, 120], "components": [
       {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
       {"type": "Entrance", "unlocked": true, "unlockedEntrance": false, "entrancePointAnimation": {"ref": "lockedPoint"}}],
     "children": [{"id": "lockedPoint", "position": [0, 0, 2]}]},
    {"id": "open", "name": "OpenEntrance", "tag": "Entrance", "position": [0, 0, 160], "components": [
       {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
       {"type": "Entrance", "unlocked": true, "unlockedEntrance": true, "entrancePointAnimation": {"ref": "openPoint"}}],
     "children": [{"id": "openPoint", "position": [0, 0, 3], "rotation": [0, 180, 0]}]},
    {"id": "npc", "name": "Villager", "tag": "NPC", "position": [0, 0, 200], "components": [
       {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
       {"type": "NPC", "enemiesAround": false, "dialogueSpot": {"ref": "spot"}}],
     "children": [{"id": "spot", "position": [2, 0, 0], "rotation": [0, 270, 0]}]},
    {"id": "plain", "name": "Untagged", "position": [0, 0, 240], "components": [
       {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}]})";
  test::TestWorld tw;
  // The volumes are 3 wide and 40 apart, so a teleport to the centre of one cannot touch its
  // neighbour.
  tw.LoadScene(HeroScene({}, volumes));
  HeroParts p(tw.world());
  engine::Collider* col = tw->Find("Hero")->GetComponent<engine::Collider>();
  tw.Step();
  // Two frames hold at least one physics step.
  auto enter = [&](float z) {
    // The teleport only places him; it is the stepping afterwards that lets physics report the
    // overlap.
    p.hero->TeleportToDestination(Vector3(0, 0, z), false);
    tw.Step(2);
  };

  // A cinematic pause hands control back after 2 s.
  enter(40);
  EXPECT_FALSE(p.hero->active);
  const float paused = engine::Time::time;
  while (!p.hero->active && engine::Time::time - paused < 3.0f) tw.Step();
  // The pause began inside enter, before the clock was read, so up to two frames of it may already
  // be gone.
  EXPECT_NEAR(engine::Time::time - paused, 2.0f, 2 * kFrame);

  // A door hides the travel arrow and switches itself off.
  p.hero->SetTargetToGo(true, Vector3(0, 0, 500));
  enter(80);
  EXPECT_FALSE(p.hero->targetToGo);
  // With its collider off, the door cannot fire a second time.
  EXPECT_FALSE(tw->Find("DoorVolume")->GetComponent<engine::Collider>()->enabled());
  EXPECT_TRUE(p.hero->active);

  // A locked entrance is only noticed.
  enter(120);
  EXPECT_TRUE(tw.log().Contains("ENTRO A UNA ENTRANCE"));
  EXPECT_TRUE(tw.log().Contains("UNLOCKED ENTRANCE ES False"));
  // This absence has to be checked before the open entrance is visited, because the log keeps its
  // lines and that visit writes this one. Both entrances have unlocked set to true, so it is
  // unlockedEntrance that decides.
  EXPECT_FALSE(tw.log().Contains("HACER LA ANIMACION"));
  EXPECT_TRUE(p.hero->active);

  // An open one walks him to its point in 0.8 s, and leaves him to the travel, running.
  enter(160);
  EXPECT_TRUE(tw.log().Contains("HACER LA ANIMACION"));
  EXPECT_FALSE(p.hero->active);
  EXPECT_FALSE(col->enabled());
  EXPECT_TRUE(p.body->isKinematic);
  // A scripted walk sets the run animation to a fixed 10, not to a squared speed as the joystick
  // does.
  EXPECT_EQ(p.animator->GetFloat("velocity"), 10.0f);
  tw.Advance(0.8f + kFrame);
  // The point is a child 3 ahead of an unrotated entrance at 160, hence 163, and he also takes its
  // heading of 180 degrees.
  EXPECT_TRUE(Near(p.hero->transform().position(), Vector3(0, 0, 163)));
  EXPECT_NEAR(p.hero->transform().eulerAngles().y, 180.0f, 0.1f);
  tw.Advance(1.0f);
  EXPECT_FALSE(p.hero->active);
  EXPECT_EQ(p.animator->GetFloat("velocity"), 10.0f);
  // Stands in for the travel's end. It also undoes what the walk switched, and without the
  // collider back on the next volume would not notice him.
  p.hero->EnableController();
  EXPECT_TRUE(col->enabled());
  EXPECT_FALSE(p.body->isKinematic);

  // An NPC's volume faces him to the dialogue spot, walks him there and turns him to its heading.
  enter(200);
  EXPECT_FALSE(p.hero->active);
  EXPECT_GT(p.hero->transform().forward().x, 0.99f) << "facing the spot at once";
  // The walk takes 0.3 s and the turn 0.2 s, one after the other, with two frames of slack. The
  // spot is 2 to the side of the villager at z = 200.
  tw.Advance(0.3f + 0.2f + 2 * kFrame);
  EXPECT_TRUE(Near(p.hero->transform().position(), Vector3(2, 0, 200)));
  EXPECT_NEAR(p.hero->transform().eulerAngles().y, 270.0f, 0.1f);
  EXPECT_EQ(p.animator->GetFloat("velocity"), 0.0f);
  EXPECT_FALSE(p.hero->active) << "until the conversation ends";
  // The conversation's end is played by hand, so that he enters the last volume in control and
  // active can show that nothing happened.
  p.hero->EnableController();

  // Anything else is ignored.
  enter(240);
  EXPECT_TRUE(p.hero->active);
}

TEST(MovementController, DeathFreezesTheHeroAndTeleportsLightTheTorchInDungeonsOnly) {
  test::TestWorld tw;
  tw.LoadScene(HeroScene());
  HeroParts p(tw.world());
  SceneObject* torch = tw->Find("Torch", true);
  tw.Step();

  // The second argument decides about the torch: true lights it both in the scene and in the
  // animator.
  p.hero->TeleportToDestination(Vector3(10, 0, 10), true);
  EXPECT_TRUE(Near(p.body->position(), Vector3(10, 0, 10)));
  EXPECT_TRUE(torch->activeSelf());
  EXPECT_TRUE(p.animator->GetBool("torch"));

  p.hero->Dead();
  EXPECT_FALSE(p.hero->active);
  EXPECT_FALSE(tw->Find("Hero")->GetComponent<engine::Collider>()->enabled());
  EXPECT_TRUE(p.body->isKinematic);
  EXPECT_FALSE(torch->activeSelf());
  EXPECT_FALSE(p.animator->GetBool("torch"));
  // Being kinematic, the body is not moved by physics, so he must stay exactly where he died.
  tw.Step(30);
  EXPECT_TRUE(Near(p.body->position(), Vector3(10, 0, 10))) << "frozen";

  // The teleport moves him, but control, collider and physics come back through EnableController.
  // Passing false leaves the torch out, and enabling him does not relight it.
  p.hero->TeleportToDestination(Vector3(-5, 0, 0), false);
  p.hero->EnableController();
  EXPECT_FALSE(torch->activeSelf());
  EXPECT_FALSE(p.body->isKinematic);
  p.Push({1.0f, 0.0f});
  EXPECT_TRUE(Near(Horizontal(p.body->velocity()), Vector3(kBaseSpeed, 0, 0)));
}

TEST(MovementController, DeathOrAScriptedWalkCancelsTheControlAKnockbackOrPauseWouldGiveBack) {
  struct Case {
    const char* name;
    bool cinematic;  // else a knockback
    bool dies;       // else a scripted walk takes over
  };
  for (const Case c : {Case{"knockback then death", false, true}, Case{"pause then death", true, true},
                       Case{"knockback then walk", false, false}, Case{"pause then walk", true, false}}) {
    SCOPED_TRACE(c.name);
    test::TestWorld tw;
    tw.LoadScene(HeroScene());
    HeroParts p(tw.world());
    tw.Step();
    if (c.cinematic)
      p.hero->Cinematic(0.5f);
    else
      p.hero->Knockback(Vector3(1.0f, 0.0f, 0.0f), false);
    // Interrupts while the first action is still pending: the pause would give control back at 0.5
    // s and the throw at 0.7 s.
    tw.Advance(0.2f);
    if (c.dies)
      p.hero->Dead();
    else
      p.hero->MovePlayerToDestination(nullptr, false, 1.0f);
    // Two seconds outlast both pending timers and the 1 s walk, so a timer that had not been
    // cancelled would have switched him on by now.
    tw.Advance(2.0f);
    EXPECT_FALSE(p.hero->active) << "only whoever took him over gives him back";
    EXPECT_TRUE(p.body->isKinematic);
    p.hero->EnableController();
    EXPECT_TRUE(p.hero->active);
  }
}

// The warp points stand at x = 100, 200 … 500; ground lies under the first four only, as a land
// not yet discovered lies under the sea. A warp with no ground at its point leaves the hero
// where he is and says why.
TEST(MovementController, TheDeveloperWarpsGoToTheBiomePointsThatHaveGround) {
  test::TestWorld tw;
  std::string grounds;
  // Each slab is 1 thick and centred at -0.5, so its top lies at height 0, where the warp is
  // expected to put him.
  for (int i = 1; i <= 4; ++i)
    grounds += fmt::format(R"({}{{"name": "Ground {}", "position": [{}, -0.5, 0], "components": [
        {{"type": "BoxCollider", "size": [6, 1, 6]}}]}})", i > 1 ? "," : "", i, 100 * i);
  tw.LoadScene(HeroScene({}, grounds));
  HeroParts p(tw.world());
  tw.Step();
  // The warps are looked up by name and invoked through reflection, so the test also covers their
  // names and the marker that makes them console functions.
  const engine::TypeInfo& type = engine::TypeOf<MovementController>();
  const char* warps[] = {"WarpToForest", "WarpToDesert", "WarpToSwamp", "WarpToWinter", "WarpToSpring"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(warps[i]);
    const engine::MethodInfo* warp = type.FindMethod(warps[i], false);
    ASSERT_NE(warp, nullptr);
    EXPECT_TRUE(warp->markers & engine::kConsoleFunction);
    warp->invoke(static_cast<engine::Object*>(p.hero), {});
    // The order of the warps matters: the fifth finds no ground, so he must still be at 400, where
    // the fourth left him. The log counts from zero and calls that point 4.
    const float x = i < 4 ? 100.0f * (i + 1) : 400.0f;
    EXPECT_TRUE(Near(p.body->position(), Vector3(x, 0, 0))) << p.body->position().x;
  }
  EXPECT_TRUE(tw.log().Contains("no ground at warp point 4"));
}

// A doorway like the shipped ones: the trigger on the entrance's own object, the point he is
// walked to just inside it, and nothing but the hero's own arrival counts.
std::string Doorway(float z, bool open = true) {
  // Doubled braces are literal in the format string; {0} is the z position and {1} prints as true
  // or false, which is valid JSON. The trigger reaches 0.6 either side of z, so the doorway point,
  // 0.3 before the centre, lies inside it.
  return fmt::format(R"(
    {{"id": "burrow", "name": "Burrow", "position": [0, 0, {0}], "components": [
       {{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 1.2], "center": [0, 1, 0]}},
       {{"type": "DungeonEntrance", "unlocked": true, "unlockedEntrance": {1}, "entranceName": "Burrow",
        "showInterstitial": false, "destination": {{"ref": "arrival"}}, "entrancePointAnimation": {{"ref": "doorway"}}}}],
     "children": [{{"id": "doorway", "name": "Doorway", "position": [0, 0, -0.3]}}]}},
    {{"id": "arrival", "name": "Arrival", "position": [300, 0, 0]}})",
                     z, open);
}

TEST(MovementController, ASwingIntoADoorwayIsNotTheHeroArrivingAndHisOwnArrivalStillTakesHimThrough) {
  test::TestWorld tw;
  tw.LoadScene(HeroScene({}, Doorway(2.0f)));  // the trigger's near face at z = 1.4
  HeroParts p(tw.world());
  tw.Step();

  // His hand's hit volume (out to z = 1.9) swings into the doorway; his body (to z = 0.3) is short of it.
  p.weapon->SetSize(1);
  p.handCollider->setEnabled(true);
  // Three frames give physics time to report the hand's overlap, so the missing log line means
  // that it was ignored, not that it was never seen.
  tw.Step(3);
  p.handCollider->setEnabled(false);
  EXPECT_FALSE(tw.log().Contains("HACER LA ANIMACION"));
  EXPECT_TRUE(p.hero->active);
  // An entrance walk would have switched his collider off, so this is a second sign that none
  // began.
  EXPECT_TRUE(tw->Find("Hero")->GetComponent<engine::Collider>()->enabled());

  // Running on into it: walked to the doorway and sent through, control back on arrival.
  for (int i = 0; i < 60 && !tw.log().Contains("Player entered: Burrow"); ++i) {
    // He runs in by himself until the log reports the entry; the limit of 60 frames stops the loop
    // if it never does.
    p.Push({0.0f, 1.0f});
    tw.Step();
  }
  p.Release();
  EXPECT_TRUE(tw.log().Contains("HACER LA ANIMACION"));
  EXPECT_TRUE(tw.log().Contains("Player entered: Burrow"));
  EXPECT_FALSE(p.hero->active);
  // Waits out the delay before the travel and the settling time after arrival, the point at which
  // control is due back.
  tw.Advance(Entrance::kTravelDelay + LevelManager::kArrivalSettleTime + 2 * kFrame);
  EXPECT_TRUE(Near(p.hero->transform().position(), Vector3(300, 0, 0), 0.1f));
  EXPECT_TRUE(p.hero->active);
}

TEST(MovementController, AnEntranceWalkThatNoTravelTakesOverHandsControlBackAtTheDoorway) {
  test::TestWorld tw;
  // He starts at z = -3, outside the trigger, whose near face is at -0.6, so the walk begins only
  // when he is sent in.
  tw.LoadScene(HeroScene({.position = {0, 0, -3}}, Doorway(0.0f)));
  HeroParts p(tw.world());
  tw.Step();
  // The hero's movement sees the door open, but the entrance itself does not let him through.
  auto* door = tw->Find("Burrow")->GetComponent<DungeonEntrance>();
  ASSERT_TRUE(door->GetEntranceUnlocked());
  // Disabling the component leaves the trigger on the object and the unlocked state readable. The
  // hero therefore starts his walk, while no travel follows to take him over.
  door->setEnabled(false);
  p.hero->TeleportToDestination(Vector3(0, 0, 0), false);
  tw.Step(2);
  ASSERT_TRUE(tw.log().Contains("HACER LA ANIMACION"));
  EXPECT_FALSE(tw.log().Contains("Player entered: Burrow"));
  EXPECT_FALSE(p.hero->active);

  tw.Advance(0.8f + 2 * kFrame);
  EXPECT_TRUE(Near(p.hero->transform().position(), Vector3(0, 0, -0.3f)));
  EXPECT_TRUE(p.hero->active) << "not left standing at the doorway for good";
  EXPECT_TRUE(tw->Find("Hero")->GetComponent<engine::Collider>()->enabled());
  EXPECT_FALSE(p.body->isKinematic);
  // The doorway point is inside the trigger and his collider has just come back on, which could
  // count as a new arrival. These frames show that it does not, or he would be walked in over and
  // over.
  tw.Step(10);
  EXPECT_TRUE(p.hero->active) << "standing in the doorway does not walk him in again";

  // Once he has left it, the doorway takes him again.
  p.hero->TeleportToDestination(Vector3(0, 0, -3), false);
  // Two frames outside let physics register that he has left; without them the next teleport could
  // look as if he had never gone.
  tw.Step(2);
  p.hero->TeleportToDestination(Vector3(0, 0, 0), false);
  tw.Step(2);
  // Being out of control again is the sign that a second walk has begun.
  EXPECT_FALSE(p.hero->active);
}
