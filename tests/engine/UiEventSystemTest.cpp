// Pointer routing: which UI object the pointer hits, pointer-over-UI per pointer, and the down,
// up, click, enter, exit and drag events, with the focus they move.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/render/Screen.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Feeds hand-made pointer reports to the EventSystem and checks which objects are hit, which
// events they receive and where the focus goes. UiScene builds the canvases and boxes, and small
// probe components on the boxes count events or write them down. Probes write to the log that this
// shared pointer names, and to nothing while it is null. A test must therefore point it at a live
// vector before sending reports, and clear it before that vector goes away.
std::vector<std::string>* journal = nullptr;

// Writes entries such as "btn.down" in the order the calls arrive. All probes share one log, so
// the order of events between two objects can be checked as well.
class UiPointerProbe : public Behaviour,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler {
 public:
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void Note(const char* what) {
    if (journal) journal->push_back(sceneObject().name() + "." + what);
  }
};

// Handles only the drag events, so it can sit on a parent and take the drags while a button inside
// it takes the clicks.
class UiDragProbe : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  int begins = 0, drags = 0, ends = 0;
  void OnBeginDrag(PointerEventData&) override { ++begins; }
  void OnDrag(PointerEventData&) override { ++drags; }
  void OnEndDrag(PointerEventData&) override { ++ends; }
};

// Refuses the focus the moment it gets it, as on-screen game buttons do.
class UiFocusRefuser : public Selectable {
 public:
  int selects = 0;
  void OnSelect(BaseEventData& e) override {
    // The base class handles the selection first, so the refusal below acts on a control that has
    // really been selected.
    Selectable::OnSelect(e);
    ++selects;
    // This calls back into the EventSystem while it is still handing out the selection. The check
    // makes sure only this object's own focus is dropped, not one that has already moved
    // elsewhere.
    if (e.eventSystem->currentSelectedGameObject() == &sceneObject()) e.eventSystem->SetSelectedGameObject(nullptr);
  }
};

// A 1080 x 1920 screen and canvases at one pixel per unit: positions below are screen pixels.
struct UiScene {
  test::TestWorld tw;
  UiScene() { Screen::SetResolution(1080, 1920); }
  EventSystem& events() { return tw->GetSystem<EventSystem>(); }

  Canvas& MakeCanvas(const std::string& name, int sortingOrder) {
    SceneObject& so = tw->CreateObject(name, nullptr, TypeOf<RectTransform>());
    auto& c = so.AddComponent<Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
  }
  // A box with an image, centred on a screen point.
  SceneObject& Box(const std::string& name, Transform& parent, Vector2 center, Vector2 size) {
    SceneObject& so = tw->CreateObject(name, &parent, TypeOf<RectTransform>());
    auto& rt = static_cast<RectTransform&>(so.transform());
    rt.setSizeDelta(size);
    // The position is set in world space after parenting, so center is a screen point however deep
    // the box is nested.
    rt.setPosition(Vector3(center, 0));
    so.AddComponent<Image>();
    return so;
  }
  // RaycastAll lists the topmost hit first, so the front entry is the one a press would reach. An
  // empty string stands for no hit at all.
  std::string Top(Vector2 point) {
    const auto hits = events().RaycastAll(point);
    return hits.empty() ? "" : hits.front().gameObject->name();
  }
};

const Vector2 kCentre{540, 960};

TEST(UiEventSystemTest, TopmostRaycastTargetWins) {
  struct Case {
    const char* what;
    // Runs on a freshly built scene just before the raycast, so no case sees the changes of
    // another.
    std::function<void(UiScene&)> tweak;
    Vector2 point;
    std::string top;
  };
  auto find = [](UiScene& s, const char* name) { return s.tw->Find(name, true); };
  // The first case leaves the scene as built and is also used below to check the full hit order.
  // In the others, the expected name is the next object down once "front" has been let through,
  // hidden or outranked.
  const Case cases[] = {
      {"later sibling over earlier, child over parent", [](UiScene&) {}, kCentre, "front"},
      {"raycastTarget off lets the pointer through",
       [&](UiScene& s) { find(s, "front")->GetComponent<Image>()->raycastTarget = false; }, kCentre, "backChild"},
      {"a group that does not block lets it through",
       [&](UiScene& s) { find(s, "front")->AddComponent<CanvasGroup>().blocksRaycasts = false; }, kCentre, "backChild"},
      {"an invisible group still blocks",
       [&](UiScene& s) { find(s, "front")->AddComponent<CanvasGroup>().alpha = 0; }, kCentre, "front"},
      {"inactive objects are not hit", [&](UiScene& s) { find(s, "front")->SetActive(false); }, kCentre, "backChild"},
      {"disabled images are not hit", [&](UiScene& s) { find(s, "front")->GetComponent<Image>()->setEnabled(false); },
       kCentre, "backChild"},
      {"higher sortingOrder wins over later creation",
       [&](UiScene& s) { find(s, "Overlay")->GetComponent<Canvas>()->sortingOrder = 1; }, kCentre, "overlay"},
      {"a disabled canvas hides its content",
       [&](UiScene& s) {
         auto* c = find(s, "Overlay")->GetComponent<Canvas>();
         // Raised first so that the overlay would win if its canvas still counted. At its usual -1
         // "front" would win anyway and the case would prove nothing.
         c->sortingOrder = 1;
         c->setEnabled(false);
       },
       kCentre, "front"},
      {"world-space canvases are not hit",
       [&](UiScene& s) {
         auto* c = find(s, "Overlay")->GetComponent<Canvas>();
         // Raised for the same reason as in the disabled canvas case: only the render mode may be
         // what keeps the overlay from being hit.
         c->sortingOrder = 1;
         c->renderMode = Canvas::RenderMode::WorldSpace;
       },
       kCentre, "front"},
      {"a child spilling out of its parent is hit there",
       [](UiScene& s) { s.Box("spill", s.tw->Find("front")->transform(), kCentre, {1000, 100}); }, {790, 960}, "spill"},
      {"a mask clips the spill away",
       [](UiScene& s) {
         // "front" covers x from 340 to 740 and the spill from 40 to 1040, so the point at 790
         // lies on the spill but outside its parent. Once the mask cuts the spill at the parent's
         // edges, the full-screen "back" is what remains there.
         s.Box("spill", s.tw->Find("front")->transform(), kCentre, {1000, 100});
         s.tw->Find("front")->AddComponent<RectMask2D>();
       },
       {790, 960}, "back"},
  };
  for (const Case& c : cases) {
    UiScene s;
    Canvas& overlay = s.MakeCanvas("Overlay", -1);  // made first, drawn below unless sorted up
    s.Box("overlay", overlay.transform(), kCentre, {100, 100});
    Canvas& main = s.MakeCanvas("Main", 0);
    SceneObject& back = s.Box("back", main.transform(), kCentre, {1080, 1920});
    // Lies wholly behind "front", so it can come out on top only when "front" does not take the
    // pointer.
    s.Box("backChild", back.transform(), kCentre, {200, 200});
    s.Box("front", main.transform(), kCentre, {400, 400});
    c.tweak(s);
    EXPECT_EQ(s.Top(c.point), c.top) << c.what;
    // Compares addresses, which works because c refers to the array element itself and is not a
    // copy.
    if (&c == &cases[0]) {
      std::vector<std::string> order;
      for (const RaycastResult& r : s.events().RaycastAll(kCentre)) order.push_back(r.gameObject->name());
      // Everything on Main comes before the overlay, whose canvas sorts lower. Within Main, the
      // later sibling comes first and a child comes before its parent.
      EXPECT_EQ(order, (std::vector<std::string>{"front", "backChild", "back", "overlay"}));
    }
  }
}

TEST(UiEventSystemTest, PointerOverUiIsKeptPerPointer) {
  UiScene s;
  Canvas& main = s.MakeCanvas("Main", 0);
  s.Box("button", main.transform(), kCentre, {200, 200});
  EventSystem& es = s.events();

  es.ProcessPointer(0, kCentre, PointerPhase::Began);
  // The button covers 440 to 640 by 860 to 1060, so this second pointer goes down on empty screen.
  es.ProcessPointer(1, {100, 100}, PointerPhase::Began);
  es.ProcessPointer(-1, kCentre, PointerPhase::Hover);
  EXPECT_TRUE(es.IsPointerOverGameObject(0));
  EXPECT_FALSE(es.IsPointerOverGameObject(1));
  EXPECT_TRUE(es.IsPointerOverGameObject(-1));
  // No report ever came for pointer 2, and an unknown id simply counts as over nothing.
  EXPECT_FALSE(es.IsPointerOverGameObject(2));

  // The two pointers swap places while both are held, so the answer must follow the latest
  // position and not where each one went down.
  es.ProcessPointer(0, {100, 300}, PointerPhase::Moved);
  es.ProcessPointer(1, kCentre, PointerPhase::Moved);
  EXPECT_FALSE(es.IsPointerOverGameObject(0));
  EXPECT_TRUE(es.IsPointerOverGameObject(1));
  es.ProcessPointer(1, kCentre, PointerPhase::Ended);
  EXPECT_FALSE(es.IsPointerOverGameObject(1)) << "a lifted finger is over nothing";
}

// A touch control reading pointer-over-UI in Update sees the pointers of the same frame.
class UiOverReader : public Behaviour {
 public:
  std::vector<bool> seen;
  // Notes the answer once per frame, at the time game code would ask for it.
  void Update() override { seen.push_back(EventSystem::current()->IsPointerOverGameObject(0)); }
};

TEST(UiEventSystemTest, TheFeedRunsBeforeUpdate) {
  UiScene s;
  Canvas& main = s.MakeCanvas("Main", 0);
  s.Box("button", main.transform(), kCentre, {200, 200});
  auto& reader = s.tw->CreateObject("reader").AddComponent<UiOverReader>();
  int frame = 0;
  s.events().SetPointerFeed([&frame](EventSystem& es) {
    const PointerPhase phases[] = {PointerPhase::Began, PointerPhase::Stationary, PointerPhase::Ended};
    // The fourth frame sends no report at all, which shows that the lifted pointer stays off the
    // UI.
    if (frame < 3) es.ProcessPointer(0, kCentre, phases[frame]);
    ++frame;
  });
  s.tw.Step(4);
  // The third frame already reads false: the feed delivers Ended before Update runs, and an ended
  // pointer is over nothing. Were the feed to run after Update, the first entry would be false.
  EXPECT_EQ(reader.seen, (std::vector<bool>{true, true, false, false}));
}

TEST(UiEventSystemTest, DownUpClickEnterAndExitFollowThePointer) {
  struct Report {
    int id;
    Vector2 at;
    PointerPhase phase;
  };
  // The boxes are 200 high, so btn ends at y 1060 and other starts at 1300. The point at 1200 hits
  // neither.
  const Vector2 btn = kCentre, other{540, 1400}, empty{540, 1200};
  struct Case {
    const char* what;
    std::vector<Report> reports;
    std::vector<std::string> expected;
  };
  // The up event goes to the object that was pressed, even if the pointer has left it, and a click
  // follows only if the release is over that same object. A lifted or cancelled finger also leaves
  // what it was over, so exit comes last. The mouse stays where it is after the button is
  // released, and its exit waits for the move away.
  const Case cases[] = {
      {"tap",
       {{0, btn, PointerPhase::Began}, {0, btn, PointerPhase::Ended}},
       {"btn.enter", "btn.down", "btn.up", "btn.click", "btn.exit"}},
      {"sliding off before release: no click",
       {{0, btn, PointerPhase::Began}, {0, empty, PointerPhase::Moved}, {0, empty, PointerPhase::Ended}},
       {"btn.enter", "btn.down", "btn.exit", "btn.up"}},
      {"released over another object: nobody clicks",
       {{0, btn, PointerPhase::Began}, {0, other, PointerPhase::Moved}, {0, other, PointerPhase::Ended}},
       {"btn.enter", "btn.down", "btn.exit", "other.enter", "btn.up", "other.exit"}},
      {"sliding off and back still clicks",
       {{0, btn, PointerPhase::Began}, {0, empty, PointerPhase::Moved}, {0, btn, PointerPhase::Moved},
        {0, btn, PointerPhase::Ended}},
       {"btn.enter", "btn.down", "btn.exit", "btn.enter", "btn.up", "btn.click", "btn.exit"}},
      {"a cancelled touch never clicks",
       {{0, btn, PointerPhase::Began}, {0, btn, PointerPhase::Canceled}},
       {"btn.enter", "btn.down", "btn.up", "btn.exit"}},
      {"the mouse keeps hovering after a click",
       {{-1, btn, PointerPhase::Hover}, {-1, btn, PointerPhase::Began}, {-1, btn, PointerPhase::Ended},
        {-1, empty, PointerPhase::Hover}},
       {"btn.enter", "btn.down", "btn.up", "btn.click", "btn.exit"}},
      {"two fingers press two objects independently",
       {{0, btn, PointerPhase::Began}, {1, other, PointerPhase::Began}, {0, btn, PointerPhase::Ended},
        {1, other, PointerPhase::Ended}},
       {"btn.enter", "btn.down", "other.enter", "other.down", "btn.up", "btn.click", "btn.exit", "other.up",
        "other.click", "other.exit"}},
      {"a press on the text inside a button goes to the button",
       {{0, btn + Vector2(0, 40), PointerPhase::Began}, {0, btn + Vector2(0, 40), PointerPhase::Ended}},
       {"btn.enter", "btn.down", "btn.up", "btn.click", "btn.exit"}},
  };
  for (const Case& c : cases) {
    UiScene s;
    std::vector<std::string> log;
    journal = &log;
    Canvas& main = s.MakeCanvas("Main", 0);
    s.Box("btn", main.transform(), btn, {200, 200}).AddComponent<UiPointerProbe>();
    // Has an image but no probe. It covers the point 40 above the button's centre, so the ray hits
    // the label and the events have to climb to its parent.
    s.Box("label", s.tw->Find("btn")->transform(), btn + Vector2(0, 40), {150, 40});
    s.Box("other", main.transform(), other, {200, 200}).AddComponent<UiPointerProbe>();
    for (const Report& r : c.reports) s.events().ProcessPointer(r.id, r.at, r.phase);
    EXPECT_EQ(log, c.expected) << c.what;
    // The log is declared after the scene and so is destroyed before it. With the pointer cleared,
    // nothing the scene does while it is torn down can write to a dead vector.
    journal = nullptr;
  }
}

TEST(UiEventSystemTest, DraggingTheViewAroundAButtonCancelsItsClick) {
  // One short move and one long one, meant to fall on either side of the drag threshold.
  for (float distance : {5.0f, 30.0f}) {
    UiScene s;
    Canvas& main = s.MakeCanvas("Main", 0);
    SceneObject& list = s.Box("list", main.transform(), kCentre, {600, 600});
    auto& drag = list.AddComponent<UiDragProbe>();
    // The button is a child of the list, so the press lands on it while the drag goes up to the
    // probe on its parent.
    auto& button = s.Box("button", list.transform(), kCentre, {200, 200}).AddComponent<Button>();
    int clicks = 0;
    button.onClickEvent.Add([&clicks] { ++clicks; });
    EventSystem& es = s.events();
    es.ProcessPointer(0, kCentre, PointerPhase::Began);
    es.ProcessPointer(0, kCentre + Vector2(0, distance), PointerPhase::Moved);
    es.ProcessPointer(0, kCentre + Vector2(0, distance), PointerPhase::Ended);
    // The expected result is worked out from the system's own threshold, so a changed default does
    // not by itself break the test. The move has to be longer than the threshold, not merely equal
    // to it.
    const bool dragged = distance > es.pixelDragThreshold;
    EXPECT_EQ(clicks, dragged ? 0 : 1) << distance;
    EXPECT_EQ(drag.begins, dragged ? 1 : 0) << distance;
    EXPECT_EQ(drag.ends, dragged ? 1 : 0) << distance;
    EXPECT_FALSE(button.isPointerDown()) << "the press is over either way";
  }
}

TEST(UiEventSystemTest, ButtonsClickOnlyWhenInteractableAndMoveTheFocus) {
  UiScene s;
  Canvas& main = s.MakeCanvas("Main", 0);
  auto& button = s.Box("button", main.transform(), kCentre, {200, 200}).AddComponent<Button>();
  auto& refuser = s.Box("refuser", main.transform(), {540, 1400}, {200, 200}).AddComponent<UiFocusRefuser>();
  int clicks = 0;
  button.onClickEvent.Add([&clicks] { ++clicks; });
  EventSystem& es = s.events();
  auto tap = [&es](Vector2 at) {
    es.ProcessPointer(0, at, PointerPhase::Began);
    es.ProcessPointer(0, at, PointerPhase::Ended);
  };

  tap(kCentre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(es.currentSelectedGameObject(), &button.sceneObject()) << "a tapped button keeps the focus";
  EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::Selected);

  tap({540, 1400});
  EXPECT_EQ(refuser.selects, 1);
  EXPECT_EQ(es.currentSelectedGameObject(), nullptr) << "focus refused from inside OnSelect";
  // The button had the focus until the second tap, so moving the selection to the refuser must
  // also have told the button that it lost it.
  EXPECT_FALSE(button.hasSelection());

  button.setInteractable(false);
  tap(kCentre);
  // The button's own switch goes back on before the group is turned off, so the next tap tests the
  // group alone.
  button.setInteractable(true);
  button.sceneObject().AddComponent<CanvasGroup>().interactable = false;
  tap(kCentre);
  EXPECT_EQ(clicks, 1) << "neither a switched-off button nor one in a switched-off group clicks";
  // The button itself is interactable again here, so the group alone puts it in the Disabled
  // state.
  EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::Disabled);

  button.GetComponent<CanvasGroup>()->interactable = true;
  // This tap brings the count to 2 and gives the button the focus again, so the tap on empty
  // screen has something to drop.
  tap(kCentre);
  tap({100, 100});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(es.currentSelectedGameObject(), nullptr) << "pressing empty screen drops the focus";
}

}  // namespace
