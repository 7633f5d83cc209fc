/*
 * Puts a light in the world's RenderSystem when it is enabled, takes it out when disabled, and
 * binds its settings to data.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// The numbers follow the enumerators' order in the header, so reordering them there means changing
// these too.
REFLECT_ENUM(LightType, {"Directional", 0}, {"Point", 1}, {"Spot", 2});
REFLECT_ENUM(LightShadows, {"None", 0}, {"Hard", 1}, {"Soft", 2});
REFLECT_TYPE(Light, Component) {
  t.field("lightType", &Light::lightType);  // "type" names the component in data
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("range", &Light::range);
  t.field("spotAngle", &Light::spotAngle);
  t.field("shadows", &Light::shadows);
}

void Light::OnEnable() { world().GetSystem<RenderSystem>().Add(*this); }
void Light::OnDisable() { world().GetSystem<RenderSystem>().Remove(*this); }

}  // namespace engine
