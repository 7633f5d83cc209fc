// The short-lived feedback of the HUD and the nodes: reward texts rising in their three forms,
// the centred announcement popping and fading, and the cheer image popping and shrinking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/CenteredAnnouncement.h"
#include "presentation/CheerText.h"
#include "presentation/RwrdTxtScript.h"
#include "support/TestWorld.h"

namespace {

// One reward text as the node prefabs author it, two units above its node.
const char* kRewardScene = R"({"objects": [{"id": "node", "name": "Node", "position": [0, 0, 5], "children": [
  {"id": "r", "name": "Reward", "position": [0, 2, 0], "rect": {"sizeDelta": [2, 0.8]}, "components": [
     {"type": "Canvas", "renderMode": "WorldSpace"},
     {"type": "RwrdTxtScript", "text": {"ref": "amount"}, "rend": {"ref": "icon"}, "failRend": {"ref": "failIcon"},
      "fail": {"ref": "fail"}, "relic": {"ref": "relic"}, "curve": [[0, 0, 0, 2], [1, 1, 0, 0]]}],
   "children": [
     {"id": "amount", "name": "Amount", "rect": {}, "components": [{"type": "Text"}]},
     {"id": "icon", "name": "Icon", "rect": {}, "components": [{"type": "Image"}]},
     {"id": "fail", "name": "Fail", "active": false, "rect": {}, "children": [
        {"id": "failIcon", "name": "Fail Icon", "rect": {}, "components": [{"type": "Image"}]}]},
     {"id": "relic", "name": "Relic", "active": false, "rect": {}, "components": [{"type": "Text"}]}]}]}]})";

// Loads the prefab scene and keeps pointers to the reward text and two sprites. The pointers are
// filled in the constructor body, after tw exists, and r belongs to the scene in tw, so it must
// not be used once the fixture is gone.
struct Reward {
  Reward() {
    tw.LoadScene(kRewardScene);
    // One frame passes before a test looks at anything, so the hidden, tilted state checked below
    // is the one the component has reached by itself.
    tw.Step();
    r = tw->FindFirst<RwrdTxtScript>();
    wood = engine::Resources::Load<engine::Sprite>("sprites/Wood");
    axe = engine::Resources::Load<engine::Sprite>("sprites/Axe");
  }
  // The second argument lets Find reach inactive objects, which is needed because Fail and Relic
  // start inactive. activeSelf reads the object's own switch, so a text scaled to zero still
  // counts as shown here.
  bool Shown(const char* name) { return tw->Find(name, true)->activeSelf(); }
  float Scale() { return r->transform().localScale().x; }
  // World height: the node stands at y 0 and the text 2 above it, so 2 is the resting value that
  // the tests return to.
  float Height() { return r->transform().position().y; }

  test::TestWorld tw;
  RwrdTxtScript* r = nullptr;
  engine::Sprite* wood = nullptr;
  engine::Sprite* axe = nullptr;
};

}  // namespace

TEST(RewardText, StartsHiddenAndTiltedTowardsTheCamera) {
  Reward f;
  EXPECT_EQ(f.Scale(), 0.0f);
  EXPECT_NEAR(f.r->transform().eulerAngles().x, 40.0f, 1e-3f);
  EXPECT_FALSE(f.r->IsAnimating());
}

// Follows one gain through rise, close and rest. The whole course takes less than 0.78 s, the sum
// of the three advances.
TEST(RewardText, AGainRisesWithItsIconAndClosesBackWhereItStarted) {
  Reward f;
  f.r->AnimateIn("+3", f.wood);
  EXPECT_TRUE(f.r->IsAnimating());
  EXPECT_EQ(f.r->text->text, "+3");
  EXPECT_EQ(f.r->rend->sprite, f.wood);
  EXPECT_TRUE(f.Shown("Amount") && f.Shown("Icon"));
  EXPECT_FALSE(f.Shown("Fail"));

  // Stops just short of the close at 0.5 s, while the scale is still full. A full rise would end
  // at 2 + 2.5 = 4.5, so a height above 4 means more than 2 of the 2.5 units are done.
  f.tw.Advance(0.48f);
  EXPECT_NEAR(f.Scale(), 1.0f, 1e-4f);
  EXPECT_GT(f.Height(), 4.0f) << "risen most of the 2.5";
  f.tw.Advance(0.1f);  // closing from 0.5 s
  EXPECT_LT(f.Scale(), 1.0f);
  // Now 0.78 s after the call, which leaves the close up to 0.28 s to finish.
  f.tw.Advance(0.2f);
  EXPECT_EQ(f.Scale(), 0.0f);
  EXPECT_NEAR(f.Height(), 2.0f, 1e-4f) << "back at its start";
  EXPECT_FALSE(f.r->IsAnimating()) << "free for the next gain";
}

// Only one form may run at a time: starting a failure has to cancel the timed close of the gain
// and swap the visible children, or the older close would shrink the newer text.
TEST(RewardText, AFailureShowsTheToolNeededAndReplacesAGainUnderWay) {
  Reward f;
  f.r->AnimateIn("+2", f.wood);
  f.tw.Advance(0.2f);
  f.r->FailIn(f.axe);
  EXPECT_EQ(f.r->failRend->sprite, f.axe);
  EXPECT_TRUE(f.Shown("Fail"));
  EXPECT_FALSE(f.Shown("Amount") || f.Shown("Icon"));

  // The gain's close at 0.5 s is gone with it: the failure stays up for its own 0.65 s.
  f.tw.Advance(0.45f);
  // This is 0.65 s after the gain began but only 0.45 s after the failure did. A surviving close
  // from the gain would have started 0.15 s ago and the scale would be below one.
  EXPECT_NEAR(f.Scale(), 1.0f, 1e-4f);
  EXPECT_TRUE(f.Shown("Fail"));
  // Brings the failure to 0.9 s, 0.25 s past the start of its close.
  f.tw.Advance(0.45f);
  EXPECT_EQ(f.Scale(), 0.0f);
  EXPECT_FALSE(f.Shown("Fail"));
  EXPECT_TRUE(f.Shown("Amount") && f.Shown("Icon")) << "the gain form is back for next time";
  // The failure came in while the gain was already above its resting height. Had that raised
  // height been taken as the new start, the text would settle above 2 and climb further with each
  // interruption.
  EXPECT_NEAR(f.Height(), 2.0f, 1e-4f);
}

TEST(RewardText, ARelicTextStaysUpLongerAndResetHidesEverything) {
  Reward f;
  f.r->RelicIn("+ BaseHP");
  EXPECT_EQ(f.r->relic->text, "+ BaseHP");
  EXPECT_TRUE(f.Shown("Relic"));
  EXPECT_FALSE(f.Shown("Amount"));
  // Together with the next advance this brackets the close: at 1.45 s the scale is still full, at
  // 1.75 s it has reached zero and the gain form is back.
  f.tw.Advance(1.45f);
  EXPECT_NEAR(f.Scale(), 1.0f, 1e-4f) << "still up after the gain would have closed";
  f.tw.Advance(0.3f);
  EXPECT_EQ(f.Scale(), 0.0f);
  EXPECT_FALSE(f.Shown("Relic"));
  EXPECT_TRUE(f.Shown("Amount"));

  // Resets in the middle of a gain. Unlike a normal close, which leaves Amount and Icon active at
  // scale zero, the reset switches off all four forms and ends the animation without waiting for a
  // frame.
  f.r->AnimateIn("+1", f.wood);
  f.r->ResetRwrdText();
  EXPECT_FALSE(f.r->IsAnimating());
  EXPECT_FALSE(f.Shown("Amount") || f.Shown("Icon") || f.Shown("Fail") || f.Shown("Relic"));
}

TEST(CenteredAnnouncement, PopsThenFadesOutAndANewOneInterrupts) {
  test::TestWorld tw;
  tw.LoadScene(R"({"objects": [{"name": "HUD", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Announcement", "rect": {}, "components": [{"type": "Text"}, {"type": "CenteredAnnouncement"}]}]}]})");
  // The instance is static and so not tied to this world. Clearing it makes Instance() take the
  // path that searches the scene.
  CenteredAnnouncement::instance = nullptr;
  CenteredAnnouncement* a = CenteredAnnouncement::Instance();
  ASSERT_NE(a, nullptr) << "found in the scene when none registered";
  // A reference to the live component, so the checks below see the colour and wording change as
  // time advances.
  engine::Text& text = *a->tmp;
  EXPECT_EQ(text.color, Color(0, 0, 0, 0)) << "invisible until the first announcement";

  const Color red(1, 0, 0, 1);
  a->Announce("Gate closes!", 1.0f, red);
  EXPECT_EQ(text.text, "Gate closes!");
  EXPECT_EQ(text.color, red);
  // The peak of the pop: 1.3 times the normal size at 0.15 s.
  tw.Advance(0.15f);
  EXPECT_NEAR(a->transform().localScale().x, 1.3f, 1e-3f);
  // Now 0.65 s after the call. The scale has settled, while the alpha lies strictly between one
  // and zero, so the fade is under way but not finished.
  tw.Advance(0.5f);  // back at one, held, fading
  EXPECT_NEAR(a->transform().localScale().x, 1.0f, 1e-3f);
  EXPECT_LT(text.color.a, 1.0f);
  EXPECT_GT(text.color.a, 0.0f);
  tw.Advance(0.85f);  // 1.5 s after the call
  EXPECT_NEAR(text.color.a, 0.0f, 1e-4f);
  // The fade lowers the alpha alone; the red stays in the colour channels.
  EXPECT_EQ(Vector3(text.color.r, text.color.g, text.color.b), Vector3(1, 0, 0));

  a->Announce("Again", 1.0f, red);
  tw.Advance(0.1f);
  a->Announce("Now", 2.0f, Color(0, 1, 0, 1));
  EXPECT_EQ(text.color, Color(0, 1, 0, 1));
  // At 0.1 s the first pop had already enlarged the text. The scale must be exactly one again
  // inside the call, so that the new pop does not start from the leftover size.
  EXPECT_EQ(a->transform().localScale(), Vector3(1.0f)) << "the earlier pop stopped at once";
  tw.Advance(0.3f);
  EXPECT_EQ(text.color.a, 1.0f) << "the first one's fade never starts";
}

TEST(CheerText, PopsInFromItsTiltWithARandomSpriteAndShrinksAway) {
  test::TestWorld tw;
  tw.LoadScene(R"({"objects": [{"name": "HUD", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"id": "cheer", "name": "Cheer", "rect": {}, "components": [
       {"type": "CheerText", "image": {"ref": "img"}, "particle": {"ref": "burst"},
        "sprites": ["sprites/CheerGold", "sprites/CheerGreen", "sprites/CheerBlue"], "animScale": 1.5}],
     "children": [{"id": "img", "name": "Image", "rect": {}, "components": [{"type": "Image"}]},
                  {"id": "burst", "name": "Burst", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]}]}]})");
  auto* cheer = tw->FindFirst<CheerText>();
  Transform& image = cheer->image->transform();
  EXPECT_EQ(image.localScale(), Vector3(0.0f));
  EXPECT_NEAR(image.localEulerAngles().z, 45.0f, 1e-3f);

  // The sprite is chosen at random, so the test can only ask that the picked one is in the list,
  // not which it is.
  cheer->StartAnimation();
  const engine::Sprite* picked = cheer->image->sprite;
  EXPECT_NE(std::find(cheer->sprites.begin(), cheer->sprites.end(), picked), cheer->sprites.end());
  EXPECT_TRUE(cheer->particle->isPlaying());
  // At 0.4 s the pop is complete: the image has grown to animScale, 1.5, and turned from 45
  // degrees to upright.
  tw.Advance(0.4f);
  EXPECT_NEAR(image.localScale().x, 1.5f, 1e-3f);
  // The image is flat and its z scale stays zero, which is why the size is checked on x and not as
  // a whole vector.
  EXPECT_EQ(image.localScale().z, 0.0f);
  // An upright image may read as 0 or as 360 degrees. Adding 360 and taking the remainder turns
  // both into 0.
  EXPECT_NEAR(std::fmod(image.localEulerAngles().z + 360.0f, 360.0f), 0.0f, 1e-2f);
  tw.Advance(0.45f);
  EXPECT_NEAR(image.localScale().x, 1.5f, 1e-3f) << "held for its delay";
  // At 0.85 s the image was still at full size; by 1.3 s it has shrunk away and its tilt is
  // restored.
  tw.Advance(0.45f);
  EXPECT_EQ(image.localScale(), Vector3(0.0f));
  EXPECT_NEAR(image.localEulerAngles().z, 45.0f, 1e-3f) << "tilted again for the next pop";
}
