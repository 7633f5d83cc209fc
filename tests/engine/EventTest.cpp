/*
 * Exercises an event that calls its handlers in the order they were added. Handlers are either an
 * object with a member function, removed by naming the same pair, or a callable, removed by the
 * handle that Add returned. Listeners write to a shared log that shows order and count. The later
 * tests change the list from inside a running handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run/Event.h"

namespace engine {
namespace {

// Holds a plain, a const and a virtual handler, so registration is tried with these three kinds.
// The log is borrowed and must outlive the listener.
struct Listener {
  Listener(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  std::vector<std::string>* log;
  std::string name;
  void OnLand(int id) { log->push_back(name + ":" + std::to_string(id)); }
  void Peek(int id) const { log->push_back(name + " peeks " + std::to_string(id)); }
  virtual void Hooked(int) { log->push_back(name + " base"); }
  virtual ~Listener() = default;
};

struct Derived : Listener {
  using Listener::Listener;
  void Hooked(int) override { log->push_back(name + " derived"); }
};

TEST(EventTest, HandlersRunInOrderAndRemovingUndoesOneAdding) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  Listener b{&log, "b"};
  Event<int> unlockLand;
  unlockLand.Invoke(1);  // nobody listening: nothing happens
  unlockLand.Add(&a, &Listener::OnLand);
  unlockLand.Add(&b, &Listener::OnLand);
  unlockLand.Add(&a, &Listener::OnLand);  // twice: called twice
  const int fn = unlockLand.Add([&](int id) { log.push_back("fn:" + std::to_string(id)); });
  unlockLand(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2", "a:2", "fn:2"}));

  log.clear();
  // Removes the later of the two registrations of a: the next raise logs a before b, which would
  // be reversed had the first one gone.
  unlockLand.Remove(&a, &Listener::OnLand);
  unlockLand.Remove(&b, &Listener::Peek);  // never added: no effect
  unlockLand.Remove(fn);
  unlockLand(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a:3", "b:3"}));
  EXPECT_EQ(unlockLand.Count(), 2);

  unlockLand.Clear();
  unlockLand(4);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(unlockLand.Count(), 0);
}

TEST(EventTest, IdentityIsObjectAndMember) {
  std::vector<std::string> log;
  Derived d(&log, "d");
  Event<int> e;
  // The pointer names the base member, yet the call reaches the override in Derived.
  e.Add(&d, &Listener::Hooked);  // inherited handler, virtual dispatch kept
  e.Add(&d, &Listener::Peek);
  e.Add(&d, &Listener::OnLand);
  e.Remove(&d, &Listener::Peek);
  e(5);
  EXPECT_EQ(log, (std::vector<std::string>{"d derived", "d:5"}));
}

TEST(EventTest, HandlersMayChangeTheListWhileItRuns) {
  std::vector<std::string> log;
  Event<int> e;
  Listener late{&log, "late"};
  // Declared ahead of the lambda, which captures it by reference, because the handle is known only
  // after Add returns.
  int selfHandle = 0;
  selfHandle = e.Add([&](int) {
    log.push_back("self");
    // The lambda goes on using its captures after this, so the event has to keep the callable
    // alive until it returns.
    e.Remove(selfHandle);                   // itself: the rest still run
    e.Remove(&late, &Listener::OnLand);     // one not yet called: skipped
    e.Add([&](int) { log.push_back("added"); });  // waits for the next raise
  });
  e.Add([&](int) { log.push_back("second"); });
  e.Add(&late, &Listener::OnLand);
  e(1);
  EXPECT_EQ(log, (std::vector<std::string>{"self", "second"}));
  log.clear();
  e(2);
  EXPECT_EQ(log, (std::vector<std::string>{"second", "added"}));
}

TEST(EventTest, ClearDuringARaiseStopsTheRest) {
  int calls = 0;
  Event<> e;
  e.Add([&] {
    ++calls;
    e.Clear();
  });
  e.Add([&] { ++calls; });
  // The first raise empties the list before the second handler's turn, and the next raise finds
  // nothing to call, so the count stays at 1.
  e();
  e();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
