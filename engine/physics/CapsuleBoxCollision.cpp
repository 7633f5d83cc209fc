#include "engine/physics/CapsuleBoxCollision.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Everything below works in the box's own frame: the box is [-h, h] on each axis and the
// capsule's core is the segment from a to a + e.
struct Segment {
  btVector3 a, e;
  btVector3 at(btScalar t) const { return a + e * t; }
};

btVector3 ClampToBox(const btVector3& p, const btVector3& h) {
  return btVector3(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()),
                   btClamped(p.z(), -h.z(), h.z()));
}

// Half the slope of the squared distance from the segment's point at t to the box. The
// distance squared is a sum of one convex piecewise quadratic per axis, so its slope only grows
// with t and is linear between the places where a coordinate crosses a face.
btScalar Slope(const Segment& s, const btVector3& h, btScalar t) {
  const btVector3 p = s.at(t);
  return (p - ClampToBox(p, h)).dot(s.e);
}

// The segment parameter of the point nearest the box: where the slope turns non-negative.
btScalar NearestParameter(const Segment& s, const btVector3& h) {
  btScalar breaks[8];
  int n = 0;
  breaks[n++] = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (s.e[i] == 0.0f) continue;
    for (btScalar face : {-h[i], h[i]}) {
      const btScalar t = (face - s.a[i]) / s.e[i];
      if (t > 0.0f && t < 1.0f) breaks[n++] = t;
    }
  }
  breaks[n++] = 1.0f;
  // At most six, nearly in order: insertion sort.
  for (int k = 2; k < n - 1; ++k)
    for (int j = k; j > 1 && breaks[j] < breaks[j - 1]; --j) std::swap(breaks[j], breaks[j - 1]);
  btScalar before = Slope(s, h, 0.0f);
  if (before >= 0.0f) return 0.0f;
  for (int k = 1; k < n; ++k) {
    const btScalar after = Slope(s, h, breaks[k]);
    if (after >= 0.0f) return breaks[k - 1] + (breaks[k] - breaks[k - 1]) * (-before / (after - before));
    before = after;
  }
  return 1.0f;
}

// A way to push the core segment out of the box: along `normal` by `amount`.
struct PushOut {
  btVector3 normal;
  btScalar amount;
  int axis;  // the box axis: the face's normal, or the edge the segment crosses
  bool face;
};

// The shortest push that takes the segment out of the box (negative when it is already out by
// that much along the axis). Separating-axis test over the box's faces and the axes across the
// segment and each box edge; these are all the faces of the box swept along the segment, so the
// least of them is the exact penetration depth.
PushOut LeastPush(const Segment& s, const btVector3& h) {
  PushOut best{btVector3(0, 1, 0), std::numeric_limits<btScalar>::max(), 1, true};
  for (int i = 0; i < 3; ++i) {
    const btScalar lo = std::min(s.a[i], s.a[i] + s.e[i]);
    const btScalar hi = std::max(s.a[i], s.a[i] + s.e[i]);
    const btScalar up = h[i] - lo, down = hi + h[i];
    btVector3 n(0, 0, 0);
    n[i] = up <= down ? 1.0f : -1.0f;
    const btScalar amount = std::min(up, down);
    if (amount < best.amount) best = {n, amount, i, true};
  }
  // Edge axes win only by a clear margin, so a capsule lying on or in a box keeps the face's
  // normal when the two are tied.
  const btScalar length2 = s.e.length2();
  const btScalar tie = 1e-5f * (1.0f + h.x() + h.y() + h.z());
  for (int i = 0; i < 3; ++i) {
    btVector3 edge(0, 0, 0);
    edge[i] = 1.0f;
    btVector3 n = edge.cross(s.e);
    const btScalar l2 = n.length2();
    if (l2 <= 1e-8f * length2 || l2 < FLT_MIN) continue;  // the segment runs along this edge
    n /= std::sqrt(l2);
    const btScalar reach = h.dot(n.absolute());
    const btScalar across = s.a.dot(n);  // the whole segment projects here
    const btScalar up = reach - across, down = across + reach;
    const btScalar amount = std::min(up, down);
    if (amount + tie < best.amount) best = {up <= down ? n : -n, amount, i, false};
  }
  return best;
}

// Where on the box the push-out is felt: under the segment's deepest point for a face, on the
// crossed edge for an edge.
btVector3 PushPoint(const Segment& s, const btVector3& h, const PushOut& push) {
  const int i = push.axis;
  if (push.face) {
    const btScalar side = push.normal[i];
    const btScalar ta = s.a[i] * side, tb = (s.a[i] + s.e[i]) * side;
    // The deeper end; a segment level with the face is felt under its middle.
    const btScalar t = std::abs(ta - tb) <= 1e-6f * (1.0f + h[i]) ? 0.5f : (ta < tb ? 0.0f : 1.0f);
    btVector3 p = ClampToBox(s.at(t), h);
    p[i] = side * h[i];
    return p;
  }
  // The box edge along axis i lying furthest along the push, and the point on it nearest the
  // segment's line.
  btVector3 corner;
  for (int j = 0; j < 3; ++j) corner[j] = j == i ? 0.0f : (push.normal[j] >= 0.0f ? h[j] : -h[j]);
  const btVector3 w = s.a - corner;
  const btScalar ei = s.e[i];
  const btScalar denom = s.e.length2() - ei * ei;  // > 0: the segment is not along the edge
  const btScalar t = btClamped((ei * w[i] - s.e.dot(w)) / denom, btScalar(0), btScalar(1));
  corner[i] = btClamped(s.at(t)[i], -h[i], h[i]);
  return corner;
}

}  // namespace

CapsuleBoxContact CapsuleBoxCollision::Closest(const btCapsuleShape& capsule, const btTransform& capsulePose,
                                               const btBoxShape& box, const btTransform& boxPose) {
  const btMatrix3x3& basis = boxPose.getBasis();
  const btVector3 h = box.getHalfExtentsWithMargin();
  // btVector3 * btMatrix3x3 multiplies by the transpose: world directions into the box's frame.
  const btVector3 center = (capsulePose.getOrigin() - boxPose.getOrigin()) * basis;
  const btVector3 half = (capsulePose.getBasis().getColumn(capsule.getUpAxis()) * basis) * capsule.getHalfHeight();
  const Segment s{center - half, half * 2.0f};
  const btScalar radius = capsule.getRadius();

  const btVector3 q = s.at(NearestParameter(s, h));
  const btVector3 k = ClampToBox(q, h);
  const btVector3 gap = q - k;
  const btScalar distance = gap.length();
  // Below this the gap's direction is rounding noise: the core touches or crosses the box.
  const btVector3 far = center.absolute();
  const btScalar touching = 8.0f * FLT_EPSILON * (1.0f + h.x() + h.y() + h.z() + far.x() + far.y() + far.z());
  if (distance > touching) {
    return {basis * (gap / distance), boxPose * k, distance - radius};
  }
  const PushOut push = LeastPush(s, h);
  return {basis * push.normal, boxPose * PushPoint(s, h, push), -push.amount - radius};
}

CapsuleBoxCollision::CapsuleBoxCollision(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(manifold), swapped_(swapped) {}

CapsuleBoxCollision::~CapsuleBoxCollision() {
  if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxCollision::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
  if (!manifold_) {
    manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    ownManifold_ = true;
  }
  result->setPersistentManifold(manifold_);
  const btCollisionObjectWrapper* capsule = swapped_ ? body1 : body0;
  const btCollisionObjectWrapper* box = swapped_ ? body0 : body1;
  const CapsuleBoxContact c = Closest(*static_cast<const btCapsuleShape*>(capsule->getCollisionShape()),
                                      capsule->getWorldTransform(),
                                      *static_cast<const btBoxShape*>(box->getCollisionShape()), box->getWorldTransform());
  const btScalar reach = manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
  if (c.distance < reach) {
    // The manifold wants the normal on the second body, pointing at the first, and the point on
    // the second body.
    if (swapped_)
      result->addContactPoint(-c.normal, c.pointOnBox + c.normal * c.distance, c.distance);
    else
      result->addContactPoint(c.normal, c.pointOnBox, c.distance);
  }
  if (ownManifold_) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxCollision::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                                const btCollisionObjectWrapper* body0,
                                                                                const btCollisionObjectWrapper* body1) {
  void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxCollision));
  return new (mem) CapsuleBoxCollision(ci.m_manifold, ci, body0, body1, m_swapped);
}

void CapsuleBoxCollision::Register(btCollisionDispatcher& dispatcher) {
  // The dispatcher keeps pointers to these for as long as it lives; they hold nothing else.
  static CreateFunc capsuleFirst;
  static CreateFunc boxFirst = [] {
    CreateFunc f;
    f.m_swapped = true;
    return f;
  }();
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleFirst);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxFirst);
}

}  // namespace engine
