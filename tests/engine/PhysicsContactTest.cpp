// Contacts between colliders: which pairs report, enter once / stay every step / exit once,
// delivery to a body's object, and what switching a collider off or destroying it does to a
// contact in progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Writes "<object>.<hook>(<other object>)" for every contact hook it receives.
class ContactProbe : public Behaviour {
 public:
  // Hooks go unrecorded while this is null. Object sets it right after adding the probe, in time
  // for the first step.
  Journal* journal = nullptr;
  // Written on enter only, and only when the collision carries contact points, so it keeps the
  // normal from the start of the contact.
  Vector3 lastNormal{0, 0, 0};
  void OnTriggerEnter(Collider& o) override { Note("TriggerEnter", o); }
  void OnTriggerStay(Collider& o) override { Note("TriggerStay", o); }
  void OnTriggerExit(Collider& o) override { Note("TriggerExit", o); }
  void OnCollisionEnter(const Collision& c) override {
    Note("CollisionEnter", *c.collider);
    if (!c.contacts.empty()) lastNormal = c.contacts[0].normal;
  }
  void OnCollisionStay(const Collision& c) override { Note("CollisionStay", *c.collider); }
  void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider); }
  // Both names are those of the objects. For a body made of several parts, the other name is
  // therefore the object that holds the touching collider, not the one that holds the body.
  void Note(const char* hook, Collider& other) {
    if (journal) journal->push_back(name() + "." + hook + "(" + other.name() + ")");
  }
};

// Listeners that each override one contact hook and leave the other five to Component.
class OneHookProbe : public Behaviour {
 public:
  Journal* journal = nullptr;
  void Note(const char* hook, Collider& other) { journal->push_back(name() + "." + hook + "(" + other.name() + ")"); }
};
class OnlyTriggerEnter : public OneHookProbe {
 public:
  void OnTriggerEnter(Collider& o) override { Note("TriggerEnter", o); }
};
class OnlyTriggerStay : public OneHookProbe {
 public:
  void OnTriggerStay(Collider& o) override { Note("TriggerStay", o); }
};
class OnlyTriggerExit : public OneHookProbe {
 public:
  void OnTriggerExit(Collider& o) override { Note("TriggerExit", o); }
};
class OnlyCollisionEnter : public OneHookProbe {
 public:
  void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", *c.collider); }
};
class OnlyCollisionStay : public OneHookProbe {
 public:
  void OnCollisionStay(const Collision& c) override { Note("CollisionStay", *c.collider); }
};
class OnlyCollisionExit : public OneHookProbe {
 public:
  void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider); }
};

template <class T>
OneHookProbe& AddProbe(SceneObject& so) {
  return so.AddComponent<T>();
}

// Builds small scenes whose probes all write into one shared journal, which a test reads with Take
// after stepping. Fresh replaces the world, so references to objects made before it dangle and
// each table case has to build its scene again.
class PhysicsContactTest : public ::testing::Test {
 protected:
  // 50 frames a second: exactly one physics step per frame.
  PhysicsContactTest() { Fresh(); }
  // A new world for each case of a table (the old one goes first: worlds nest).
  void Fresh() {
    journal.clear();
    world_.reset();
    test::TestWorldOptions o;
    o.frameRate = 50.0f;
    world_ = std::make_unique<test::TestWorld>(std::move(o));
  }
  World& W() { return world_->world(); }
  void Step(int frames = 1) { world_->Step(frames); }
  PhysicsWorld& Physics() { return W().GetSystem<PhysicsWorld>(); }

  SceneObject& Object(const std::string& name, const Vector3& at, Transform* parent = nullptr) {
    SceneObject& so = W().CreateObject(name, parent);
    so.transform().setPosition(at);
    so.AddComponent<ContactProbe>().journal = &journal;
    return so;
  }
  BoxCollider& Box(SceneObject& so, const Vector3& size, bool trigger = false) {
    auto& b = so.AddComponent<BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    return b;
  }
  // Without a body an object's collider is static, unless an object above it has one. A kinematic
  // body is moved by code and not by forces.
  RigidBody& Body(SceneObject& so, bool gravity = true, bool kinematic = false) {
    auto& rb = so.AddComponent<RigidBody>();
    rb.useGravity = gravity;
    rb.isKinematic = kinematic;
    return rb;
  }
  // A 10 x 1 x 10 slab whose top is at y = 0.
  SceneObject& Ground(bool trigger = false) {
    SceneObject& g = Object("ground", {0, -0.5f, 0});
    Box(g, {10, 1, 10}, trigger);
    return g;
  }
  // A unit ball resting on the ground (or floating in a trigger ground).
  SceneObject& Ball(bool gravity = true) {
    // Centre at 0.5 with radius 0.5 puts the lowest point exactly at y = 0, the top of the ground,
    // so the very first step already reports a contact.
    SceneObject& b = Object("ball", {0, 0.5f, 0});
    b.AddComponent<SphereCollider>().radius = 0.5f;
    Body(b, gravity);
    return b;
  }
  // The swap hands over the entries and leaves the journal empty, so each Take covers only the
  // steps since the last one.
  Journal Take() {
    Journal out;
    out.swap(journal);
    return out;
  }

  Journal journal;
  // Declared after the journal and so destroyed before it: probes keep a pointer to the journal
  // for as long as the world lives.
  std::unique_ptr<test::TestWorld> world_;
};

TEST_F(PhysicsContactTest, EnterOnceStayEveryStepExitOnceForTriggerAndSolidPairs) {
  struct Case {
    bool trigger;
    const char* enter;
    const char* stay;
    const char* exit;
  };
  for (const Case& c : {Case{true, "TriggerEnter", "TriggerStay", "TriggerExit"},
                        Case{false, "CollisionEnter", "CollisionStay", "CollisionExit"}}) {
    SCOPED_TRACE(c.trigger ? "trigger" : "solid");
    Fresh();
    SceneObject& ground = Ground(c.trigger);
    // A trigger holds nothing up, so the ball floats without gravity there; with it, the ball
    // would sink through the ground and end the contact by itself.
    SceneObject& ball = Ball(!c.trigger);
    const std::string g = std::string("ground.") , b = std::string("ball.");

    Step();
    EXPECT_EQ(Take(), (Journal{g + c.enter + "(ball)", b + c.enter + "(ground)"}));
    // A ball at rest must go on reporting on each of the 60 steps, with one entry per side and no
    // second enter.
    for (int i = 0; i < 60; ++i) {
      Step();
      ASSERT_EQ(Take(), (Journal{g + c.stay + "(ball)", b + c.stay + "(ground)"})) << "step " << i;
    }
    // Without this the solid case's ball would start falling from its new height and might come
    // back to the ground.
    ball.GetComponent<RigidBody>()->useGravity = false;
    ball.transform().setPosition({0, 5, 0});
    Step();
    EXPECT_EQ(Take(), (Journal{g + c.exit + "(ball)", b + c.exit + "(ground)"}));
    Step(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Physics().touchingPairCount(), 0u);
    (void)ground;
  }
}

// A component hears exactly the contact hooks it overrides: one listening only for the start
// of a contact is not handed the stays, and one listening only for stays gets every one of them,
// also on an object whose other listeners want something else, and from the step after it is
// added to a contact in progress.
TEST_F(PhysicsContactTest, EachContactHookReachesOnlyTheComponentsThatOverrideIt) {
  enum Hook { Enter, Stay, Exit };
  struct Family {
    bool trigger;
    const char* hook[3];
    OneHookProbe& (*add[3])(SceneObject&);
  };
  const Family families[] = {
      {true,
       {"TriggerEnter", "TriggerStay", "TriggerExit"},
       {&AddProbe<OnlyTriggerEnter>, &AddProbe<OnlyTriggerStay>, &AddProbe<OnlyTriggerExit>}},
      {false,
       {"CollisionEnter", "CollisionStay", "CollisionExit"},
       {&AddProbe<OnlyCollisionEnter>, &AddProbe<OnlyCollisionStay>, &AddProbe<OnlyCollisionExit>}},
  };
  for (const Family& f : families) {
    for (Hook hears : {Enter, Stay, Exit}) {
      const bool trigger = f.trigger;
      const char* const* hook = f.hook;
      SCOPED_TRACE(std::string(trigger ? "trigger, " : "solid, ") + "ball hears " + hook[hears]);
      Fresh();
      auto listen = [&](SceneObject& so, Hook h) { f.add[h](so).journal = &journal; };
      SceneObject& ground = W().CreateObject("ground");
      ground.transform().setPosition({0, -0.5f, 0});
      Box(ground, {10, 1, 10}, trigger);
      for (Hook h : {Exit, Stay, Enter}) listen(ground, h);
      SceneObject& ball = W().CreateObject("ball");
      ball.transform().setPosition({0, 0.5f, 0});
      ball.AddComponent<SphereCollider>().radius = 0.5f;
      Body(ball, !trigger);
      listen(ball, hears);
      // What one step delivers: the ground's listener of `h`, then the ball's if it hears `h`.
      auto heard = [&](Hook h, bool ballToo) {
        Journal j{std::string("ground.") + hook[h] + "(ball)"};
        if (ballToo) j.push_back(std::string("ball.") + hook[h] + "(ground)");
        return j;
      };

      Step();
      EXPECT_EQ(Take(), heard(Enter, hears == Enter));
      for (int i = 0; i < 5; ++i) {
        Step();
        ASSERT_EQ(Take(), heard(Stay, hears == Stay)) << "step " << i;
      }
      if (hears != Stay) listen(ball, Stay);
      Step();
      EXPECT_EQ(Take(), heard(Stay, true));
      ball.GetComponent<RigidBody>()->useGravity = false;
      ball.transform().setPosition({0, 5, 0});
      Step();
      EXPECT_EQ(Take(), heard(Exit, hears == Exit));
    }
  }
}

TEST_F(PhysicsContactTest, DroppedBodySettlesWithASingleEnter) {
  // Resting contacts hover around zero distance; they must not flicker in and out.
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind == 0 ? "box" : kind == 1 ? "sphere" : "capsule");
    Fresh();
    Ground();
    SceneObject& b = Object("b", {0.3f, 0.6f, 0});
    b.transform().setEulerAngles({0, 30, 0});
    if (kind == 0) b.AddComponent<BoxCollider>();
    if (kind == 1) b.AddComponent<SphereCollider>();
    if (kind == 2) b.AddComponent<CapsuleCollider>().direction = 0;
    RigidBody& rb = Body(b);
    Step(300);
    const Journal j = Take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "b.CollisionEnter(ground)"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "b.CollisionExit(ground)"), 0);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.01f);
    EXPECT_TRUE(rb.isSleeping());
  }
}

TEST_F(PhysicsContactTest, SolidContactPointsFaceTheReceiver) {
  SceneObject& ground = Ground();
  SceneObject& ball = Ball();
  Step();
  // Each side gets the normal that points from the other collider towards itself: up for the ball,
  // down for the ground under it.
  EXPECT_NEAR(ball.GetComponent<ContactProbe>()->lastNormal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(ground.GetComponent<ContactProbe>()->lastNormal.y, -1.0f, 1e-3f);
}

// Many pairs in one step reach their hooks ordered by their colliders (the older collider of
// each pair first, then its partner), however Bullet happens to list them: a run is then the
// same run for a seed whatever the broadphase does.
TEST_F(PhysicsContactTest, PairsOfAStepAreDeliveredInTheOrderOfTheirColliders) {
  // Two slabs, created among the balls, each ball over one of them.
  std::vector<SceneObject*> balls;
  std::vector<Collider*> colliderOf;
  SceneObject* slabs[2] = {nullptr, nullptr};
  for (int i = 0; i < 10; ++i) {
    if (i == 0 || i == 5) {
      SceneObject& g = Object("g" + std::to_string(i / 5), {i == 0 ? -20.0f : 20.0f, -0.5f, 0});
      Box(g, {10, 1, 10});
      slabs[i / 5] = &g;
    }
    const float x = (i % 2 ? -20.0f : 20.0f) + static_cast<float>((i * 7) % 9) - 4.0f;
    SceneObject& b = Object("b" + std::to_string(i), {x, 0.5f, static_cast<float>((i * 3) % 7) - 3.0f});
    b.AddComponent<SphereCollider>().radius = 0.5f;
    Body(b);
    balls.push_back(&b);
  }
  // What the ordering rule expects for the pairs of `touching` balls, each with its slab.
  auto expected = [&](const std::vector<int>& touching, const char* hook) {
    struct Pair {
      uint64_t lo, hi;
      std::string first, second;
    };
    std::vector<Pair> pairs;
    for (int i : touching) {
      SceneObject& slab = *slabs[i % 2 ? 0 : 1];
      const uint64_t s = slab.GetComponent<Collider>()->instanceId(), b = balls[i]->GetComponent<Collider>()->instanceId();
      const std::string sn = slab.name(), bn = balls[i]->name();
      pairs.push_back(s < b ? Pair{s, b, sn, bn} : Pair{b, s, bn, sn});
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.lo < y.lo || (x.lo == y.lo && x.hi < y.hi); });
    Journal j;
    for (const Pair& p : pairs) {
      j.push_back(p.first + "." + hook + "(" + p.second + ")");
      j.push_back(p.second + "." + hook + "(" + p.first + ")");
    }
    return j;
  };
  const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

  Step();
  EXPECT_EQ(Take(), expected(all, "CollisionEnter"));
  Step();
  EXPECT_EQ(Take(), expected(all, "CollisionStay"));
  // Lift every third ball away: its exit takes its place among the stays.
  for (int i : {0, 3, 6, 9}) {
    balls[static_cast<size_t>(i)]->GetComponent<RigidBody>()->useGravity = false;
    balls[static_cast<size_t>(i)]->transform().setPosition({0, 50.0f + static_cast<float>(i) * 3.0f, 0});
  }
  Step();
  Journal mixed = expected(all, "CollisionStay");
  for (int i : {0, 3, 6, 9}) {
    const std::string b = "b" + std::to_string(i), g = i % 2 ? "g0" : "g1";
    std::replace(mixed.begin(), mixed.end(), b + ".CollisionStay(" + g + ")", b + ".CollisionExit(" + g + ")");
    std::replace(mixed.begin(), mixed.end(), g + ".CollisionStay(" + b + ")", g + ".CollisionExit(" + b + ")");
  }
  EXPECT_EQ(Take(), mixed);
  Step();
  EXPECT_EQ(Take(), expected({1, 2, 4, 5, 7, 8}, "CollisionStay"));
}

TEST_F(PhysicsContactTest, MovingBodyEntersAndLeavesAStaticTriggerOnce) {
  SceneObject& zone = Object("zone", {0, 0, 0});
  Box(zone, {1, 1, 1}, true);
  SceneObject& ball = Object("ball", {-3, 0, 0});
  ball.AddComponent<SphereCollider>().radius = 0.5f;
  RigidBody& rb = Body(ball, false);
  rb.setVelocity({5, 0, 0});  // 0.1 per step: overlaps for about 20 steps

  int enters = 0, stays = 0, exits = 0;
  float enteredAt = 0, leftAt = 0;
  // The ball covers 80 * 0.1 = 8 units, from x = -3 to x = 5, so it is well past the zone when the
  // loop ends and its exit must have been delivered.
  for (int i = 0; i < 80; ++i) {
    Step();
    for (const std::string& e : Take()) {
      // The position is read after the step, so it can lie a step or so past the true meeting
      // point at x = -1, which the tolerance below allows for.
      if (e == "zone.TriggerEnter(ball)") ++enters, enteredAt = ball.transform().position().x;
      if (e == "zone.TriggerStay(ball)") ++stays;
      if (e == "zone.TriggerExit(ball)") ++exits, leftAt = ball.transform().position().x;
    }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  // The shapes overlap from x = -1 to x = 1, and 2 units at 0.1 per step make about 20 steps. One
  // of them reports the enter, and the range leaves room for rounding at both ends.
  EXPECT_GE(stays, 17);
  EXPECT_LE(stays, 21);
  EXPECT_NEAR(enteredAt, -0.9f, 0.15f);  // the shapes meet at x = -1
  EXPECT_NEAR(leftAt, 1.1f, 0.15f);      // and part at x = +1
  EXPECT_NEAR(rb.velocity().x, 5.0f, 1e-4f);  // a trigger never pushes
}

TEST_F(PhysicsContactTest, OnlyPairsWithABodyReport) {
  struct Case {
    const char* name;
    bool aTrigger;
    bool bHasBody;
    bool bKinematic;
    bool bTrigger;
    bool reports;
  };
  // The shapes overlap in every row, so only the kinds of collider and body decide. A pair without
  // a body stays silent; a kinematic body against a static collider reports only when one of the
  // two is a trigger; a dynamic body reports against a static solid.
  const Case cases[] = {
      {"static trigger, static solid", true, false, false, false, false},
      {"static solid, kinematic solid", false, true, true, false, false},
      {"static trigger, kinematic solid", true, true, true, false, true},
      {"static solid, kinematic trigger", false, true, true, true, true},
      {"static solid, dynamic solid", false, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    SceneObject& a = Object("a", {0, 0, 0});
    Box(a, {2, 2, 2}, c.aTrigger);
    SceneObject& b = Object("b", {0, 0.5f, 0});
    Box(b, {1, 1, 1}, c.bTrigger);
    if (c.bHasBody) Body(b, false, c.bKinematic);
    Step(2);
    // Only whether anything was reported matters here, since some rows give trigger hooks and the
    // last one collision hooks.
    EXPECT_EQ(!Take().empty(), c.reports);
  }
}

TEST_F(PhysicsContactTest, ChildColliderReportsToItsObjectAndToTheBodysObject) {
  SceneObject& zone = Object("zone", {0, 0, 0});
  Box(zone, {2, 2, 2}, true);
  SceneObject& hero = Object("hero", {0, 0, 0});
  // The body sits on the parent while the collider sits on the child. The zone hears of the child
  // once, and the same event then goes to the child and after it to the parent.
  Body(hero, false);
  SceneObject& hand = Object("hand", {0.5f, 0, 0}, &hero.transform());
  Box(hand, {0.5f, 0.5f, 0.5f});
  Step();
  EXPECT_EQ(Take(), (Journal{"zone.TriggerEnter(hand)", "hand.TriggerEnter(zone)", "hero.TriggerEnter(zone)"}));
}

TEST_F(PhysicsContactTest, ABodyOfSeveralPartsNamesThePartThatTouches) {
  SceneObject& zone = Object("zone", {3, 0, 0});
  Box(zone, {1, 1, 1}, true);
  SceneObject& cart = Object("cart", {0, 0, 0});
  Body(cart, false);
  Box(Object("left", {-2, 0, 0}, &cart.transform()), {1, 1, 1});
  Box(Object("right", {2, 0, 0}, &cart.transform()), {1, 1, 1});
  // Belongs to the cart's own object, so a report that named the body instead of the touching part
  // would say "cart" in the zone's entry.
  cart.AddComponent<SphereCollider>().center = {0, 0, 5};  // a third part, off centre, far away
  // The zone spans x = 2.5 to 3.5 and the right part 1.5 to 2.5, so their faces just meet, and
  // that already counts as touching.
  Step();
  EXPECT_EQ(Take(), (Journal{"zone.TriggerEnter(right)", "right.TriggerEnter(zone)", "cart.TriggerEnter(zone)"}));
  // The left part moves to x = 4 and spans 3.5 to 4.5, meeting the zone's far face, while the
  // right part goes to x = 8. One step thus begins one contact and ends another.
  cart.transform().setPosition({6, 0, 0});  // now the left part is in the zone
  Step();
  // Pairs go by instance ids: zone-left before zone-right, whatever happens to each.
  EXPECT_EQ(Take(), (Journal{"zone.TriggerEnter(left)", "left.TriggerEnter(zone)", "cart.TriggerEnter(zone)",
                             "zone.TriggerExit(right)", "right.TriggerExit(zone)", "cart.TriggerExit(zone)"}));
}

TEST_F(PhysicsContactTest, SwitchingOffOrDestroyingEndsTheContactByTheRules) {
  enum class Act { DisableBall, DeactivateBall, DisableZone, DestroyBall, OffAndOnAgain };
  struct Case {
    const char* name;
    Act act;
    Journal next;  // delivered at the step after the act
  };
  // The side that was switched off hears nothing, even when only its collider is disabled and its
  // probe is still on; the other side gets the exit. A destroyed ball gives one last stay and then
  // vanishes without an exit for the zone.
  const Case cases[] = {
      {"disabling the ball's collider", Act::DisableBall, {"zone.TriggerExit(ball)"}},
      {"deactivating the ball", Act::DeactivateBall, {"zone.TriggerExit(ball)"}},
      {"disabling the zone's collider", Act::DisableZone, {"ball.TriggerExit(zone)"}},
      // Destroy waits for the end of the frame, so that frame's step still sees the ball.
      {"destroying the ball", Act::DestroyBall, {"zone.TriggerStay(ball)", "ball.TriggerStay(zone)"}},
      {"off and on again before the step", Act::OffAndOnAgain, {"zone.TriggerStay(ball)", "ball.TriggerStay(zone)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    SceneObject& zone = Object("zone", {0, 0, 0});
    BoxCollider& zoneBox = Box(zone, {2, 2, 2}, true);
    SceneObject& ball = Ball(false);
    // The first step brings the enter and the second a stay, so each act meets a contact already
    // in progress; Take then discards both.
    Step(2);
    Take();
    switch (c.act) {
      case Act::DisableBall: ball.GetComponent<SphereCollider>()->setEnabled(false); break;
      case Act::DeactivateBall: ball.SetActive(false); break;
      case Act::DisableZone: zoneBox.setEnabled(false); break;
      case Act::DestroyBall: W().Destroy(ball); break;
      case Act::OffAndOnAgain:
        // Contacts are compared from step to step, so going off and on between two steps leaves no
        // trace: the pair reports a stay, not an exit and a new enter.
        ball.SetActive(false);
        ball.SetActive(true);
        break;
    }
    Step();
    EXPECT_EQ(Take(), c.next);
    Step();
    const Journal after = Take();
    // Only this contact is still alive, and it gives one stay to each side. All the others must be
    // silent by the second step.
    if (c.act == Act::OffAndOnAgain)
      EXPECT_EQ(after.size(), 2u);
    else
      EXPECT_TRUE(after.empty());
  }
}

TEST_F(PhysicsContactTest, SwitchedOnAgainInsideEntersAgain) {
  SceneObject& zone = Object("zone", {0, 0, 0});
  Box(zone, {2, 2, 2}, true);
  SceneObject& ball = Ball(false);
  Step();
  ball.SetActive(false);
  // This step sees the ball switched off and ends the contact. Without it the pair would simply
  // carry on with a stay, as in the off-and-on case of the previous test.
  Step();
  Take();
  ball.SetActive(true);
  Step();
  EXPECT_EQ(Take(), (Journal{"zone.TriggerEnter(ball)", "ball.TriggerEnter(zone)"}));
}

TEST_F(PhysicsContactTest, ListenersAddedOrRemovedDuringAContactHearFromTheNextStep) {
  SceneObject& zone = W().CreateObject("zone");  // no listener yet
  Box(zone, {2, 2, 2}, true);
  SceneObject& ball = Ball(false);
  // With the zone lacking a probe and this one disabled, the contact runs for three steps with
  // nobody listening.
  ball.GetComponent<ContactProbe>()->setEnabled(false);
  Step(3);
  EXPECT_TRUE(Take().empty());
  zone.AddComponent<ContactProbe>().journal = &journal;
  ball.GetComponent<ContactProbe>()->setEnabled(true);
  Step();
  // The contact is older than its listeners, so they join it with a stay and never receive the
  // enter they missed.
  EXPECT_EQ(Take(), (Journal{"zone.TriggerStay(ball)", "ball.TriggerStay(zone)"}));
  W().Destroy(zone.GetComponent<ContactProbe>());
  Step(2);  // the destroy lands at the end of the first frame
  // The first frame still reports to both sides, since the zone's probe goes only at its end. The
  // second frame leaves the ball's entry alone.
  EXPECT_EQ(Take(), (Journal{"zone.TriggerStay(ball)", "ball.TriggerStay(zone)", "ball.TriggerStay(zone)"}));
}

TEST_F(PhysicsContactTest, HooksMaySwitchOffAndDestroyWhileContactsAreDelivered) {
  // A zone that switches off every ball that enters it and destroys the ball's object.
  class Crusher : public Behaviour {
   public:
    int seen = 0;
    void OnTriggerEnter(Collider& other) override {
      ++seen;
      // Switches the collider off in the middle of delivery, while other contacts from the same
      // step may still be waiting their turn.
      other.setEnabled(false);
      world().Destroy(other.sceneObject());
    }
  };
  SceneObject& zone = W().CreateObject("zone");
  Box(zone, {4, 4, 4}, true);
  auto& crusher = zone.AddComponent<Crusher>();
  for (int i = 0; i < 5; ++i) {
    // The balls sit at x = -0.6, -0.3, 0, 0.3 and 0.6, all inside the zone. Neighbours are 0.3
    // apart with radii of 0.2, so they also touch one another, and switching one off affects more
    // pairs than its own with the zone.
    SceneObject& b = Object("b" + std::to_string(i), {static_cast<float>(i) * 0.3f - 0.6f, 0, 0});
    b.AddComponent<SphereCollider>().radius = 0.2f;
    Body(b, false);
  }
  Step(3);
  // Each ball must enter once: none skipped because an earlier one was switched off, and none seen
  // again before its destruction at the end of the frame.
  EXPECT_EQ(crusher.seen, 5);
  EXPECT_EQ(Physics().touchingPairCount(), 0u);
  // The zone's own box is the one collider left; the balls' colliders must have gone from the
  // physics world together with their pairs.
  EXPECT_EQ(Physics().colliderCount(), 1u);
}

}  // namespace

// The hero's hand volume reaches a doorway before his own capsule does: each of his colliders
// has a contact of its own, so the capsule's later arrival is an enter of its own.
TEST_F(PhysicsContactTest, EachColliderOfABodyEntersOnItsOwnAndTheFirstDoesNotSwallowTheNext) {
  SceneObject& door = Object("door", {0, 0, 0});
  Box(door, {2, 2, 2}, true);
  SceneObject& hero = Object("hero", {-3, 0, 0});
  hero.AddComponent<SphereCollider>().radius = 0.3f;
  Body(hero, false).setVelocity({5, 0, 0});  // 0.1 a step
  SceneObject& hand = Object("hand", {-1.8f, 0, 0}, &hero.transform());  // 1.2 ahead of him
  Box(hand, {0.4f, 0.4f, 0.4f}, true);

  Journal doorHeard;
  for (int i = 0; i < 20; ++i) {
    Step();
    for (const std::string& e : Take())
      if (e.rfind("door.TriggerEnter", 0) == 0 || e.rfind("hero.TriggerEnter", 0) == 0) doorHeard.push_back(e);
  }
  EXPECT_EQ(doorHeard, (Journal{"door.TriggerEnter(hand)", "hero.TriggerEnter(door)", "door.TriggerEnter(hero)",
                                "hero.TriggerEnter(door)"}));
}

