// Gravity and the settings asset (layer names, ignored layer pairs).
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Layers.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/Log.h"

namespace engine {

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(const Vector3& g) {
  impl_->gravity = g;
  // Only awake bodies receive gravity, so a sleeping one would ignore the new value until
  // something else woke it.
  for (RigidBody* b : impl_->bodies)
    if (!b->physicsState().appliedKinematic) b->physicsState().rb->activate(true);
}

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
  setGravity(settings.gravity);
  for (const LayerName& l : settings.layers) {
    if (l.index < 0 || l.index > 31 || l.name.empty()) {
      Log::Error("Physics settings: layer " + std::to_string(l.index) + " '" + l.name +
                 "' needs an index from 0 to 31 and a name");
      // A bad entry is reported and skipped; the rest still apply.
      continue;
    }
    Layers::SetName(l.index, l.name);
    impl_->namedLayers = true;
  }
  // Runs after the naming loop, because pairs refer to layers by name. Pairs are only switched off
  // here, so one ignored earlier stays ignored.
  for (const LayerPair& p : settings.ignoredPairs) {
    const auto a = Layers::Find(p.a), b = Layers::Find(p.b);
    if (!a || !b) {
      // When both names are unknown, only the first is reported.
      Log::Error("Physics settings: ignored pair names an unknown layer ('" + (a ? p.b : p.a) + "')");
      continue;
    }
    SetLayerCollision(*a, *b, false);
  }
}

}  // namespace engine
