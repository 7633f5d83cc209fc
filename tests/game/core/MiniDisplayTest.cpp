// The HUD material list: one hidden row per material, brought in at the first positive amount,
// taken out at 0, and punched once per change however fast the changes come.
#include <gtest/gtest.h>

#include "CoreFixtures.h"
#include "core/MiniDisplay.h"

using namespace core_test;

namespace {

// The canvas with the list, and the inactive row template with its in and out effects.
const char* kHudObjects = R"(
  {"id": "canvas", "name": "Canvas", "rect": {"sizeDelta": [1080, 1920]}, "components": [{"type": "Canvas"}],
   "children": [
     {"id": "hud", "name": "MiniDisplay", "rect": {"sizeDelta": [300, 800]}, "components": [
        {"type": "MiniDisplay", "MiniDisplayElementObj": {"ref": "row"}, "rectPivot": {"ref": "list"}}],
      "children": [
        {"id": "list", "name": "List", "rect": {"sizeDelta": [300, 800]}, "components": [
           {"type": "VerticalLayoutGroup", "spacing": 8, "childControlHeight": false,
            "childForceExpandHeight": false, "childScaleHeight": true}]}]}]},
  {"id": "row", "name": "Row", "active": false, "rect": {"sizeDelta": [300, 90]}, "components": [
     {"type": "MiniDisplayElement", "text": {"ref": "amount"}, "image": {"ref": "icon"},
      "textContainer": {"ref": "amountBox"}, "feelIn": {"ref": "feelIn"}, "feelOut": {"ref": "feelOut"},
      "curve": [[0, 0], [0.5, 1], [1, 0]]}],
   "children": [
     {"id": "icon", "name": "Icon", "rect": {"sizeDelta": [80, 80]}, "components": [{"type": "Image"}]},
     {"id": "amountBox", "name": "AmountBox", "rect": {"sizeDelta": [160, 80]}, "children": [
        {"id": "amount", "name": "Amount", "rect": {"sizeDelta": [160, 80]}, "components": [{"type": "Text"}]}]},
     {"id": "feelIn", "name": "FeelIn", "rect": {}, "components": [{"type": "FeedbackPlayer", "feedbacks": [
        {"kind": "Scale", "target": {"ref": "row"}, "duration": 0.25, "ease": "OutBack",
         "remapZero": [0, 0, 0], "remapOne": [1, 1, 1]}]}]},
     {"id": "feelOut", "name": "FeelOut", "rect": {}, "components": [{"type": "FeedbackPlayer", "feedbacks": [
        {"kind": "Scale", "target": {"ref": "row"}, "duration": 0.25, "ease": "InBack",
         "remapZero": [1, 1, 1], "remapOne": [0, 0, 0]}]}]}]}
)";

// The two scenes hold the same objects in opposite order, and that order decides whether the
// display or the inventory starts first.
std::string HudFirstScene() { return Scene(std::string(kHudObjects) + "," + kHubObjects); }
std::string HubFirstScene() { return Scene(std::string(kHubObjects) + "," + kHudObjects); }

MiniDisplay& Display(test::TestWorld& tw) { return *tw->Find("MiniDisplay")->GetComponent<MiniDisplay>(); }

// Rows are keyed by material name. at() fails on an unknown name, where [] would quietly add an
// empty entry and the dereference would go wrong later.
MiniDisplayElement& Row(test::TestWorld& tw, const std::string& material) {
  return *Display(tw).elements.at(material);
}

// Scale is the row's own size, driven by the in and out effects: 0 is hidden, 1 is fully in. Punch
// reads the container around the amount, a different transform, so a running entrance does not
// disturb it. Both scale evenly, so x is enough.
float Scale(MiniDisplayElement& row) { return row.rectPivot->localScale().x; }
float Punch(MiniDisplayElement& row) { return row.textContainer->localScale().x; }

}  // namespace

// A hidden row is an active object at zero scale, not a missing one, so all rows exist before any
// material is held.
TEST(MiniDisplay, EmptyStoreBuildsOneHiddenRowPerMaterialInInventoryOrder) {
  test::TestWorld tw;
  tw.LoadScene(HubFirstScene());
  tw.Step();
  Display(tw).Init();  // the loader's call after the display's own start: still one set of rows
  tw.Advance(0.5f);

  MaterialManager& inventory = *MaterialManager::instance;
  Transform& list = tw->Find("List")->transform();
  ASSERT_EQ(list.childCount(), static_cast<int>(inventory.materials.size()));
  // Counts over the whole world, which would also find rows placed outside the list. The inactive
  // template carries the same component and must not be counted, so this relies on FindAll leaving
  // out inactive objects.
  EXPECT_EQ(tw->FindAll<MiniDisplayElement>().size(), inventory.materials.size());
  for (size_t i = 0; i < inventory.materials.size(); ++i) {
    const GameMaterial* m = inventory.materials[i];
    MiniDisplayElement& row = Row(tw, m->name());
    // Compares the objects themselves: child i of the list must be the very row registered for
    // material i, so the order on screen is the inventory's order.
    EXPECT_EQ(&row.rectPivot->sceneObject(), &list.GetChild(static_cast<int>(i))->sceneObject()) << m->name();
    EXPECT_EQ(Scale(row), 0.0f) << m->name();
    EXPECT_EQ(row.text->text, "0");
    EXPECT_EQ(row.image->spriteName, m->sprite->assetPath());
  }
}

// The stored amount has to reach the row along two paths: as a change when the rows exist before
// the inventory is restored, and by reading the inventory when the rows are built afterwards.
TEST(MiniDisplay, StoredAmountBringsItsRowInWhicheverStartsFirst) {
  struct Case {
    const char* label;
    std::string scene;
    bool buildLater;  // the rows come from the loader's Init once the world is in
  };
  for (const Case& c : {Case{"display starts first", HudFirstScene(), false},
                        Case{"hub starts first", HubFirstScene(), false},
                        Case{"built by the loader", HubFirstScene(), true}}) {
    SCOPED_TRACE(c.label);
    test::TestWorld tw;
    // Stored before the scene loads, so the inventory finds it when it starts.
    tw.store().SetInt("Stone", 35);
    tw.LoadScene(c.scene);
    if (c.buildLater) {
      // Switched off before the first frame so that the display does not build its rows by itself.
      // By the time Init runs, the inventory has already been restored.
      tw->Find("MiniDisplay")->GetComponent<MiniDisplay>()->setEnabled(false);
      tw.Step();
      Display(tw).Init();
    }
    // Twice the 0.25 s entrance, so the scale has settled at exactly 1 when it is read.
    tw.Advance(0.5f);

    EXPECT_EQ(MaterialManager::instance->inventory.AmountOf("Stone"), 35);
    EXPECT_EQ(Row(tw, "Stone").text->text, "35");
    EXPECT_FLOAT_EQ(Scale(Row(tw, "Stone")), 1.0f);
    EXPECT_EQ(Scale(Row(tw, "Wood")), 0.0f);
  }
}

// Takes one row through its whole life: in at 0 to 10, unchanged at 15, out at 0, and left alone
// by a further change that keeps it at 0.
TEST(MiniDisplay, RowComesInAtTheFirstAmountAndGoesOutAtZero) {
  test::TestWorld tw;
  tw.LoadScene(HubFirstScene());
  tw.Step();
  MaterialManager& inventory = *MaterialManager::instance;
  MiniDisplayElement& wood = Row(tw, "Wood");
  engine::FeedbackPlayer& in = *wood.feelIn;
  engine::FeedbackPlayer& out = *wood.feelOut;

  inventory.Modify(Material("Wood"), 10);
  // Checked without a step in between: the entrance starts inside the Modify call.
  EXPECT_TRUE(in.isPlaying());
  // The flag is set while the row's scale is moving, because the list takes the scaled heights
  // into account and has to be laid out again as the row grows.
  EXPECT_TRUE(wood.updateCanvas);
  tw.Advance(0.5f);
  EXPECT_FLOAT_EQ(Scale(wood), 1.0f);
  EXPECT_EQ(wood.text->text, "10");
  EXPECT_FALSE(wood.updateCanvas) << "the layout settles after the entrance";

  inventory.Modify(Material("Wood"), 5);
  EXPECT_FALSE(in.isPlaying()) << "a row already in does not come in again";
  tw.Advance(0.5f);

  // Takes out exactly the 10 + 5 put in, which brings the amount to 0. The rest of the test
  // depends on it, hence the ASSERT.
  ASSERT_TRUE(inventory.Remove(Material("Wood"), 15));
  EXPECT_TRUE(out.isPlaying());
  EXPECT_EQ(wood.text->text, "0");
  tw.Advance(0.6f);
  EXPECT_FLOAT_EQ(Scale(wood), 0.0f);
  EXPECT_FALSE(wood.updateCanvas);

  // A change of 0 on an empty material still leaves it at 0, so reacting to the amount alone would
  // start the exit a second time.
  inventory.Modify(Material("Wood"), 0);
  EXPECT_FALSE(out.isPlaying()) << "a hidden row does not go out again";
}

// The text must follow each change at once, while the punch belongs to the first change and is not
// restarted by the second.
TEST(MiniDisplay, ASecondChangeWithinThePunchOnlyRewritesTheText) {
  test::TestWorld tw;
  tw.LoadScene(HubFirstScene());
  tw.Step();
  MaterialManager& inventory = *MaterialManager::instance;
  MiniDisplayElement& stone = Row(tw, "Stone");

  inventory.Modify(Material("Stone"), 3);
  tw.Advance(0.05f);
  EXPECT_GT(Punch(stone), 1.0f) << "the amount is punched";
  inventory.Modify(Material("Stone"), 4);
  EXPECT_EQ(stone.text->text, "7");

  // The first punch ends 0.15 s after the first change; a second one would still be running.
  tw.Advance(0.12f);
  // Read 0.17 s after the first change. A punch started by the second change at 0.05 s would run
  // until 0.20 s and still be found here.
  EXPECT_FALSE(tw->tweens().IsTweening(stone.textContainer->instanceId()));
  EXPECT_FLOAT_EQ(Punch(stone), 1.0f);

  // With the punch finished, the next change may start a new one. The amount is now 3 + 4 + 1 = 8.
  inventory.Modify(Material("Stone"), 1);
  tw.Advance(0.05f);
  EXPECT_GT(Punch(stone), 1.0f) << "a change after the punch punches again";
  EXPECT_EQ(stone.text->text, "8");
}

// Every row is in the list from the start, so it is the growth of the Coal row from zero height,
// not a new child, that moves Wood.
TEST(MiniDisplay, ALateRowAddedToTheListPushesTheOthersDown) {
  test::TestWorld tw;
  tw.LoadScene(HubFirstScene());
  tw.Step();
  MaterialManager& inventory = *MaterialManager::instance;
  inventory.Modify(Material("Wood"), 2);
  tw.Advance(0.5f);
  // Read after Wood's own entrance has finished, so the later difference comes from Coal alone.
  const float woodY = Row(tw, "Wood").rectPivot->anchoredPosition().y;

  inventory.Modify(Material("Coal"), 2);  // Coal sorts before Wood
  tw.Advance(0.5f);
  // Anchored y grows upwards, so a row that was pushed down has a smaller value.
  EXPECT_LT(Row(tw, "Wood").rectPivot->anchoredPosition().y, woodY);
}
