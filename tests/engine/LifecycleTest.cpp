// The lifecycle rules every game component leans on, as a table of situations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/Reflect.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Null except between SetUp and TearDown, so hooks that run outside a test body are dropped by
// Note instead of being written.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives as "<name>.<Hook>".
class Probe : public Behaviour {
 public:
  std::string label = "p";
  std::function<void(Probe&)> onAwake, onUpdate, onStart;
  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* hook) {
    if (journal) journal->push_back(sceneObject().name() + "." + hook);
  }
};

// Overrides nothing: must never be visited.
class Quiet : public Behaviour {};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { journal = &log; }
  void TearDown() override { journal = nullptr; }
  // The object is switched off before the component is added; the other way round, AddComponent
  // would already have run Awake and OnEnable. On an active object those hooks run before the
  // label is assigned, which is why Note writes the object's name and not the label.
  Probe& Make(const std::string& label, Transform* parent = nullptr, bool active = true) {
    SceneObject& so = tw->CreateObject(label, parent);
    if (!active) so.SetActive(false);
    auto& p = so.AddComponent<Probe>();
    p.label = label;
    return p;
  }
  // Empties the log as it reads it, so each expectation covers only the hooks since the previous
  // Take.
  std::vector<std::string> Take() {
    auto out = log;
    log.clear();
    return out;
  }
  std::vector<std::string> log;
  test::TestWorld tw;
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdateOnly) {
  Make("a");
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
  tw.Step();
  EXPECT_EQ(Take(), (V{"a.Start", "a.Update"}));
  tw.Step();
  EXPECT_EQ(Take(), (V{"a.Update"}));
}

TEST_F(LifecycleTest, InactiveParentHoldsEverythingBackUntilActivated) {
  SceneObject& parent = tw->CreateObject("parent");
  parent.SetActive(false);
  Make("child", &parent.transform());
  tw.Step(2);
  EXPECT_TRUE(Take().empty());
  parent.SetActive(true);
  EXPECT_EQ(Take(), (V{"child.Awake", "child.OnEnable"}));
  tw.Step();
  EXPECT_EQ(Take(), (V{"child.Start", "child.Update"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwokenButNotEnabledOrStarted) {
  SceneObject& so = tw->CreateObject("d");
  // While awakening is suspended the new component can still be configured. Without this,
  // AddComponent would run Awake and OnEnable at once, and setEnabled(false) would come too late.
  tw->SuspendAwake();
  auto& p = so.AddComponent<Probe>();
  p.label = "d";
  p.setEnabled(false);
  tw->ResumeAwake();
  EXPECT_EQ(Take(), (V{"d.Awake"}));
  tw.Step();
  EXPECT_TRUE(Take().empty());
  // The first enabling makes up for the skipped OnEnable at once, but Start still waits for the
  // next frame's step.
  p.setEnabled(true);
  EXPECT_EQ(Take(), (V{"d.OnEnable"}));
  tw.Step();
  EXPECT_EQ(Take(), (V{"d.Start", "d.Update"}));
  p.setEnabled(false);
  EXPECT_EQ(Take(), (V{"d.OnDisable"}));
  tw.Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  Probe& a = Make("a");
  bool made = false;
  a.onUpdate = [&](Probe&) {
    // This hook runs again in the second step, and without the flag it would make another b there.
    if (!made) {
      made = true;
      Make("b");
    }
  };
  tw.Step();
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable"}));
  tw.Step();
  // b.Start comes before a.Update because pending starts run ahead of the frame's updates, even
  // for an object that updates later in the list.
  EXPECT_EQ(Take(), (V{"b.Start", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, ObjectDestroyedDuringUpdateGoesAtEndOfFrame) {
  Probe& a = Make("a");
  Probe& b = Make("b");
  // The reference turns false once b is destroyed, so the hook can test it in the second step
  // instead of touching a dead object.
  Ref<Probe> bref(&b);
  a.onUpdate = [&](Probe&) {
    if (bref) tw->Destroy(bref->sceneObject());
  };
  Take();
  tw.Step();
  // b still updates this frame (destruction is deferred), then is disabled and destroyed.
  EXPECT_EQ(Take(), (V{"a.Start", "b.Start", "a.Update", "b.Update", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_FALSE(bref);
  tw.Step();
  EXPECT_EQ(Take(), (V{"a.Update"}));
}

TEST_F(LifecycleTest, ActivationInsideAwakeWakesTheOtherObjectAtOnce) {
  SceneObject& other = tw->CreateObject("other");
  other.SetActive(false);
  auto& o = other.AddComponent<Probe>();
  o.label = "other";
  Take();
  SceneObject& so = tw->CreateObject("a");
  tw->SuspendAwake();
  auto& a = so.AddComponent<Probe>();
  a.label = "a";
  // Set while awakening is suspended, since the hook has to be in place before a's Awake runs. The
  // nested activation finishes other's Awake and OnEnable before a gets its own OnEnable.
  a.onAwake = [&](Probe&) { other.SetActive(true); };
  tw->ResumeAwake();
  EXPECT_EQ(Take(), (V{"a.Awake", "other.Awake", "other.OnEnable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingItselfInAwakeSkipsOnEnable) {
  SceneObject& so = tw->CreateObject("a");
  tw->SuspendAwake();
  auto& a = so.AddComponent<Probe>();
  a.label = "a";
  a.onAwake = [](Probe& p) { p.sceneObject().SetActive(false); };
  tw->ResumeAwake();
  EXPECT_EQ(Take(), (V{"a.Awake"}));
  // Awake is already spent, so reactivation brings only the OnEnable that was skipped.
  so.SetActive(true);
  EXPECT_EQ(Take(), (V{"a.OnEnable"}));
}

TEST_F(LifecycleTest, OnDisableOnDeactivationAndBeforeOnDestroy) {
  Probe& a = Make("a");
  Make("kid", &a.transform());
  Take();
  a.sceneObject().SetActive(false);
  EXPECT_EQ(Take(), (V{"a.OnDisable", "kid.OnDisable"}));
  a.sceneObject().SetActive(true);
  EXPECT_EQ(Take(), (V{"a.OnEnable", "kid.OnEnable"}));
  // Neither object has been stepped yet, so the frame first gives both their Start and Update. The
  // destruction at its end then disables the whole subtree before the first OnDestroy runs.
  tw->Destroy(a.sceneObject());
  tw.Step();
  EXPECT_EQ(Take(), (V{"a.Start", "kid.Start", "a.Update", "kid.Update", "a.OnDisable", "kid.OnDisable",
                       "a.OnDestroy", "kid.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectIsDestroyedWithOnDestroyOnlyIfItWasAwoken) {
  Make("never", nullptr, false);
  Probe& woke = Make("woke");
  woke.sceneObject().SetActive(false);
  Take();
  // The object is inactive, so the search has to be told to include such objects; its result is
  // dereferenced without a check.
  tw->Destroy(*tw->Find("never", true));
  tw->Destroy(woke.sceneObject());
  tw.Step();
  EXPECT_EQ(Take(), (V{"woke.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsItsTime) {
  Probe& a = Make("a");
  Ref<Probe> ref(&a);
  tw->Destroy(a.sceneObject(), 0.5f);
  // 0.45 s is short of the 0.5 s delay; the next 0.1 s brings the total to 0.55 s and passes it.
  tw.Advance(0.45f);
  EXPECT_TRUE(ref);
  tw.Advance(0.1f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, OnlyTypesThatOverrideUpdateAreVisited) {
  // Fifty components without hooks beside one Probe: a list that took in every behaviour would
  // hold 51 entries, not 1.
  for (int i = 0; i < 50; ++i) tw->CreateObject("q").AddComponent<Quiet>();
  Make("a");
  tw.Step();
  EXPECT_EQ(tw->updateListSize(), 1u);
  EXPECT_EQ(HookMaskOf<Quiet>(), 0u);
  EXPECT_NE(HookMaskOf<Probe>() & kHookUpdate, 0u);
}

TEST_F(LifecycleTest, RoutinesStopOnDeactivationButNotOnDisable) {
  Probe& a = Make("a");
  int ticks = 0;
  // The lambda must stay a named local: its coroutine reaches ticks through the closure object,
  // which has to outlive every resumption.
  auto loop = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  a.StartRoutine(loop());
  tw.Step(2);
  const int afterTwo = ticks;
  a.setEnabled(false);
  tw.Step();
  EXPECT_GT(ticks, afterTwo);
  a.setEnabled(true);
  a.sceneObject().SetActive(false);
  // Read after the deactivation, so any later tick would show. Activating the object again does
  // not revive the routine, and the count stays the same over two more steps.
  const int stopped = ticks;
  a.sceneObject().SetActive(true);
  tw.Step(2);
  EXPECT_EQ(ticks, stopped);
}

TEST_F(LifecycleTest, TeardownDisablesAndDestroysEverything) {
  // A world of its own, because the fixture's world is destroyed only after TearDown has cleared
  // the journal and its last hooks would go unseen.
  auto world = std::make_unique<test::TestWorld>();
  SceneObject& so = (*world)->CreateObject("t");
  auto& p = so.AddComponent<Probe>();
  p.label = "t";
  Take();
  world.reset();
  EXPECT_EQ(Take(), (V{"t.OnDisable", "t.OnDestroy"}));
}

// FindFirst remembers a miss; anything that can bring an instance into view ends the memory.
TEST_F(LifecycleTest, FindFirstSeesWhatComesIntoViewAfterAMiss) {
  EXPECT_EQ(tw->FindFirst<Quiet>(), nullptr);
  SceneObject& holder = tw->CreateObject("holder");
  auto& quiet = holder.AddComponent<Quiet>();
  EXPECT_EQ(tw->FindFirst<Quiet>(), &quiet) << "added";

  holder.SetActive(false);
  // Each lookup that returns null also plants a fresh miss, so the lookup after the next change
  // proves that this change cleared it.
  EXPECT_EQ(tw->FindFirst<Quiet>(), nullptr);
  EXPECT_EQ(tw->FindFirst<Quiet>(true), &quiet);
  holder.SetActive(true);
  EXPECT_EQ(tw->FindFirst<Quiet>(), &quiet) << "activated";

  SceneObject& parent = tw->CreateObject("parent");
  parent.SetActive(false);
  // The holder's own active flag stays on here; only the inactive parent above it hides the
  // component.
  holder.transform().SetParent(&parent.transform());
  EXPECT_EQ(tw->FindFirst<Quiet>(), nullptr);
  holder.transform().SetParent(nullptr);
  EXPECT_EQ(tw->FindFirst<Quiet>(), &quiet) << "moved out from under an inactive parent";

  tw->DestroyImmediate(holder);
  EXPECT_EQ(tw->FindFirst<Quiet>(), nullptr);
  auto& copy = tw->CreateObject("again").AddComponent<Quiet>();
  EXPECT_EQ(tw->FindFirst<Quiet>(), &copy) << "created after the object that held it went";
}

}  // namespace
