#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <bit>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

bool KeyLess(uint64_t alo, uint64_t ahi, uint64_t blo, uint64_t bhi) { return alo < blo || (alo == blo && ahi < bhi); }

// Where btCollisionObject keeps its user pointer, for prefetching.
struct UserPointerProbe : btCollisionObject {
  size_t Offset() const {
    return static_cast<size_t>(reinterpret_cast<const char*>(&m_userObjectPointer) - reinterpret_cast<const char*>(this));
  }
};
const size_t kUserPointerOffset = UserPointerProbe().Offset();

bool InSimulation(const Ref<Collider>& c) { return c && c->physicsState().registered; }

Vector3 StepVelocity(const Collider& c) {
  const RigidBody* b = c.physicsState().registered ? c.physicsState().body : nullptr;
  return b ? b->physicsState().stepVelocity : Vector3(0.0f);
}

// The listeners of `so`, from the cache while it still holds. Returns whether the list is
// exactly the one the cache describes (so the positions can be used as they are).
bool Refresh(const SceneObject& so, ColliderState::Listeners& cache) {
  const uint64_t epoch = Object::LastCreatedId();
  const auto& comps = so.components();
  // Without a new Object no component was added; removals show in the count.
  if (cache.object == &so && cache.epoch == epoch && cache.count == comps.size()) return comps.size() <= 64;
  const uint64_t newest = comps.empty() ? 0 : comps.back()->instanceId();
  if (cache.object != &so || cache.count != comps.size() || cache.newest != newest) {
    cache.object = &so;
    cache.count = comps.size();
    cache.newest = newest;
    cache.hooks = 0;
    cache.triggerAt = cache.collisionAt = 0;
    for (size_t i = 0; i < comps.size(); ++i) {
      const uint32_t h = comps[i]->type().hookMask;
      cache.hooks |= h;
      if (i < 64 && (h & kHookTrigger)) cache.triggerAt |= uint64_t{1} << i;
      if (i < 64 && (h & kHookCollision)) cache.collisionAt |= uint64_t{1} << i;
    }
  }
  cache.epoch = epoch;
  return comps.size() <= 64;
}

// Calls `call(component, other)` on every live component of the receiving side that overrides
// the hook (`hookBit`, one contact hook): the collider's object, then the body's object when it
// is another one. `prepare()` runs once, before the first call (most colliders have no listener
// and pay nothing more).
// Stops as soon as either collider is gone: a hook may destroy things at once.
template <class Prepare, class Fn>
void ForEachReceiver(const Ref<Collider>& self, const Ref<Collider>& other, uint32_t hookBit, Prepare&& prepare,
                     Fn&& call) {
  Collider* c = self.get();
  if (!c || !other) return;
  ColliderState& s = c->physicsState();
  SceneObject* own = s.owner ? s.owner : &c->sceneObject();
  SceneObject* bodyObject = s.registered && s.bodyOwner != own ? s.bodyOwner : nullptr;
  struct Side {
    SceneObject* object;
    ColliderState::Listeners* cache;
  } sides[2] = {{own, &s.ownListeners}, {bodyObject, &s.bodyListeners}};
  bool prepared = false;
  for (const Side& side : sides) {
    if (!side.object) continue;
    const ColliderState::Listeners& cache = *side.cache;
    // No Object created since the last look and no listener then: none now, nothing to read.
    if (cache.object == side.object && cache.epoch == Object::LastCreatedId() && !(cache.hooks & hookBit)) continue;
    bool exact = Refresh(*side.object, *side.cache);
    if (!(side.cache->hooks & hookBit)) continue;
    // The positions are the family's listeners; those without this hook are passed over below.
    uint64_t at = (hookBit & kHookTrigger) ? side.cache->triggerAt : side.cache->collisionAt;
    // By index and re-reading the list: a hook may add or remove components.
    for (size_t i = 0; i < side.object->components().size(); ++i) {
      if (exact) {  // jump to the next listener
        if (at == 0) break;
        i = static_cast<size_t>(__builtin_ctzll(at));
        at &= at - 1;
        if (i >= side.object->components().size()) break;
      }
      Component* comp = side.object->components()[i].get();
      if (!(comp->type().hookMask & hookBit) || !comp->isActiveAndEnabled()) continue;
      if (!prepared) {
        prepare();
        prepared = true;
      }
      const size_t before = side.object->components().size();
      call(*comp, *other.get());
      if (!self || !other) return;
      if (side.object->components().size() != before) exact = false;  // positions moved
    }
  }
}

}  // namespace

void ContactTracker::Clear() {
  touches_.clear();
  order_.clear();
  points_.clear();
  pairs_.clear();
  next_.clear();
  ended_.clear();
  events_.clear();
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher, float touchDistance) {
  touches_.clear();
  points_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  btPersistentManifold** all = dispatcher.getInternalManifoldPointer();
  for (int i = 0; i < manifolds; ++i) {
    // Manifolds, their objects and our handles sit all over memory: ask for them ahead.
    if (i + 8 < manifolds) __builtin_prefetch(all[i + 8]);
    if (i + 4 < manifolds) {
      const btPersistentManifold* ahead = all[i + 4];
      __builtin_prefetch(&ahead->getContactPoint(0));
      __builtin_prefetch(reinterpret_cast<const char*>(ahead->getBody0()) + kUserPointerOffset);
      __builtin_prefetch(reinterpret_cast<const char*>(ahead->getBody1()) + kUserPointerOffset);
    }
    if (i + 2 < manifolds) {
      __builtin_prefetch(all[i + 2]->getBody0()->getUserPointer());
      __builtin_prefetch(all[i + 2]->getBody1()->getUserPointer());
    }
    btPersistentManifold* m = all[i];
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const PhysicsHandle* h0 = HandleOf(m->getBody0());
    const PhysicsHandle* h1 = HandleOf(m->getBody1());
    if (!h0 || !h1) continue;
    const bool trigger = h0->trigger || h1->trigger;
    // A trigger counts while the shapes overlap; solids get a little slack.
    const float limit = trigger ? 0.0f : touchDistance;
    Touch t;
    t.trigger = trigger;
    t.first = static_cast<uint32_t>(points_.size());
    Collider* c0 = nullptr;
    Collider* c1 = nullptr;
    for (int p = 0; p < n; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() > limit) continue;
      if (!c0) {
        c0 = ResolveCollider(*h0, pt.m_index0);
        c1 = ResolveCollider(*h1, pt.m_index1);
        if (!c0 || !c1) break;
      }
      ++t.count;
      if (trigger) continue;
      // Bullet's normal points from body 1 to body 0; kept that way until a and b are known.
      ContactPoint cp;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      cp.normal = FromBt(pt.m_normalWorldOnB);
      cp.separation = pt.getDistance();
      points_.push_back(cp);
      t.impulse += cp.normal * pt.getAppliedImpulse();
    }
    if (!c0 || !c1 || t.count == 0) {
      points_.resize(t.first);
      continue;
    }
    const uint64_t id0 = h0->compound ? c0->instanceId() : h0->colliderId;
    const uint64_t id1 = h1->compound ? c1->instanceId() : h1->colliderId;
    if (id0 < id1) {
      t.a = c0;
      t.b = c1;
      t.lo = id0;
      t.hi = id1;
    } else {
      t.a = c1;
      t.b = c0;
      t.lo = id1;
      t.hi = id0;
      for (uint32_t k = t.first; k < points_.size(); ++k) points_[k].normal = -points_[k].normal;
      t.impulse = -t.impulse;
    }
    if (trigger) t.count = 0;
    touches_.push_back(t);
  }
  SortAndMerge();
}

// Puts order_ in (lo, hi) order; touches with equal keys keep Bullet's order. A comparison sort
// of a few hundred pairs spends most of its time in mispredicted branches, so while both ids
// of every pair fit, each key is packed into one number (offsets from the smallest ids) and the
// numbers are sorted byte by byte.
void ContactTracker::SortKeys() {
  const size_t n = touches_.size();
  order_.clear();
  if (n == 0) return;
  uint64_t minLo = touches_[0].lo, maxLo = minLo, minHi = touches_[0].hi, maxHi = minHi;
  for (const Touch& t : touches_) {
    minLo = std::min(minLo, t.lo);
    maxLo = std::max(maxLo, t.lo);
    minHi = std::min(minHi, t.hi);
    maxHi = std::max(maxHi, t.hi);
  }
  const int hiBits = std::bit_width(maxHi - minHi);
  const int bits = std::bit_width(maxLo - minLo) + hiBits;
  if (bits > 64) {
    for (size_t i = 0; i < n; ++i) order_.push_back({touches_[i].lo, touches_[i].hi, static_cast<uint32_t>(i)});
    std::stable_sort(order_.begin(), order_.end(), [](const Key& x, const Key& y) { return KeyLess(x.lo, x.hi, y.lo, y.hi); });
    return;
  }
  packed_.resize(n);
  spare_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t hi = touches_[i].hi - minHi;
    const uint64_t lo = touches_[i].lo - minLo;
    packed_[i] = {hiBits == 64 ? hi : (lo << hiBits) | hi, static_cast<uint32_t>(i)};
  }
  // Least significant byte first; each pass keeps the order of the one before for equal bytes.
  for (int shift = 0; shift < bits; shift += 8) {
    uint32_t start[257] = {};
    for (const Packed& p : packed_) ++start[((p.key >> shift) & 0xff) + 1];
    for (int b = 0; b < 256; ++b) start[b + 1] += start[b];
    for (const Packed& p : packed_) spare_[start[(p.key >> shift) & 0xff]++] = p;
    packed_.swap(spare_);
  }
  for (const Packed& p : packed_) order_.push_back({touches_[p.touch].lo, touches_[p.touch].hi, p.touch});
}

void ContactTracker::SortAndMerge() {
  SortKeys();
  // Two manifolds for one pair of colliders: join their points into one run.
  size_t w = 0;
  for (size_t r = 0; r < order_.size(); ++r) {
    if (w > 0 && order_[w - 1].lo == order_[r].lo && order_[w - 1].hi == order_[r].hi) {
      Touch& into = touches_[order_[w - 1].touch];
      const Touch& from = touches_[order_[r].touch];
      const auto start = static_cast<uint32_t>(points_.size());
      for (uint32_t k = 0; k < into.count; ++k) points_.push_back(points_[into.first + k]);
      for (uint32_t k = 0; k < from.count; ++k) points_.push_back(points_[from.first + k]);
      into.first = start;
      into.count = static_cast<uint32_t>(points_.size()) - start;
      into.impulse += from.impulse;
      into.trigger = into.trigger || from.trigger;
      continue;
    }
    order_[w++] = order_[r];
  }
  order_.resize(w);
}

void ContactTracker::Deliver() {
  next_.clear();
  ended_.clear();
  events_.clear();
  auto end = [&](Pair& p) {
    if (!p.a || !p.b) return;  // a destroyed collider ends its contacts silently
    ended_.push_back(std::move(p));
    events_.push_back({Kind::Exit, true, static_cast<uint32_t>(ended_.size() - 1), -1});
  };
  auto begin = [&](const Touch& t, size_t j) {
    next_.push_back({t.lo, t.hi, Ref<Collider>(t.a), Ref<Collider>(t.b), t.trigger});
    events_.push_back({Kind::Enter, false, static_cast<uint32_t>(next_.size() - 1), static_cast<int>(j)});
  };
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < order_.size()) {
    if (j == order_.size() || (i < pairs_.size() && KeyLess(pairs_[i].lo, pairs_[i].hi, order_[j].lo, order_[j].hi))) {
      end(pairs_[i++]);
      continue;
    }
    const size_t t = order_[j].touch;
    if (i == pairs_.size() || KeyLess(order_[j].lo, order_[j].hi, pairs_[i].lo, pairs_[i].hi)) {
      begin(touches_[t], t);
    } else {
      if (pairs_[i].trigger == touches_[t].trigger) {
        next_.push_back(std::move(pairs_[i]));
        events_.push_back({Kind::Stay, false, static_cast<uint32_t>(next_.size() - 1), static_cast<int>(t)});
      } else {  // a collider turned trigger (or back): the old kind of contact ends
        end(pairs_[i]);
        begin(touches_[t], t);
      }
      ++i;
    }
    ++j;
  }
  pairs_.swap(next_);
  // Hooks may switch colliders off or create new ones; neither touches these lists.
  for (const Event& e : events_) Dispatch(e);
}

void ContactTracker::Dispatch(const Event& e) {
  const Pair& p = e.ended ? ended_[e.pair] : pairs_[e.pair];
  const Touch* t = e.touch >= 0 ? &touches_[static_cast<size_t>(e.touch)] : nullptr;
  // An exit reaches only the sides still in the simulation.
  const bool toA = e.kind != Kind::Exit || InSimulation(p.a);
  const bool toB = e.kind != Kind::Exit || InSimulation(p.b);
  if (p.trigger) {
    if (toA) DeliverTrigger(e.kind, p.a, p.b);
    if (toB) DeliverTrigger(e.kind, p.b, p.a);
  } else {
    if (toA) DeliverCollision(e.kind, p.a, p.b, t, true);
    if (toB) DeliverCollision(e.kind, p.b, p.a, t, false);
  }
}

void ContactTracker::DeliverTrigger(Kind kind, const Ref<Collider>& self, const Ref<Collider>& other) {
  const uint32_t hook = kind == Kind::Enter ? kHookTriggerEnter : kind == Kind::Stay ? kHookTriggerStay : kHookTriggerExit;
  ForEachReceiver(self, other, hook, [] {}, [kind](Component& c, Collider& o) {
    switch (kind) {
      case Kind::Enter: c.OnTriggerEnter(o); break;
      case Kind::Stay: c.OnTriggerStay(o); break;
      case Kind::Exit: c.OnTriggerExit(o); break;
    }
  });
}

void ContactTracker::DeliverCollision(Kind kind, const Ref<Collider>& self, const Ref<Collider>& other,
                                      const Touch* touch, bool selfIsA) {
  Collision col;
  auto prepare = [&] {
    Collider* s = self.get();
    Collider* o = other.get();
    const ColliderState& os = o->physicsState();
    col.collider = o;
    col.rigidbody = os.registered ? os.body : o->attachedRigidbody();
    col.sceneObject = os.owner;
    col.transform = os.transform;
    col.thisCollider = s;
    if (!touch) return;
    const ContactPoint* run = points_.data() + touch->first;
    if (selfIsA) {
      col.contacts = std::span<const ContactPoint>(run, touch->count);
      col.impulse = touch->impulse;
    } else {
      flipped_.assign(run, run + touch->count);
      for (ContactPoint& cp : flipped_) cp.normal = -cp.normal;
      col.contacts = std::span<const ContactPoint>(flipped_);
      col.impulse = -touch->impulse;
    }
    col.relativeVelocity = StepVelocity(*o) - StepVelocity(*s);
  };
  const uint32_t hook =
      kind == Kind::Enter ? kHookCollisionEnter : kind == Kind::Stay ? kHookCollisionStay : kHookCollisionExit;
  ForEachReceiver(self, other, hook, prepare, [kind, &col](Component& c, Collider&) {
    switch (kind) {
      case Kind::Enter: c.OnCollisionEnter(col); break;
      case Kind::Stay: c.OnCollisionStay(col); break;
      case Kind::Exit: c.OnCollisionExit(col); break;
    }
  });
}

}  // namespace engine
