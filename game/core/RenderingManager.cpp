/*
 * Switches the light groups and ambient colours to match the place the hero has travelled to.
 * SetLighting is driven by the hub's static travel event, which is followed only while this
 * component is enabled.
 */
#include "core/RenderingManager.h"

#include "core/LevelManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderSettings.h"

void RenderingManager::Awake() { instance = this; }

void RenderingManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void RenderingManager::OnEnable() { LevelManager::travel.Add(this, &RenderingManager::SetLighting); }
// The event is static and outlives this object, so each enabling needs its matching removal.
void RenderingManager::OnDisable() { LevelManager::travel.Remove(this, &RenderingManager::SetLighting); }

void RenderingManager::SetLighting(RenderingMode mode) {
  renderingMode = mode;
  // Each group is told on or off, so the previous place's lights go out in the same call. Groups
  // that are not set are skipped.
  if (outsideLights) outsideLights->SetActive(mode == RenderingMode::Outside);
  if (dungeonLights) dungeonLights->SetActive(mode == RenderingMode::Dungeons);
  if (sanctuaryLights) sanctuaryLights->SetActive(mode == RenderingMode::Sanctuary);
  // The mode's numeric value picks the record, so gradients must be in the order of the enum. With
  // 2 records, a mode of value 2 changes the lights but not the ambient colours.
  const size_t index = static_cast<size_t>(mode);
  // A scene without a record for this place keeps the ambient light it has.
  if (index >= gradients.size()) {
    Log::Warning("RenderingManager: no ambient colours for mode " + std::to_string(static_cast<int>(mode)));
    return;
  }
  const GradientColors& g = gradients[index];
  engine::RenderSettings::ambientSkyColor = g.skyColor;
  engine::RenderSettings::ambientEquatorColor = g.equatorColor;
  engine::RenderSettings::ambientGroundColor = g.groundColor;
}

ENGINE_STATIC_RESET(RenderingManager) { RenderingManager::instance = nullptr; }

REFLECT_TYPE(GradientColors, void) {
  t.field("name", &GradientColors::name);
  t.field("skyColor", &GradientColors::skyColor);
  t.field("equatorColor", &GradientColors::equatorColor);
  t.field("groundColor", &GradientColors::groundColor);
}

REFLECT_TYPE(RenderingManager, Behaviour) {
  t.field("renderingMode", &RenderingManager::renderingMode);
  t.field("gradients", &RenderingManager::gradients);
  t.field("outsideLights", &RenderingManager::outsideLights);
  t.field("dungeonLights", &RenderingManager::dungeonLights);
  t.field("sanctuaryLights", &RenderingManager::sanctuaryLights);
}
