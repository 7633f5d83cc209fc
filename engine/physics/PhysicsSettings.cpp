/*
 * Registers the fields of the physics settings and of their layer and pair entries under fixed
 * names, so reflection can reach them by name.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/reflect/Reflect.h"

namespace engine {

REFLECT_TYPE(LayerName, void) {
  t.field("index", &LayerName::index);
  t.field("name", &LayerName::name);
}

REFLECT_TYPE(LayerPair, void) {
  t.field("a", &LayerPair::a);
  t.field("b", &LayerPair::b);
}

REFLECT_TYPE(PhysicsSettings, Asset) {
  t.field("gravity", &PhysicsSettings::gravity);
  t.field("layers", &PhysicsSettings::layers);
  t.field("ignoredPairs", &PhysicsSettings::ignoredPairs);
}

}  // namespace engine
