// The dialogue system: lines typed a character at a time, the skip button completing a line and
// then moving on, the globe over the speaker, the end handing control back (after the reward's
// wait when a quest has just been completed), and enemy speeches ending in a chase.
#include <gtest/gtest.h>

#include <string>

#include "core/GameState.h"
#include "core/LevelManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemySightArea.h"
#include "engine/ui/Text.h"
#include "player/AttributeManager.h"
#include "player/MovementController.h"
#include "support/TestWorld.h"
#include "world/DialogueSequence.h"
#include "world/DialogueSystem.h"
#include "world/NPC.h"
#include "world/QuestNPC.h"

namespace {

// The hub, the screens down to the game screen's skip button, the dialogue system with its
// globe and text, a camera looking along +z over the 1080 x 1920 screen (192 pixels a world
// unit, x = 0 in the middle), a hero, a villager (visible at once) and a skeleton.
constexpr const char* kScene = R"({"objects": [
  {"id": "hub", "name": "LevelManager", "components": [
     {"type": "SaveManager"}, {"type": "AttributeManager"},
     {"type": "LevelManager", "saveManager": {"ref": "hub"}, "attributeManager": {"ref": "hub"},
      "playerMovementController": {"ref": "hero"}}]},
  {"id": "flow", "name": "StateManager", "components": [
     {"type": "StateManager", "uiManager": {"ref": "flow"}}, {"type": "UIManager", "gameState": {"ref": "game"}}]},
  {"id": "hud", "name": "HUD", "rect": {}, "components": [{"type": "Canvas"}], "children": [
     {"id": "game", "name": "Game", "rect": {}, "components": [{"type": "GameState", "btns": [{"ref": "skip"}]}],
      "children": [{"id": "skip", "name": "Skip", "active": false, "rect": {}, "components": [{"type": "Button"}]}]},
     {"id": "talk", "name": "Dialogue", "rect": {}, "components": [
        {"type": "DialogueSystem", "dialogueText": {"ref": "line"}, "pivot": {"ref": "talk"}, "globePivot": {"ref": "globe"}}],
      "children": [{"id": "globe", "name": "Globe", "rect": {"pivot": [0.5, 0], "sizeDelta": [360, 120]}, "children": [
        {"id": "line", "name": "Line", "rect": {}, "components": [{"type": "Text"}]}]}]}]},
  {"id": "camera", "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}]},
  {"id": "hero", "name": "Hero", "tag": "Player", "components": [
     {"type": "RigidBody", "useGravity": false}, {"type": "CapsuleCollider"}, {"type": "MovementController"}]},
  {"id": "npc", "name": "Villager", "position": [5, 0, 5], "components": [
     {"type": "NPC", "name": "Villager", "enemiesAround": false, "dialogueSpot": {"ref": "spot"}}],
   "children": [{"id": "spot", "name": "Spot", "position": [0, 0, 2]}]},
  {"id": "skeleton", "name": "Skeleton", "position": [-5, 0, -5], "components": [
     {"type": "RigidBody", "useGravity": false}, {"type": "Enemy", "aliveOnStart": true}],
   "children": [{"id": "sight", "name": "Sight", "position": [0, 0, 3], "components": [
     {"type": "EnemySightArea", "enemy": {"ref": "skeleton"}, "hasDialogue": true}]}]}]})";

struct Talk {
  test::TestWorld tw;
  DialogueSystem* d = nullptr;
  NPC* npc = nullptr;
  engine::Text* line = nullptr;
  SceneObject* skip = nullptr;
  DialogueSequence seq;
  int started = 0, ended = 0;

  // Lines alternate between the NPC and the hero, the NPC first.
  explicit Talk(std::vector<std::string> lines, float fps = 60.0f) : tw(Options(fps)) {
    tw.LoadScene(kScene);
    d = DialogueSystem::instance;
    npc = tw->FindFirst<NPC>(true);
    line = tw->Find("Line")->GetComponent<engine::Text>();
    skip = tw->Find("Skip", true);
    for (size_t i = 0; i < lines.size(); ++i) seq.messages.push_back({i % 2 == 0 ? "NPC" : "Hero", lines[i]});
    d->dialogueStarted.Add([this] { ++started; });
    d->dialogueEnded.Add([this] { ++ended; });
    tw.Step();
  }
  static test::TestWorldOptions Options(float fps) {
    test::TestWorldOptions o;
    o.frameRate = fps;
    return o;
  }
  void Start(QuestNPC* quest = nullptr) { d->StartDialogue(npc, &seq, Vector3(5, 0, 7), Vector3(5, 0, 5), quest); }
  // The globe closes (0.1 s) and opens (0.2 s) before a line types.
  void WaitForGlobe() { tw.Advance(DialogueSystem::kCloseTime + DialogueSystem::kOpenTime + 2 * tw.frameTime()); }
  void TypeOut() {
    for (int i = 0; i < 2000 && d->animateText; ++i) tw.Step();
  }
  MovementController& Hero() { return *MovementController::instance; }
};

}  // namespace

TEST(DialogueSystem, ALineTypesOneCharacterAFrameAtMostEveryTwoHundredthsOfASecond) {
  const std::string text = "It was a quiet shore before the slimes came ashore";  // 50 characters
  for (float fps : {60.0f, 240.0f}) {
    SCOPED_TRACE(fps);
    Talk w({text}, fps);
    w.Start();
    size_t last = 0;
    float lastGrowth = engine::Time::time;
    int growths = 0;
    for (int i = 0; i < 2000 && w.line->text != text; ++i) {
      w.tw.Step();
      const size_t now = w.line->text.size();
      ASSERT_LE(now, last + 1) << "at most one character a frame";
      if (now > last) {
        if (growths > 0) {
          EXPECT_GE(engine::Time::time - lastGrowth, DialogueSystem::kTypeInterval - 1e-4f);
        }
        lastGrowth = engine::Time::time;
        ++growths;
      }
      last = now;
    }
    EXPECT_EQ(w.line->text, text);
    EXPECT_EQ(growths, 50) << "the first character and 49 steps after it";
    EXPECT_FALSE(w.d->animateText);
  }
}

TEST(DialogueSystem, SkipCompletesTheLineThenMovesOnAndTheLastLineReturnsControl) {
  Talk w({"Hello there, traveller.", "Hi."});
  w.Hero().active = false;  // the walk to the dialogue spot took control away
  w.Start();
  EXPECT_EQ(w.started, 1);
  EXPECT_TRUE(w.skip->activeSelf()) << "the skip button shows with the conversation";
  w.WaitForGlobe();
  w.tw.Step(3);
  ASSERT_TRUE(w.d->animateText);
  EXPECT_LT(w.line->text.size(), std::string("Hello there, traveller.").size());

  w.d->Skip();  // mid-line: the whole line at once, still line 0
  EXPECT_EQ(w.line->text, "Hello there, traveller.");
  EXPECT_FALSE(w.d->animateText);
  EXPECT_EQ(w.d->currentDialogueMessage, 0);
  EXPECT_EQ(w.d->SpeakerPosition(), Vector3(5, 0, 5)) << "an \"NPC\" line is said from the NPC";

  w.d->Skip();  // on to the hero's line
  EXPECT_EQ(w.d->currentDialogueMessage, 1);
  EXPECT_TRUE(w.line->text.empty());
  w.WaitForGlobe();
  EXPECT_EQ(w.d->SpeakerPosition(), Vector3(5, 0, 7)) << "anyone else speaks from the dialogue spot";
  w.TypeOut();
  EXPECT_EQ(w.line->text, "Hi.");

  w.d->Skip();  // past the last line
  EXPECT_FALSE(w.d->Talking());
  EXPECT_FALSE(w.skip->activeSelf());
  w.tw.Step(2);
  EXPECT_EQ(w.ended, 1);
  EXPECT_TRUE(w.Hero().active) << "control is back without a wait";
  w.tw.Advance(0.2f);
  EXPECT_EQ(w.tw->Find("Globe")->transform().localScale(), Vector3(0.0f)) << "the globe is shut";

  w.d->Skip();  // a late tap on a closed conversation changes nothing
  EXPECT_FALSE(w.d->Talking());
  EXPECT_EQ(w.d->currentDialogueMessage, 0);
}

TEST(DialogueSystem, SkipWhileTheGlobeOpensShowsTheLineAndTypingSettlesOnIt) {
  Talk w({"Mind the bridge."});
  w.Start();
  w.tw.Step(2);  // the globe is still closing
  w.d->Skip();
  EXPECT_EQ(w.line->text, "Mind the bridge.");
  w.WaitForGlobe();
  w.TypeOut();
  EXPECT_EQ(w.line->text, "Mind the bridge.");
  EXPECT_EQ(w.d->currentDialogueMessage, 0) << "a skip never moves on by itself";
}

TEST(DialogueSystem, OnlyTheExactSpeakerNameNpcSpeaksFromTheNpc) {
  for (auto [name, fromNpc] : {std::pair{"NPC", true}, {"npc", false}, {"Hero", false}, {"", false}}) {
    SCOPED_TRACE(name);
    Talk w({});
    w.seq.messages = {{name, "Well met."}};
    w.Start();
    w.WaitForGlobe();
    EXPECT_EQ(w.d->SpeakerPosition(), fromNpc ? Vector3(5, 0, 5) : Vector3(5, 0, 7));
  }
}

TEST(DialogueSystem, AnEmptyConversationEndsAtOnce) {
  Talk w({});
  w.Start();
  EXPECT_FALSE(w.d->Talking());
  EXPECT_FALSE(w.skip->activeSelf());
  w.tw.Step(2);
  EXPECT_EQ(w.started, 1);
  EXPECT_EQ(w.ended, 1);
}

TEST(DialogueSystem, AnEnemySpeechWalksTheHeroToTheSpotAndEndsInAChase) {
  Talk w({"You should not have come.", "We'll see."});
  Enemy* skeleton = w.tw->FindFirst<Enemy>(true);
  Transform& sight = w.tw->Find("Sight")->transform();
  auto* area = sight.sceneObject().GetComponent<EnemySightArea>();
  area->dialogue = &w.seq;
  area->StartDialogue();  // as when the hero walks into its sight
  EXPECT_TRUE(w.d->enemyDialogue);
  EXPECT_FALSE(w.Hero().active);
  w.tw.Advance(0.8f);
  EXPECT_LT(glm::length(w.Hero().transform().position() - sight.position()), 0.05f);
  EXPECT_EQ(w.d->SpeakerPosition(), Vector3(-5, 0, -5));
  EXPECT_FALSE(skeleton->chase);
  for (int i = 0; i < 4 && w.d->Talking(); ++i) {
    w.d->Skip();
    w.WaitForGlobe();
  }
  EXPECT_FALSE(w.d->Talking());
  EXPECT_TRUE(skeleton->chase);
  EXPECT_FALSE(w.d->enemyDialogue);
  EXPECT_TRUE(w.Hero().active);
}

TEST(DialogueSystem, TheGlobeStandsOverTheSpeakerAndSlidesInToStayWholeAtTheSideOfTheScreen) {
  // The globe is 360 wide on its centre, kept 12 from the sides: its centre between 192 and 888.
  struct Case {
    float speakerX;
    float globeX;
  } const cases[] = {{0.0f, 540.0f}, {1.5f, 828.0f}, {2.5f, 888.0f}, {-2.5f, 192.0f}, {9.0f, 888.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speakerX);
    Talk w({"Careful where you swing that pickaxe, young one."});
    w.d->StartDialogue(w.npc, &w.seq, Vector3(0, 0, 2), Vector3(c.speakerX, 0, 5), nullptr);
    w.WaitForGlobe();
    EXPECT_NEAR(w.tw->Find("Dialogue")->transform().position().x, c.globeX, 0.5f);
  }
}
