/*
 * Keeps one current fog colour and writes it to the fog plane's material, the scene's distance fog
 * and, indoors, the main camera's background. It changes in two ways: a travel event sets it at
 * once through SetFogColor, while ChangeFog starts a fade that Update carries on until the delayed
 * StopChanging ends it. Both pick from colour tables by the shared biome index, which also chooses
 * the particles to play.
 */
#include "core/FogManager.h"

#include "core/LevelManager.h"
#include "core/RenderingManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

void FogManager::Awake() {
  if (fogRenderer) fogMaterial_ = fogRenderer->material();
}

void FogManager::Start() {
  // Read in Start because LevelManager loads the stored index in its Awake. From 1 upwards the
  // biome is one less, so spawn 3 gives biome 2.
  const int spawn = LevelManager::instance ? LevelManager::instance->playerSpawnIndex : 0;
  // Spawn 0 is the start on the first island and 1 the forest's point: both are the forest.
  biome = spawn == 0 ? 0 : spawn - 1;
  PlayBiomeEffect();
  SetFogColor(RenderingManager::instance ? RenderingManager::instance->renderingMode : RenderingMode::Outside);
}

void FogManager::OnEnable() { LevelManager::travel.Add(this, &FogManager::SetFogColor); }
void FogManager::OnDisable() { LevelManager::travel.Remove(this, &FogManager::SetFogColor); }

Color FogManager::TableColor(const std::vector<Color>& table, int index, const char* name) const {
  if (index >= 0 && index < static_cast<int>(table.size())) return table[static_cast<size_t>(index)];
  Log::Warning(std::string("FogManager: no ") + name + " colour for biome " + std::to_string(index));
  // Returning the current colour means a missing table entry leaves the fog as it is.
  return color_;
}

void FogManager::SetFogColor(RenderingMode mode) {
  // An arrival ends a running fade; otherwise Update would go on pulling a dungeon's colour
  // towards the outside one.
  CancelInvoke("StopChanging");
  changing = false;
  Color c = color_;
  switch (mode) {
    case RenderingMode::Outside:
      PlayBiomeEffect();
      c = TableColor(outsideColors, biome, "outside");
      break;
    case RenderingMode::Dungeons:
      StopAllEffects();
      c = TableColor(dungeonColors, biome, "dungeon");
      break;
    case RenderingMode::Sanctuary:
      StopAllEffects();
      c = TableColor(sanctuaryColors, 0, "sanctuary");
      break;
  }
  ApplyColor(c);
  ApplyBackground(mode, c);
}

void FogManager::ApplyBackground(RenderingMode mode, const Color& c) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // The sky colour must be taken before the first overwrite below, and once per camera, or an
  // indoor colour would be kept as the sky.
  if (skyCamera_.get() != camera) {
    skyCamera_ = Ref<engine::Camera>(camera);
    sky_ = camera->backgroundColor;
  }
  camera->backgroundColor = mode == RenderingMode::Outside ? sky_ : c;
}

void FogManager::ChangeFog(int index) {
  biome = index;
  changing = true;
  StopAllEffects();
  PlayBiomeEffect();
  // Drops the stop left by an earlier crossing, which would cut this fade short.
  CancelInvoke("StopChanging");
  Invoke("StopChanging", kFadeTime);
}

void FogManager::Update() {
  if (!changing) return;
  const Color target = TableColor(outsideColors, biome, "outside");
  // Each frame covers a deltaTime share of the remaining distance, so the fade slows as it nears
  // the target. At 60 frames a second, about 0.2% of the difference is left after 6 seconds.
  ApplyColor(Color::Lerp(color_, target, engine::math::Clamp01(Time::deltaTime)));
}

Color FogManager::CurrentColor() const { return color_; }

void FogManager::StopAllEffects() {
  for (auto& ps : biomePs)
    if (ps) ps->Stop();
}

void FogManager::PlayBiomeEffect() {
  if (biome >= 0 && biome < static_cast<int>(biomePs.size()))
    if (auto& ps = biomePs[static_cast<size_t>(biome)]) ps->Play();
}

void FogManager::ApplyColor(const Color& c) {
  color_ = c;
  if (fogMaterial_) fogMaterial_->setColor(c);
  engine::RenderSettings::fogColor = c;
}

REFLECT_TYPE(FogManager, Behaviour) {
  t.field("outsideColors", &FogManager::outsideColors);
  t.field("dungeonColors", &FogManager::dungeonColors);
  t.field("sanctuaryColors", &FogManager::sanctuaryColors);
  t.field("fogRenderer", &FogManager::fogRenderer);
  t.field("biomePs", &FogManager::biomePs);
  t.field("changing", &FogManager::changing);
  t.field("biome", &FogManager::biome);
  t.method("ChangeFog", &FogManager::ChangeFog);
  // ChangeFog and SetFogColor name this method by string, so a rename must change those too.
  t.method("StopChanging", &FogManager::StopChanging);
}
