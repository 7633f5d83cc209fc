#pragma once
// Inside engine/physics only: turns Bullet's contact manifolds into the enter/stay/exit hooks
// of both sides. Each step: Collect the touching pairs, then Deliver compares them with the
// previous step's and calls the hooks (the rules are written at the top of PhysicsWorld.h).
#include <cstdint>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/physics/Collision.h"

class btCollisionDispatcher;

namespace engine {

class Collider;

class ContactTracker {
 public:
  void Collect(btCollisionDispatcher& dispatcher, float touchDistance);
  void Deliver();
  void Clear();
  size_t pairCount() const { return pairs_.size(); }

 private:
  enum class Kind { Enter, Stay, Exit };
  // A touching pair this step; `a` has the lower instance id. Points face from b towards a.
  struct Touch {
    uint64_t lo = 0, hi = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    uint32_t first = 0, count = 0;
    Vector3 impulse{0, 0, 0};  // applied to a
  };
  struct Pair {
    uint64_t lo = 0, hi = 0;
    Ref<Collider> a, b;
    bool trigger = false;
  };
  struct Event {
    Kind kind;
    bool ended;     // pair lives in ended_, else in pairs_
    uint32_t pair;  // index into pairs_ or ended_
    int touch;      // index into touches_, -1 on exit
  };

  void SortAndMerge();
  void Dispatch(const Event& e);
  void DeliverTrigger(Kind kind, const Ref<Collider>& self, const Ref<Collider>& other);
  void DeliverCollision(Kind kind, const Ref<Collider>& self, const Ref<Collider>& other, const Touch* touch,
                        bool selfIsA);

  struct Key {
    uint64_t lo, hi;
    uint32_t touch;
  };
  // A touch's key packed into one number, for sorting.
  struct Packed {
    uint64_t key;
    uint32_t touch;
  };
  void SortKeys();

  std::vector<Touch> touches_;  // in Bullet's order
  std::vector<Key> order_;      // touches_ by pair, duplicates merged
  std::vector<Packed> packed_, spare_;
  std::vector<ContactPoint> points_;
  std::vector<ContactPoint> flipped_;
  std::vector<Pair> pairs_, next_, ended_;
  std::vector<Event> events_;
};

}  // namespace engine
