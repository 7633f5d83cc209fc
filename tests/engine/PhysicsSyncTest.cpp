// Keeping the simulation up to date with the scene: every kind of change made between two steps
// (a move, a new parent, a scale, a switched flag, a new layer, a new shape, an object made or
// destroyed, a body put above or taken away) reaches both the next query and the next step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Notes "<object> touches|is in <other>" for the target's contacts only.
class TargetProbe : public Behaviour {
 public:
  // Points at the fixture's journal and is not owned. `Note` uses it without a null check, so a
  // probe added by other means than `Object` needs it set before its first contact.
  Journal* journal = nullptr;
  // Enter and stay write the same line. A contact already made in the steps before the change only
  // reports stay in the next one, and the test asks whether it exists, not whether it is new.
  void OnTriggerEnter(Collider& o) override { Note(" is in ", o); }
  void OnTriggerStay(Collider& o) override { Note(" is in ", o); }
  void OnCollisionEnter(const Collision& c) override { Note(" touches ", *c.collider); }
  void OnCollisionStay(const Collision& c) override { Note(" touches ", *c.collider); }
  void Note(const char* how, Collider& other) {
    // Every object from `Object` carries this probe, the target too. The target's own reports name
    // the ball or the sensor and are dropped here, as is the sensor finding the ball.
    if (other.name() != "target") return;
    const std::string line = name() + how + other.name();
    // Journals are compared as whole vectors, so a pair that reports several times must still give
    // one line.
    if (std::find(journal->begin(), journal->end(), line) == journal->end()) journal->push_back(line);
  }
};

constexpr int kHiddenLayer = 8;  // collides with nothing on layer 0 and is left out of the query

class PhysicsSyncTest : public ::testing::Test {
 public:  // the cases of the table build their scenes through it
  // A new world for each case of a table (the old one goes first: worlds nest).
  void Fresh() {
    journal.clear();
    // Assigning the new world without this reset would construct it before the old one was
    // destroyed.
    world_.reset();
    test::TestWorldOptions o;
    o.frameRate = 50.0f;  // exactly one physics step per frame
    world_ = std::make_unique<test::TestWorld>(std::move(o));
    // This stops layer 0 and the hidden layer from meeting in a step; the query leaves the hidden
    // layer out through its own mask. The layer cases need both settings to agree.
    Physics::SetLayerCollision(0, kHiddenLayer, false);
    // At the origin: a dynamic ball held in place, which touches solids and is in triggers, and
    // a trigger with no body, which only notices colliders that move with a body.
    SceneObject& probe = Object("probe", {0, 0, 0});
    probe.AddComponent<SphereCollider>().radius = 0.5f;
    auto& rb = probe.AddComponent<RigidBody>();
    // Without gravity and with all axes frozen the ball stays at the origin even while a solid
    // target overlaps it. If contacts could push it out, the second journal of a case could differ
    // from the first.
    rb.useGravity = false;
    rb.constraints = RigidBodyConstraints::FreezeAll;
    Object("sensor", {0, 0, 0}).AddComponent<SphereCollider>().isTrigger = true;
  }
  World& W() { return world_->world(); }
  // `at` is a world position, set after parenting. A target at (0, 0, 10) under a holder at (0, 0,
  // 10) therefore has a local offset of zero, and moving the holder to the origin brings the
  // target there as well.
  SceneObject& Object(const std::string& name, const Vector3& at, Transform* parent = nullptr) {
    SceneObject& so = W().CreateObject(name, parent);
    so.transform().setPosition(at);
    so.AddComponent<TargetProbe>().journal = &journal;
    return so;
  }
  // A unit box with no body of its own; it belongs to a body only when one sits on an object above
  // it. The name "target" is what both `Note` and `QueryFindsTarget` look for.
  BoxCollider& Target(const Vector3& at, Transform* parent = nullptr) {
    return Object("target", at, parent).AddComponent<BoxCollider>();
  }
  // The last argument leaves triggers out, so a target that is a trigger is not found here
  // although the step still reports it. The solid ball at the origin is hit too, hence the check
  // by name.
  static bool QueryFindsTarget() {
    LayerMask mask(~(1u << kHiddenLayer));
    for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 0.25f, mask, false))
      if (c->name() == "target") return true;
    return false;
  }
  // Clearing first limits the result to this one step. Sorting removes any dependence on callback
  // order, so the expected journals must be written in alphabetical order.
  Journal StepJournal() {
    journal.clear();
    world_->Step();
    Journal out = journal;
    std::sort(out.begin(), out.end());
    return out;
  }

  Journal journal;
  std::unique_ptr<test::TestWorld> world_;
};

TEST_F(PhysicsSyncTest, EveryChangeBetweenStepsReachesTheQueryAndTheStep) {
  const Journal touches{"probe touches target"};
  // The sensor's line appears only when the target is attached to an active body. It separates
  // "the collider is in place" from "the simulation knows which body it belongs to".
  const Journal touchesAndSensed{"probe touches target", "sensor is in target"};
  const Journal inside{"probe is in target"};
  const Journal insideAndSensed{"probe is in target", "sensor is in target"};
  const Journal nothing{};
  // `setup` builds the scene and returns the change; `found` is what the query says right after
  // the change, `step` what the next step reports.
  using Change = std::function<void()>;
  // The returned change keeps references to objects of the current world. They outlive `setup`,
  // since capturing a reference binds to the object it names, but not the next `Fresh`.
  struct Case {
    const char* name;
    std::function<Change(PhysicsSyncTest&)> setup;
    bool found;
    Journal step;
  };
  const Case cases[] = {
      {"moved by code",
       [](PhysicsSyncTest& t) -> Change {
         // At z = 10 the box spans 9.5 to 10.5, far beyond the ball's radius of 0.5, so nothing
         // touches before the change.
         BoxCollider& c = t.Target({0, 0, 10});
         return [&c] { c.transform().setPosition({0, 0, 0}); };
       },
       true, touches},
      {"parent moved",
       [](PhysicsSyncTest& t) -> Change {
         // Only the holder's transform is written; the target's local values stay as they were, so
         // the change has to reach it through the hierarchy.
         SceneObject& holder = t.Object("holder", {0, 0, 10});
         t.Target({0, 0, 10}, &holder.transform());
         return [&holder] { holder.transform().setPosition({0, 0, 0}); };
       },
       true, touches},
      {"grandparent moved",
       [](PhysicsSyncTest& t) -> Change {
         SceneObject& top = t.Object("top", {0, 0, 10});
         SceneObject& middle = t.Object("middle", {0, 0, 10}, &top.transform());
         t.Target({0, 0, 10}, &middle.transform());
         return [&top] { top.transform().setPosition({0, 0, 0}); };
       },
       true, touches},
      {"given a new parent",
       [](PhysicsSyncTest& t) -> Change {
         SceneObject& far = t.Object("far", {0, 0, 10});
         SceneObject& near = t.Object("near", {0, 0, 0});
         BoxCollider& c = t.Target({0, 0, 10}, &far.transform());
         // False keeps the local offset, which is zero under `far`, so the target lands on `near`
         // at the origin. Keeping the world position would leave it at z = 10.
         return [&c, &near] { c.transform().SetParent(&near.transform(), false); };
       },
       true, touches},
      {"given a body as its new parent",
       [](PhysicsSyncTest& t) -> Change {
         SceneObject& still = t.Object("still", {0, 0, 0});
         SceneObject& holder = t.Object("holder", {0, 0, 0});
         holder.AddComponent<RigidBody>().isKinematic = true;
         BoxCollider& c = t.Target({0, 0, 0}, &still.transform());
         // Nothing moves here and the ball touches the target before and after. Only the added
         // sensor line shows that the target now belongs to the holder's body.
         return [&c, &holder] { c.transform().SetParent(&holder.transform()); };
       },
       true, touchesAndSensed},
      {"scaled",
       [](PhysicsSyncTest& t) -> Change {
         BoxCollider& c = t.Target({2, 0, 0});  // reaches x = 1.5 until scaled to x = -1
         return [&c] { c.transform().setLocalScale({6, 1, 1}); };
       },
       true, touches},
      {"parent scaled",
       [](PhysicsSyncTest& t) -> Change {
         SceneObject& holder = t.Object("holder", {2, 0, 0});
         t.Target({2, 0, 0}, &holder.transform());
         // The target sits exactly on the holder, so it grows in place: half its width becomes 3
         // and it reaches from x = 5 to x = -1.
         return [&holder] { holder.transform().setLocalScale({6, 1, 1}); };
       },
       true, touches},
      {"switched on",
       [](PhysicsSyncTest& t) -> Change {
         BoxCollider& c = t.Target({0, 0, 0});
         c.setEnabled(false);
         return [&c] { c.setEnabled(true); };
       },
       true, touches},
      {"switched off",
       [](PhysicsSyncTest& t) -> Change {
         BoxCollider& c = t.Target({0, 0, 0});
         // The ball has been touching the box for two steps; no leftover stay may be reported once
         // it is off.
         return [&c] { c.setEnabled(false); };
       },
       false, nothing},
      {"object deactivated",
       [](PhysicsSyncTest& t) -> Change {
         BoxCollider& c = t.Target({0, 0, 0});
         return [&c] { c.sceneObject().SetActive(false); };
       },
       false, nothing},
      {"made a trigger",
       [](PhysicsSyncTest& t) -> Change {
         BoxCollider& c = t.Target({0, 0, 0});
         // The query skips triggers and finds nothing, while the ball is now inside the target.
         // The sensor stays silent because neither trigger has a body.
         return [&c] { c.isTrigger = true; };
       },
       false, inside},
      {"made solid",
       [](PhysicsSyncTest& t) -> Change {
         BoxCollider& c = t.Target({0, 0, 0});
         c.isTrigger = true;
         return [&c] { c.isTrigger = false; };
       },
       true, touches},
      {"moved to a hidden layer",
       [](PhysicsSyncTest& t) -> Change {
         BoxCollider& c = t.Target({0, 0, 0});
         return [&c] { c.sceneObject().setLayer(kHiddenLayer); };
       },
       false, nothing},
      {"moved out of a hidden layer",
       [](PhysicsSyncTest& t) -> Change {
         BoxCollider& c = t.Target({0, 0, 0});
         c.sceneObject().setLayer(kHiddenLayer);
         return [&c] { c.sceneObject().setLayer(0); };
       },
       true, touches},
      {"grown",
       [](PhysicsSyncTest& t) -> Change {
         BoxCollider& c = t.Target({2, 0, 0});
         return [&c] { c.size = {6, 1, 1}; };
       },
       true, touches},
      {"centre moved",
       [](PhysicsSyncTest& t) -> Change {
         BoxCollider& c = t.Target({0, 0, 10});
         // The transform stays at z = 10; the shape's offset of -10 alone brings the box to the
         // origin.
         return [&c] { c.center = {0, 0, -10}; };
       },
       true, touches},
      {"made",
       [](PhysicsSyncTest& t) -> Change { return [&t] { t.Target({0, 0, 0}); }; },
       true, touches},
      {"made and then sized",
       [](PhysicsSyncTest& t) -> Change { return [&t] { t.Target({2, 0, 0}).size = {6, 1, 1}; }; },
       true, touches},
      {"destroyed",
       [](PhysicsSyncTest& t) -> Change {
         BoxCollider& c = t.Target({0, 0, 0});
         // `c` dangles after this call, so the change can run only once.
         return [&t, &c] { t.W().DestroyImmediate(c.sceneObject()); };
       },
       false, nothing},
      {"given a body above",
       [](PhysicsSyncTest& t) -> Change {
         SceneObject& holder = t.Object("holder", {0, 0, 0});
         t.Target({0, 0, 0}, &holder.transform());
         // Kinematic, so that the holder does not fall during the steps that follow.
         return [&holder] { holder.AddComponent<RigidBody>().isKinematic = true; };
       },
       true, touchesAndSensed},
      {"body above switched off",
       [](PhysicsSyncTest& t) -> Change {
         SceneObject& holder = t.Object("holder", {0, 0, 0});
         t.Target({0, 0, 0}, &holder.transform());
         auto& rb = holder.AddComponent<RigidBody>();
         rb.isKinematic = true;
         // The collider stays solid and in place, but counts as having no body: the ball still
         // touches it and the sensor's line disappears.
         return [&rb] { rb.setEnabled(false); };
       },
       true, touches},
      {"moved with its body by code",
       [](PhysicsSyncTest& t) -> Change {
         SceneObject& holder = t.Object("holder", {0, 0, 10});
         holder.AddComponent<RigidBody>().isKinematic = true;
         t.Target({0, 0, 10}, &holder.transform());
         return [&holder] { holder.transform().setPosition({0, 0, 0}); };
       },
       true, touchesAndSensed},
      {"moved on its body by code",
       [](PhysicsSyncTest& t) -> Change {
         SceneObject& holder = t.Object("holder", {0, 0, 10});
         holder.AddComponent<RigidBody>().isKinematic = true;
         BoxCollider& c = t.Target({0, 0, 10}, &holder.transform());
         // The body stays at z = 10 and only the collider's place on it changes, unlike the case
         // before, where both move together.
         return [&c] { c.transform().setPosition({0, 0, 0}); };
       },
       true, touchesAndSensed},
      {"trigger moved on its body by code",
       [](PhysicsSyncTest& t) -> Change {
         SceneObject& holder = t.Object("holder", {0, 0, 10});
         holder.AddComponent<RigidBody>().isKinematic = true;
         BoxCollider& c = t.Target({0, 0, 10}, &holder.transform());
         c.isTrigger = true;
         return [&c] { c.transform().setPosition({0, 0, 0}); };
       },
       false, insideAndSensed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    const Change change = c.setup(*this);
    // These steps let the simulation take in the old state first; otherwise the change would
    // merely be part of the initial setup.
    world_->Step(2);
    change();
    // Asked before any step, so the query itself has to pick up the change. The step and query
    // below then show that the two agree and that the result lasts.
    EXPECT_EQ(QueryFindsTarget(), c.found) << "the query right after the change";
    EXPECT_EQ(StepJournal(), c.step) << "the first step after the change";
    EXPECT_EQ(QueryFindsTarget(), c.found) << "the query after that step";
    EXPECT_EQ(StepJournal(), c.step) << "the step after that";
  }
}

}  // namespace
