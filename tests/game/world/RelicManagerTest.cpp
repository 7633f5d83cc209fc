// Relics on their pedestals: won relics shown (also after a restart) with their attribute label,
// each sanctuary counting what is in, and its door opening when the last relic is in place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "support/TempStoreFile.h"
#include "support/TestWorld.h"
#include "world/Relic.h"
#include "world/RelicManager.h"
#include "world/TooltipArea.h"

namespace {

// Sanctuary 0 holds the Crown and the Fang, sanctuary 1 a second place for the Crown's name and
// sanctuary 2 none at all; each has a door with a collider and a count text.
std::string Place(const std::string& id, const std::string& relic) {
  // Only `id` is passed; the "-prop" and "-tip" references are derived from it and must match the
  // ids that Display gives its objects.
  return R"({"relic": "Relic/)" + relic + R"(", "sanctuaryObj": {"ref": ")" + id + R"("},
             "sanctuaryProp": {"ref": ")" + id + R"(-prop"}, "tooltipArea": {"ref": ")" + id + R"(-tip"}})";
}
std::string Display(const std::string& id) {
  // Returns two sibling objects joined by a comma, the pedestal and its tooltip area, so the
  // result can only be placed inside an object list. The pedestal stands at height 1, the base
  // height the floating test measures from.
  return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "position": [0, 1, 0], "children": [
     {"id": ")" + id + R"(-prop", "name": ")" + id + R"( Prop"}]},
   {"id": ")" + id + R"(-tip", "name": ")" + id + R"( Tip", "components": [
     {"type": "BoxCollider", "isTrigger": true}, {"type": "TooltipArea", "globePivot": {"ref": ")" + id + R"(-globe"},
      "text": {"ref": ")" + id + R"(-label"}}],
    "children": [{"id": ")" + id + R"(-globe", "name": ")" + id + R"( Globe", "rect": {}, "components": [{"type": "Canvas", "renderMode": "WorldSpace"}],
      "children": [{"id": ")" + id + R"(-label", "rect": {}, "components": [{"type": "Text"}]}]}]})";
}
std::string Door(const std::string& id) {
  // Also two siblings, the door and its count text. Sanctuaries::Count relies on the text being
  // named after the door plus " Count".
  return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [{"type": "BoxCollider", "size": [2, 3, 0.3]}]},
   {"id": ")" + id + R"(-count", "name": ")" + id + R"( Count", "rect": {}, "components": [{"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "Text"}]})";
}

std::string RelicScene() {
  // The order of the sanctuaries and of their relics matters, since the store keys are built from
  // those positions: the Crown is 0 and 0, the Fang 0 and 1.
  return R"({"objects": [
    {"id": "hub", "name": "LevelManager", "components": [
       {"type": "SaveManager"}, {"type": "LevelManager", "saveManager": {"ref": "hub"}, "relicManager": {"ref": "relics"}}]},
    {"id": "relics", "name": "Relics", "components": [{"type": "RelicManager", "sanctuaries": [
       {"relics": [)" + Place("crown", "Crown") + "," + Place("fang", "Fang") + R"(],
        "allRelicsDoor": {"ref": "door0"}, "relicCount": {"ref": "door0-count"}},
       {"relics": [)" + Place("crown2", "Crown") + R"(], "allRelicsDoor": {"ref": "door1"}, "relicCount": {"ref": "door1-count"}},
       {"relics": [], "allRelicsDoor": {"ref": "door2"}, "relicCount": {"ref": "door2-count"}}]}]},
    )" + Display("crown") + "," + Display("fang") + "," + Display("crown2") + "," + Door("door0") + "," + Door("door1") + "," +
         Door("door2") + "]}";
}

// One running scene with its relic manager; building a second one on the same file plays the part
// of a restart.
struct Sanctuaries {
  test::TestWorld tw;
  RelicManager* relics = nullptr;

  explicit Sanctuaries(std::unique_ptr<engine::KeyValueStore> store = nullptr)
      : tw(store ? test::TestWorldOptions::WithStore(std::move(store)) : test::TestWorldOptions{}) {
    tw.LoadScene(RelicScene());
    relics = tw->FindFirst<RelicManager>();
    // Lets the manager start, so that doors, counts and pedestals have their opening state before
    // a test looks at them.
    tw.Step();
  }
  bool Shown(const std::string& name) { return tw->Find(name, true)->activeSelf(); }
  // Open means both turned and passable: the rotation has to match and the collider has to be off.
  // The absolute value matters because 270 and -90 degrees are the same turn but give quaternions
  // of opposite sign.
  bool DoorOpen(const std::string& door) {
    SceneObject* d = tw->Find(door, true);
    const Quaternion open = glm::angleAxis(glm::radians(270.0f), Vector3(0.0f, 1.0f, 0.0f));
    return std::abs(glm::dot(d->transform().localRotation(), open)) > 0.9999f &&
           !d->GetComponent<engine::Collider>()->enabled();
  }
  // An inactive text gives a marker that no real count could equal, so a hidden count cannot be
  // mistaken for a stale one.
  std::string Count(const std::string& door) {
    SceneObject* c = tw->Find(door + " Count", true);
    return c->activeSelf() ? c->GetComponent<engine::Text>()->text : "(hidden)";
  }
  // Takes the last part of the resource path, so "Crown" loads "Relic/Crown".
  void Win(const std::string& relic) { relics->UnlockRelic(Resources::Load<Relic>("Relic/" + relic)); }
};

}  // namespace

TEST(RelicManager, WonRelicsStandOnTheirPedestalsAndTheLastOneOpensTheDoorAlsoAfterARestart) {
  test::TempStoreFile file("relics");
  {
    // The first world ends with its block, so the second one below can learn of the wins only
    // through the file.
    Sanctuaries s(file.Open());
    EXPECT_FALSE(s.Shown("crown"));
    EXPECT_EQ(s.Count("door0"), "0/2");
    EXPECT_FALSE(s.DoorOpen("door0"));
    EXPECT_TRUE(s.DoorOpen("door2")) << "no places: all of none are in";
    EXPECT_EQ(s.Count("door2"), "(hidden)");

    s.Win("Crown");
    EXPECT_TRUE(s.Shown("crown"));
    EXPECT_FALSE(s.Shown("crown2")) << "only the first place of that name";
    EXPECT_EQ(s.tw->Find("crown-label", true)->GetComponent<engine::Text>()->text, "+BaseHP");
    // One of two places is filled: the count moves on while the door stays shut until the Fang is
    // won as well.
    EXPECT_EQ(s.Count("door0"), "1/2");
    EXPECT_EQ(s.tw.store().GetInt("Sanctuary 0 Relic 0 Unlocked"), 1);

    s.Win("Fang");
    EXPECT_TRUE(s.DoorOpen("door0"));
    EXPECT_EQ(s.Count("door0"), "(hidden)");
    // The Crown's win filled sanctuary 0 alone, so the place of the same name in sanctuary 1 still
    // counts as empty.
    EXPECT_EQ(s.Count("door1"), "0/1");
  }
  Sanctuaries again(file.Open());
  EXPECT_TRUE(again.Shown("crown"));
  EXPECT_TRUE(again.Shown("fang"));
  EXPECT_TRUE(again.DoorOpen("door0"));
  // The restart must not match by name either: the stored key belongs to one place, and the second
  // Crown stays hidden.
  EXPECT_FALSE(again.Shown("crown2"));
}

TEST(RelicManager, AnUnknownRelicOrAStoredZeroLeavesEveryPlaceLocked) {
  auto store = engine::KeyValueStore::InMemory();
  // Relic 1 is the Fang. The key exists but holds 0, so a test for mere presence would show it
  // wrongly.
  store->SetInt("Sanctuary 0 Relic 1 Unlocked", 0);
  Sanctuaries s(std::move(store));
  EXPECT_FALSE(s.Shown("fang"));
  // A relic whose name is in no sanctuary; the search has to end without filling a place.
  Relic stranger;
  stranger.relicName = "Nobody's Relic";
  s.relics->UnlockRelic(&stranger);
  // A null relic must be ignored before its name is read.
  s.relics->UnlockRelic(nullptr);
  EXPECT_EQ(s.Count("door0"), "0/2");
  // No key at all, not even a zero: a failed unlock must leave the save untouched.
  EXPECT_FALSE(s.tw.store().HasKey("Sanctuary 0 Relic 0 Unlocked"));
}

TEST(RelicManager, TheLabelShowsOnlyForAWonRelicAndAlwaysHidesOnLeaving) {
  Sanctuaries s;
  s.Win("Crown");
  auto* won = s.tw->Find("crown Tip", true)->GetComponent<TooltipArea>();
  auto* locked = s.tw->Find("fang Tip", true)->GetComponent<TooltipArea>();
  Transform& wonGlobe = s.tw->Find("crown Globe", true)->transform();
  Transform& lockedGlobe = s.tw->Find("fang Globe", true)->transform();
  EXPECT_EQ(wonGlobe.localScale(), Vector3(0.0f));
  // The area's own collider serves as the visitor. Nothing in the scene tags it as the player, so
  // the label reacts here whoever enters.
  engine::Collider& someone = *won->GetComponent<engine::Collider>();
  won->OnTriggerEnter(someone);
  // The same event goes to the Fang's area, so the two globes differ only in whether the relic was
  // won.
  locked->OnTriggerEnter(someone);
  // Long enough for the globe's growth to finish, as the full scale checked next requires.
  s.tw.Advance(0.3f);
  EXPECT_NEAR(wonGlobe.localScale().x, 1.0f, 1e-3f);
  EXPECT_EQ(lockedGlobe.localScale(), Vector3(0.0f));
  won->OnTriggerExit(someone);
  s.tw.Advance(0.3f);
  EXPECT_NEAR(wonGlobe.localScale().x, 0.0f, 1e-3f);
}

TEST(RelicManager, ThePropsFloatAndTurnOneAfterAnother) {
  Sanctuaries s;
  Transform& first = s.tw->Find("crown Prop", true)->transform();
  Transform& second = s.tw->Find("fang Prop", true)->transform();
  const float y0 = 1.0f;  // where both displays stand
  s.tw.Advance(0.1f);
  EXPECT_GT(first.position().y, y0) << "the first prop starts at once";
  // After 0.1 seconds the second prop is still inside its delay of 0.2 seconds and a frame, so its
  // height must be exactly the start height.
  EXPECT_FLOAT_EQ(second.position().y, y0) << "the next a frame and a fifth of a second later";
  s.tw.Advance(1.4f);
  // At 1.5 seconds in all, the first prop is 0.7 above its start. The second is merely required to
  // have left its own, because it runs behind by the delay.
  EXPECT_NEAR(first.position().y, y0 + 0.7f, 0.02f);
  EXPECT_GT(second.position().y, y0);
}
