#pragma once
// Inside engine/physics only: contacts between a capsule and a box, worked out exactly instead of
// through Bullet's general convex search. Every walking body is a capsule and the ground and
// walls are boxes, so this pair is most of the narrow phase once a crowd is on the move.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btTransform.h>

class btBoxShape;
class btCapsuleShape;
class btCollisionDispatcher;
class btPersistentManifold;

namespace engine {

// The closest features of a capsule and a box, or how far apart to push them when they overlap.
struct CapsuleBoxContact {
  btVector3 normal;      // unit, world space, from the box towards the capsule
  btVector3 pointOnBox;  // world space, on the box's surface
  btScalar distance;     // between the surfaces; negative when they overlap
};

// One closest point a step, kept in a persistent manifold as Bullet's convex pairs do. The box
// is taken as its full size (its margin included) with sharp edges.
class CapsuleBoxCollision : public btActivatingCollisionAlgorithm {
 public:
  CapsuleBoxCollision(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& ci,
                      const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, bool swapped);
  ~CapsuleBoxCollision() override;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
  }

  // The contact of a capsule and a box placed in the world.
  static CapsuleBoxContact Closest(const btCapsuleShape& capsule, const btTransform& capsulePose,
                                   const btBoxShape& box, const btTransform& boxPose);

  // Makes the dispatcher use this for both orders of the pair, also between compounds' parts.
  static void Register(btCollisionDispatcher& dispatcher);

  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };

 private:
  btPersistentManifold* manifold_;
  bool ownManifold_ = false;
  bool swapped_;  // the box comes first
};

}  // namespace engine
