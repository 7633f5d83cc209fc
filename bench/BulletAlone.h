// Bullet by itself, set up as PhysicsWorld sets it up, for the benches that compare the engine's
// step with what Bullet alone spends on the same bodies.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstddef>

#include "engine/physics/CapsuleBoxCollision.h"
#include "engine/physics/PhysicsWorld.h"

namespace bench {

struct BulletAlone {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  BulletAlone() {
    engine::CapsuleBoxCollision::Register(dispatcher);
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    dynamics.setForceUpdateAllAabbs(false);
  }

  // A static object, meeting everything but other static ones.
  void AddStatic(btCollisionObject& o) {
    dynamics.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }

  // The pairs touching after the last step, counted as the engine counts them.
  size_t TouchingPairs() const {
    size_t pairs = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      for (int p = 0; p < m->getNumContacts(); ++p)
        if (m->getContactPoint(p).getDistance() <= engine::PhysicsWorld::kTouchDistance) {
          ++pairs;
          break;
        }
    }
    return pairs;
  }
};

}  // namespace bench
