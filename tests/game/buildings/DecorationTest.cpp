// The small scene decorations beside the resource nodes: the bush that shakes when brushed and
// the placement aid that varies a node's turn and size.
#include <gtest/gtest.h>

#include "buildings/MaterialRandomizer.h"
#include "buildings/Shrub.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/physics/RigidBody.h"
#include "support/TestWorld.h"

TEST(Decoration, ABushShakesWhenAnythingBrushesThroughIt) {
  test::TestWorld tw;
  tw.LoadScene(R"({"objects": [
    {"id": "bush", "name": "Bush", "components": [
       {"type": "BoxCollider", "isTrigger": true},
       {"type": "FeedbackPlayer", "feedbacks": [{"kind": "Shake", "duration": 0.1}]},
       {"type": "Shrub", "feedbacks": {"ref": "bush"}}]},
    {"id": "slime", "name": "Slime", "tag": "Untagged", "position": [-3, 0, 0], "components": [
       {"type": "SphereCollider", "radius": 0.5},
       {"type": "RigidBody", "useGravity": false}]}]})");
  auto& shake = *tw->Find("Bush")->GetComponent<engine::FeedbackPlayer>();
  // The slime is 1 across and moves at 5 a second, so it overlaps the bush for at least 0.2
  // seconds. The shake lasts 0.1 and is over before the slime is out, so a second trigger would
  // show up as a second start.
  tw->Find("Slime")->GetComponent<engine::RigidBody>()->setVelocity({5, 0, 0});

  int starts = 0;
  bool was = false;
  for (int frame = 0; frame < 90; ++frame) {  // through the bush and out the other side
    tw.Step();
    // A start is counted on the change from still to playing, so a shake that lasts several frames
    // counts once.
    if (shake.isPlaying() && !was) ++starts;
    was = shake.isPlaying();
  }
  EXPECT_EQ(starts, 1) << "once on the way in, not while inside or on the way out";
}

TEST(Decoration, ThePlacementAidTurnsAboutTheVerticalAndKeepsTheFootprintSquare) {
  test::TestWorld tw;
  SceneObject& rock = tw->CreateObject("Rock", nullptr);
  auto& aid = rock.AddComponent<MaterialRandomizer>();
  float minTurn = 360.0f, maxTurn = 0.0f;
  for (int i = 0; i < 200; ++i) {
    aid.Randomize();
    const Vector3 s = rock.transform().localScale();
    // Exact equality holds only if one drawn value is used for both x and z; two separate draws
    // would differ.
    EXPECT_EQ(s.x, s.z);
    EXPECT_GE(s.x, 0.8f);
    EXPECT_LE(s.x, 1.8f);
    EXPECT_GE(s.y, 0.5f);
    EXPECT_LE(s.y, 1.3f);
    const Vector3 up = rock.transform().up();
    EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "turned about the vertical only";
    const Vector3 f = rock.transform().forward();
    // atan2 gives -180 to 180 degrees, so negative turns are moved up by 360: -10 becomes 350.
    float turn = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    if (turn < 0) turn += 360.0f;
    minTurn = std::min(minTurn, turn);
    maxTurn = std::max(maxTurn, turn);
  }
  // If turns are spread evenly over the circle, 200 draws miss a given 20-degree band about once
  // in 90,000 runs.
  EXPECT_LT(minTurn, 20.0f);
  EXPECT_GT(maxTurn, 340.0f);
}
