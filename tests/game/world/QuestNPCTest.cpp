// Quest givers: the first talk opens the quest's taker, bringing everything brings the closing
// talk, the relic and its bonus, and the tooltip for good; the homeless man walks off only once
// his tree has fallen; hidden people wait for their land. Every state comes back after a restart.
#include <gtest/gtest.h>

#include <string>

#include "buildings/MaterialTaker.h"
#include "core/GameMaterial.h"
#include "core/LevelManager.h"
#include "core/MaterialManager.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "player/AttributeManager.h"
#include "player/MovementController.h"
#include "support/TempStoreFile.h"
#include "support/TestWorld.h"
#include "world/DialogueSystem.h"
#include "world/HomelessNPC.h"
#include "world/QuestNPC.h"
#include "world/TooltipArea.h"

namespace {

// A quest giver of `type` at (10, 0, 10): talk area on his root, dialogue spot 2 in front, the
// quest's taker 3 to his side, a tooltip template and the marker. `extra` adds his fields.
std::string Giver(const std::string& type, const std::string& name, const std::string& extra, bool areaOpen = true) {
  // The type goes in twice, as the component's type and in the taker's NeedsCompleted, so that a
  // finished taker calls QuestCompleted on this very giver. The extra fields are pasted straight
  // after the last field, so they must begin with a comma. The talk box spans x 8.5 to 11.5 and
  // the taker's box 12 to 14; as they do not overlap, a test can send the hero to either one.
  return R"({"id": "giver", "name": ")" + name + R"(", "tag": "NPC", "position": [10, 0, 10], "components": [
       {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3], "center": [0, 1, 0], "enabled": )" +
         (areaOpen ? "true" : "false") + R"(},
       {"type": ")" + type + R"(", "name": ")" + name + R"(", "dialogueArea": {"ref": "giver"},
        "dialogueSpot": {"ref": "spot"}, "exclamation": {"ref": "mark"}, "anim": {"ref": "model"},
        "dialogueSequences": ["DialogueSequence/MartaGive", "DialogueSequence/MartaThanks"],
        "quest": "QuestData/Marta", "quickDialog": "QuickDialog/Marta", "materialTaker": {"ref": "taker"},
        "relicStartPos": {"ref": "giver"}, "tooltipAreaPF": {"ref": "tip"})" + extra + R"(}],
     "children": [
       {"id": "model", "name": "Model", "components": [{"type": "Animator", "controller": "controllers/Villager"}]},
       {"id": "spot", "name": "Spot", "position": [0, 0, 2]},
       {"id": "mark", "name": "Mark", "position": [0, 2.5, 0]},
       {"id": "tip", "name": "Tooltip", "active": false, "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
          {"type": "TooltipArea", "text": {"ref": "tipText"}, "globePivot": {"ref": "tipGlobe"}}],
        "children": [{"id": "tipGlobe", "name": "Globe", "rect": {}, "components": [{"type": "Canvas", "renderMode": "WorldSpace"}],
          "children": [{"id": "tipText", "name": "Tip Text", "rect": {}, "components": [{"type": "Text"}]}]}]},
       {"id": "taker", "name": "Quest Taker", "position": [3, 0, 0], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]},
          {"type": "MaterialTaker", "id": "quest-test", "usingInfo": false, "showInterstitial": false,
           "NeedsCompleted": [{"target": {"ref": "giver"}, "component": ")" + type + R"(", "method": "QuestCompleted"}]}]}]})";
}

// The giver goes in after a comma already in the scene, while further objects must bring their own
// leading comma. The hero starts at z = -20, far outside the triggers around z = 10, so no talk
// begins on loading.
std::string QuestScene(const std::string& giver, const std::string& more = "") {
  return R"({"objects": [
    {"id": "hub", "name": "LevelManager", "components": [
       {"type": "SaveManager"}, {"type": "MaterialManager"}, {"type": "AttributeManager"},
       {"type": "LevelManager", "saveManager": {"ref": "hub"}, "attributeManager": {"ref": "hub"},
        "relicManager": {"ref": "relics"}, "playerMovementController": {"ref": "hero"}}]},
    {"id": "services", "name": "SDKManager", "components": [{"type": "SDKManager"}]},
    {"id": "relics", "name": "Relics", "components": [{"type": "RelicManager", "sanctuaries": [
       {"relics": [{"relic": "Relic/Feather", "sanctuaryObj": {"ref": "feather"}}]}]}],
     "children": [{"id": "feather", "name": "Feather Display"}]},
    {"id": "talk", "name": "Dialogue", "components": [{"type": "DialogueSystem", "globePivot": {"ref": "globe"}}],
     "children": [{"id": "globe", "name": "Globe"}]},
    {"id": "hero", "name": "Hero", "tag": "Player", "position": [0, 0, -20], "components": [
       {"type": "RigidBody", "useGravity": false}, {"type": "CapsuleCollider"}, {"type": "MovementController"}]},
    )" + giver + more + "]}";
}

// One run of the game over a given store. A restart is played by letting one Quest go out of scope
// and building another on the same file, so whatever the second one knows has come from the store
// or the scene.
struct Quest {
  test::TestWorld tw;
  QuestNPC* giver = nullptr;

  Quest(const std::string& scene, std::unique_ptr<engine::KeyValueStore> store)
      : tw(test::TestWorldOptions::WithStore(std::move(store))) {
    tw.LoadScene(scene);
    // Finds a HomelessNPC too, as that is a kind of QuestNPC. The world owns the giver, so the
    // pointer is good only as long as this Quest.
    giver = tw->FindFirst<QuestNPC>(true);
    tw.Step(2);
  }
  MovementController& Hero() { return *MovementController::instance; }
  // Control is handed back first, because a talk or a reward may have taken it away. A check on
  // whether the game itself returned control must therefore come before the next Walk. The hero
  // jumps to the spot, and the three frames let the triggers there notice him.
  void Walk(const Vector3& to) {
    Hero().EnableController();
    Hero().TeleportToDestination(to, false);
    tw.Step(3);
  }
  // Skips through whatever conversation is on, as the player tapping the button.
  void SkipThrough() {
    // A line may need two skips, one to complete it and one to move on. The 0.4 s outlasts the
    // globe's closing and opening (0.1 + 0.2 s). Forty rounds, 16 s of game time, stop a
    // conversation that never ends from hanging the test. No time passes after the last Skip, so
    // callers can measure delays from the end of the talk.
    for (int i = 0; i < 40 && DialogueSystem::instance->Talking(); ++i) {
      tw.Advance(0.4f);
      DialogueSystem::instance->Skip();
    }
  }
  // Asks for the whole hierarchy, so an object under a hidden parent counts as hidden. The name
  // must exist in the scene, as the result of Find is used unchecked.
  bool Shown(const char* name) { return tw->Find(name, true)->activeInHierarchy(); }
  // The talk box is the collider on the giver's root; those of the taker and the tooltip sit on
  // children and are not meant here.
  bool TalkArea() { return giver->sceneObject().GetComponent<engine::Collider>()->enabled(); }
  // Counts whole-line matches, so a test can tell that something happened exactly once and not
  // merely at least once.
  int Log(const std::string& line) {
    int n = 0;
    for (const auto& e : tw.log().entries()) n += e.message == line ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST(QuestNPC, FromTheFirstTalkToTheRewardAndTheTooltipAfterARestart) {
  test::TempStoreFile file("quest");
  const std::string scene = QuestScene(Giver("QuestNPC", "Marta", R"(, "enemiesAround": false)"));
  {
    Quest q(scene, file.Open());
    EXPECT_TRUE(q.Shown("Mark"));
    EXPECT_FALSE(q.Shown("Quest Taker"));
    // Read before the quest starts, as the base for measuring the relic's bonus later.
    const float speed = LevelManager::instance->attributeManager->GetCurrentSpeed();

    q.Walk(Vector3(10, 0, 10));  // into his talk area
    EXPECT_TRUE(DialogueSystem::instance->Talking());
    EXPECT_EQ(q.Log("Player talked first time with Marta"), 1);
    EXPECT_FALSE(q.TalkArea());
    q.SkipThrough();
    q.tw.Step(2);
    EXPECT_TRUE(q.Hero().active) << "the quest is given without a wait";
    EXPECT_TRUE(q.giver->QuestInProgress());
    EXPECT_EQ(q.tw.store().GetInt("Martainprogress"), 1);
    MaterialTaker* taker = q.giver->Taker();
    ASSERT_TRUE(q.Shown("Quest Taker"));
    // The scene gives the taker no steps, so this one, 20 Stone, has been filled in from the
    // giver's quest.
    ASSERT_EQ(taker->steps.size(), 1u);
    EXPECT_EQ(taker->steps[0].needs[0].relatedMaterial->name(), "Stone");
    EXPECT_EQ(taker->steps[0].needs[0].amount, 20);
    // A taker that has just been opened needs a moment before it is ready; after a restart it is
    // expected to be ready without this wait.
    q.tw.Advance(1.1f);
    EXPECT_TRUE(taker->ready);

    // Five more than the quest asks, so that the 5 left over (25 - 20) show the taker keeps to its
    // need.
    MaterialManager::instance->Modify(Resources::Load<GameMaterial>("GameMaterial/Stone"), 25);
    q.Walk(Vector3(13, 0, 10));  // into the taker
    q.tw.Advance(3.0f);
    EXPECT_EQ(MaterialManager::instance->GetInventory().AmountOf("Stone"), 5);
    EXPECT_TRUE(q.giver->questCompleted);
    EXPECT_EQ(q.tw.store().GetInt("Martacompleted"), 1);
    EXPECT_EQ(q.Log("Player completed quest for Marta"), 1);
    EXPECT_FALSE(q.Shown("Quest Taker"));
    ASSERT_TRUE(DialogueSystem::instance->Talking()) << "the closing talk";
    EXPECT_FALSE(q.Shown("Feather Display"));

    // No frame runs between the last Skip and the next three checks, so the relic and its bonus
    // have to arrive within the call that ends the talk.
    q.SkipThrough();
    EXPECT_TRUE(q.Shown("Feather Display")) << "the relic takes its place";
    EXPECT_EQ(q.Log("Attribute Upgraded: FootSpeed"), 1);
    EXPECT_FLOAT_EQ(LevelManager::instance->attributeManager->GetCurrentSpeed(), speed + 0.5f);
    // Control must return between 1.8 and 2.2 s after the talk. The 8 s further on make 10.2 s,
    // just past the tooltip's ten.
    q.tw.Advance(1.8f);
    EXPECT_FALSE(q.Hero().active) << "the reward flies in first";
    q.tw.Advance(0.4f);
    EXPECT_TRUE(q.Hero().active);
    EXPECT_EQ(q.giver->Tooltip(), nullptr);
    q.tw.Advance(8.0f);
    ASSERT_NE(q.giver->Tooltip(), nullptr) << "ten seconds after the closing talk";
    q.tw.Advance(0.2f);
    EXPECT_EQ(q.giver->Tooltip()->transform().parent(), &q.giver->transform());
    EXPECT_EQ(q.Log("Attribute Upgraded: FootSpeed"), 1) << "granted once";
  }
  {
    Quest q(scene, file.Open());
    EXPECT_TRUE(q.giver->questCompleted);
    ASSERT_NE(q.giver->Tooltip(), nullptr) << "at once after a restart";
    EXPECT_EQ(q.giver->Tooltip()->GetComponent<TooltipArea>()->text->text, "Marta's wall stands firm. Thanks to you!");
    EXPECT_FALSE(q.Shown("Mark"));
    EXPECT_FALSE(q.Shown("Quest Taker"));
    EXPECT_FALSE(q.TalkArea());
    EXPECT_TRUE(q.Shown("Feather Display"));
    // Taken after loading, so the comparison below shows that walking up to him again adds no
    // second bonus.
    const float restored = LevelManager::instance->attributeManager->GetCurrentSpeed();
    q.Walk(Vector3(10, 0, 10));
    EXPECT_FALSE(DialogueSystem::instance->Talking()) << "nothing more to say";
    EXPECT_FLOAT_EQ(LevelManager::instance->attributeManager->GetCurrentSpeed(), restored);
  }
}

TEST(QuestNPC, ARestartMidQuestShowsTheTakerReadyAtOnceAndTheAreaClosed) {
  test::TempStoreFile file("quest-mid");
  const std::string scene = QuestScene(Giver("QuestNPC", "Marta", R"(, "enemiesAround": false)"));
  {
    // This run ends with the quest given and the taker unpaid, which is the state the next run has
    // to restore.
    Quest q(scene, file.Open());
    q.Walk(Vector3(10, 0, 10));
    q.SkipThrough();
    q.tw.Step(2);
  }
  Quest q(scene, file.Open());
  EXPECT_TRUE(q.Shown("Quest Taker"));
  EXPECT_TRUE(q.giver->Taker()->ready);
  EXPECT_FALSE(q.TalkArea());
  EXPECT_FALSE(q.Shown("Mark"));
  q.Walk(Vector3(10, 0, 10));
  EXPECT_FALSE(DialogueSystem::instance->Talking()) << "the quest was given already";
}

TEST(QuestNPC, AHiddenGiverWaitsForItsLandAndStaysRevealed) {
  test::TempStoreFile file("quest-hidden");
  // Without "enemiesAround": false the giver starts hidden.
  const std::string scene = QuestScene(Giver("QuestNPC", "Marta", ""));
  {
    Quest q(scene, file.Open());
    // He is hidden by scale and not by switching the object off, so the test reads the scale
    // instead of asking Shown.
    EXPECT_EQ(q.giver->transform().localScale(), Vector3(0.0f));
    EXPECT_FALSE(q.TalkArea());
    q.Walk(Vector3(10, 0, 10));
    EXPECT_FALSE(DialogueSystem::instance->Talking());
    // The hero leaves before the giver appears; otherwise the opening talk area could catch him
    // and start a talk, which closes the area again.
    q.Walk(Vector3(0, 0, -20));
    q.giver->Spawn();
    q.tw.Advance(0.6f);
    EXPECT_EQ(q.giver->transform().localScale(), Vector3(1.0f));
    EXPECT_TRUE(q.TalkArea());
    EXPECT_TRUE(q.Shown("Mark"));
  }
  // Nobody calls Spawn in this run, so his being visible can only come from the saved state.
  Quest q(scene, file.Open());
  EXPECT_EQ(q.giver->transform().localScale(), Vector3(1.0f));
  EXPECT_TRUE(q.TalkArea());
}

namespace {

// The homeless man, seen from the game: a tree beside him and a route of three points.
std::string HomelessScene() {
  // The path points are offsets from where he sits: the last, (1, 0, -14), added to (10, 0, 10)
  // gives (11, 0, -4). His talk area starts disabled.
  return QuestScene(Giver("HomelessNPC", "Tobin",
                          R"(, "enemiesAround": false, "tree": {"ref": "tree"}, "path": {"ref": "route"},
                              "pathPoints": [[0, 0, 0], [2, 0, -6], [1, 0, -14]])",
                          false),
                    R"(, {"id": "tree", "name": "His Tree", "position": [12, 0, 10]},
                        {"id": "route", "name": "Route"})");
}

}  // namespace

TEST(HomelessNPC, WalksOnlyAfterHisTreeFallsAndOffersHisQuestAtTheEndAfterARestartToo) {
  test::TempStoreFile file("homeless");
  // Kept outside the block because the second run is compared with it after the first world is
  // gone.
  Vector3 end;
  {
    Quest q(HomelessScene(), file.Open());
    auto* tobin = static_cast<HomelessNPC*>(q.giver);
    EXPECT_FALSE(q.Shown("Mark")) << "no marker while he sits";
    EXPECT_EQ(q.tw->Find("Model")->GetComponent<engine::Animator>()->GetCurrentStateName(0), "Sit");
    q.Walk(Vector3(10, 0, 10));
    EXPECT_FALSE(DialogueSystem::instance->Talking()) << "nothing to say while he sits";
    q.Walk(Vector3(0, 0, -20));
    q.tw.Advance(5.0f);
    EXPECT_EQ(tobin->transform().position(), Vector3(10, 0, 10)) << "he sits until the tree falls";

    tobin->PlayerCutTree();
    EXPECT_EQ(q.tw.store().GetInt("NPC Homeless Tree Cut"), 1);
    // Still seated at 2.5 s, under way at 2.9 s and arrived by 3.5 s: the checks pin the getting
    // up and the walk between these times.
    q.tw.Advance(2.5f);
    EXPECT_EQ(tobin->transform().position(), Vector3(10, 0, 10)) << "he gets up first";
    EXPECT_FALSE(q.Shown("Mark"));
    q.tw.Advance(0.4f);
    EXPECT_NE(tobin->transform().position(), Vector3(10, 0, 10)) << "walking";
    EXPECT_FALSE(q.Shown("Mark")) << "no quest on the way";
    q.tw.Advance(0.6f);
    end = tobin->transform().position();
    EXPECT_LT(glm::length(end - Vector3(11, 0, -4)), 0.01f) << "the route starts where he sat";
    EXPECT_TRUE(q.Shown("Mark"));
    EXPECT_TRUE(q.TalkArea());
    EXPECT_FLOAT_EQ(q.tw.store().GetFloat("NPC Homeless Walk Final Pos Z"), end.z);

    tobin->PlayerCutTree();  // his tree grown back and felled again
    // Longer than the 3.5 s allowed for the first walk, so a second one would show.
    q.tw.Advance(4.0f);
    EXPECT_EQ(tobin->transform().position(), end) << "he walks once";
  }
  Quest q(HomelessScene(), file.Open());
  // The scene puts him back at (10, 0, 10), so standing at the end of the route means the saved
  // position has replaced it.
  EXPECT_LT(glm::length(q.giver->transform().position() - end), 1e-4f);
  EXPECT_EQ(q.tw->Find("Model")->GetComponent<engine::Animator>()->GetCurrentStateName(0), "IdleAngry");
  EXPECT_FALSE(q.Shown("Mark")) << "after a restart he waits without the marker";
  EXPECT_TRUE(q.TalkArea());
  // His talk area sits on his root and has moved with him, so the hero meets it at the end of the
  // route.
  q.Walk(end);
  EXPECT_TRUE(DialogueSystem::instance->Talking()) << "and offers his quest";
}
