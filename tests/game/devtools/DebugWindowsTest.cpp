// The actions and variables windows: the marked members of the live components, calling an
// action, editing a value, watching one; and the info corner's labels.
#include "OverlayFixture.h"
#include "core/MaterialManager.h"
#include "devtools/Actions.h"
#include "devtools/ActionsFunction.h"
#include "devtools/ActionsVariable.h"
#include "devtools/BooleanUI.h"
#include "devtools/DebuggingVariable.h"
#include "devtools/DebuggingVariables.h"
#include "devtools/VelmoInfo.h"
#include "engine/platform/BuildInfo.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/InputField.h"
#include "presentation/CameraDebug.h"

using namespace devtools_test;

namespace {

// No field of the game is watched; a developer marks one while looking into something.
class WatchedGauge : public engine::Behaviour {
 public:
  // Starts at 1, which the variables window's first line is expected to show.
  int level = 1;
};

}  // namespace

// The kDebugField flag is what puts the field in the variables window. It does not add an entry to
// the actions window.
REFLECT_TYPE(WatchedGauge, engine::Behaviour) { t.field("level", &WatchedGauge::level, engine::kDebugField); }

namespace {

// Adds the components whose marked members the windows list, then works the windows' own controls
// and checks the effect on the live objects. Entries are found by walking the children of the
// actions window's pivot, where the first child is the heading. They exist only while that window
// is open, so a pointer from Entry must not be kept across a close or a change of tab.
class DebugWindowsTest : public OverlayTest {
 protected:
  // The text starts with a comma because it continues the object list of the fixture's scene, and
  // it leaves that list open for the fixture to close.
  std::string extraObjects() const override {
    return R"(,
      {"id": "hub", "name": "LevelManager", "components": [
         {"type": "SaveManager"},
         {"type": "LevelManager", "saveManager": {"ref": "hub"}, "playerMovementController": {"ref": "hero"},
          "spawnPoints": [[0, 0, 0]]},
         {"type": "MaterialManager"}]},
      {"id": "hero", "name": "Hero", "tag": "Player", "components": [
         {"type": "MovementController", "torch": {"ref": "torch"}}, {"type": "ArmorManager"}],
       "children": [{"id": "torch", "name": "Torch", "active": false}]},
      {"id": "camera", "name": "Camera Tuning", "components": [{"type": "CameraDebug"}]},
      {"name": "Gauge", "components": [{"type": "WatchedGauge"}]})";
  }

  // The actions window's entries in their on-screen order (the heading left out).
  std::vector<std::string> Entries() {
    std::vector<std::string> out;
    Transform& pivot = *debugger->action->generalPivot;
    for (int i = 1; i < pivot.childCount(); ++i) {
      SceneObject& entry = pivot.GetChild(i)->sceneObject();
      // The brackets are added here to tell buttons from variables in the expected list; the label
      // itself has none, so Entry is asked for "AddResources".
      if (auto* f = entry.GetComponent<ActionsFunction>()) out.push_back(f->text->text + "()");
      if (auto* v = entry.GetComponent<ActionsVariable>()) out.push_back(v->text->text);
    }
    return out;
  }
  template <class T>
  T* Entry(const std::string& label) {
    Transform& pivot = *debugger->action->generalPivot;
    for (int i = 0; i < pivot.childCount(); ++i) {
      auto* e = pivot.GetChild(i)->sceneObject().GetComponent<T>();
      // Children without a T, such as the heading, are passed over, so this search can start at 0.
      if (e && e->text && e->text->text == label) return e;
    }
    return nullptr;
  }
};

}  // namespace

TEST_F(DebugWindowsTest, TheActionsWindowListsTheMarkedMembersButtonsFirstNewestOnTop) {
  debugger->ShowDebugger();
  tw.Step();
  // Ten buttons come before five variables, which is the 15 counted after reopening. The order is
  // part of the check, so marking another member in these components changes this list and that
  // count.
  EXPECT_EQ(Entries(), (std::vector<std::string>{
                           "UpgradeArmor()", "WarpToSpring()", "WarpToWinter()", "WarpToSwamp()", "WarpToDesert()",
                           "WarpToForest()", "AddResources()", "ToggleCheatTools()", "ResetProgress()",
                           "DiscoverAllLands()", "czameraPerspectiveProjection", "czameraDistance", "czameraAngle",
                           "czameraOffsetX", "cameraOffsetY"}));
  // Closing the window removes its entries; opening it builds them again, once.
  debugger->SetActiveWindow(0);
  tw.Step();
  // Only the heading is left.
  EXPECT_EQ(debugger->action->generalPivot->childCount(), 1);
  debugger->SetActiveWindow(1);
  EXPECT_EQ(Entries().size(), 15u);
}

TEST_F(DebugWindowsTest, CallingTheMaterialActionFillsTheInventoryAndTheSave) {
  debugger->ShowDebugger();
  tw.Step();
  ActionsFunction* add = Entry<ActionsFunction>("AddResources");
  ASSERT_NE(add, nullptr);
  MaterialManager& inventory = *MaterialManager::instance;
  // With an empty inventory the loop below would check nothing and the test would still pass.
  ASSERT_FALSE(inventory.inventory.empty());
  add->ExecuteCommand();
  for (const auto& entry : inventory.inventory) {
    EXPECT_EQ(entry.item.amount, 500) << entry.key;
    // The amount is saved under the same key the inventory entry carries.
    EXPECT_EQ(tw.store().GetInt(entry.key), 500) << entry.key;
  }
}

TEST_F(DebugWindowsTest, FieldEditorsWriteWhatParsesAndSwitchesFlip) {
  debugger->ShowDebugger();
  tw.Step();
  CameraDebug& tuning = *tw->FindFirst<CameraDebug>();

  ActionsVariable* distance = Entry<ActionsVariable>("czameraDistance");
  ASSERT_NE(distance, nullptr);
  // The type number decides which editor the entry shows: 1 here uses the text field, 3 further
  // down uses the switch and hides the field.
  EXPECT_EQ(distance->type(), 1);
  EXPECT_EQ(distance->inputField->text(), "23");
  EXPECT_EQ(distance->inputField->contentType, engine::InputField::ContentType::DecimalNumber);
  distance->inputField->setText("2.5");
  EXPECT_FLOAT_EQ(tuning.czameraDistance, 2.5f);
  tw.log().Clear();
  // A lone minus sign is a number not yet finished. It does not parse, so the field keeps 2.5 and
  // one exception is logged; the log was cleared just before so that only this edit is counted.
  distance->inputField->setText("-");
  EXPECT_FLOAT_EQ(tuning.czameraDistance, 2.5f);
  EXPECT_EQ(tw.log().Count(engine::LogType::Exception), 1);

  ActionsVariable* perspective = Entry<ActionsVariable>("czameraPerspectiveProjection");
  ASSERT_NE(perspective, nullptr);
  EXPECT_EQ(perspective->type(), 3);
  EXPECT_FALSE(perspective->inputField->sceneObject().activeSelf());
  BooleanUI& knob = *perspective->booleanUI;
  EXPECT_TRUE(knob.sceneObject().activeSelf());
  EXPECT_TRUE(knob.boolState);
  // The knob stands at 25 for on and at -25 for off. Its slide takes time, while the value is
  // written before the slide begins to show.
  EXPECT_FLOAT_EQ(knob.dotPosition->anchoredPosition().x, 25.0f);
  knob.SwitchBool();
  EXPECT_FALSE(tuning.czameraPerspectiveProjection);  // written at once
  tw.Advance(0.12f);
  EXPECT_NEAR(knob.dotPosition->anchoredPosition().x, -25.0f, 1e-3f);
  EXPECT_EQ(knob.dotColor->color, Color(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(DebugWindowsTest, TheVariablesWindowFollowsWatchedFields) {
  debugger->RefreshDebuggableVariables();
  Velmo::DebuggingVariables& window = *debugger->debuggingVariables;
  WatchedGauge& gauge = *tw->FindFirst<WatchedGauge>();
  // Asserted, not just expected, because the next line reads element 0.
  ASSERT_EQ(window.instancedObjs.size(), 1u) << "the one watched field";
  auto* line = window.instancedObjs[0]->GetComponent<Velmo::DebuggingVariable>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text->text, "level: 1");
  debugger->SetActiveWindow(2);
  gauge.level = 3;
  // The line reads the live field again as frames pass, so a change made in code shows without a
  // refresh.
  tw.Step();
  EXPECT_EQ(line->text->text, "level: 3");
  // Refreshing builds the lines again instead of adding to them.
  const size_t count = window.instancedObjs.size();
  debugger->RefreshDebuggableVariables();
  tw.Step();
  EXPECT_EQ(window.instancedObjs.size(), count);
}

TEST_F(DebugWindowsTest, TheInfoCornerShowsTheVersionAndTheFrameRateTwiceASecond) {
  Velmo::VelmoInfo& info = *tw->FindFirst<Velmo::VelmoInfo>(true);
  EXPECT_EQ(info.versionText->text, std::string("v. ") + engine::BuildInfo::VersionText());
  tw.Advance(0.6f);
  EXPECT_EQ(info.fpsText->text, "FPS: 60");
  // Refreshed every half second of real time, not every frame.
  info.fpsText->text = "";
  // Ten frames are about 0.17 s, short of the half second between refreshes, so the blanked label
  // stays blank. The further 0.5 s is long enough to bring the next refresh.
  tw.Step(10);
  EXPECT_EQ(info.fpsText->text, "");
  tw.Advance(0.5f);
  EXPECT_EQ(info.fpsText->text, "FPS: 60");

  EXPECT_EQ(Velmo::VelmoInfo::FpsLabel(1.0f / 60.0f), "FPS: 60");
  // The rate is rounded, not cut off: 29.6 gives 30. A frame time of zero gives 0 instead of a
  // division by zero.
  EXPECT_EQ(Velmo::VelmoInfo::FpsLabel(1.0f / 29.6f), "FPS: 30");
  EXPECT_EQ(Velmo::VelmoInfo::FpsLabel(0.0f), "FPS: 0");
}
