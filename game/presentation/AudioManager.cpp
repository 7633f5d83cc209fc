#include "presentation/AudioManager.h"

#include "devtools/VelmoUtilities.h"
#include "engine/audio/AudioSource.h"

void AudioManager::Awake() { instance = this; }

void AudioManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AudioManager::PlayFarmingSound(float _pitch) {
  PlayOnce(pickaxeSound, Velmo::Tools::VelmoUtilities::Map(_pitch, 8.0f, 1.0f, 0.5f, 1.2f));
}

void AudioManager::PlayFailSound() { PlayOnce(failSound, 1.0f); }

void AudioManager::PlaySwordSound() { PlayOnce(swordSound, 1.0f); }

void AudioManager::PlayMaterialTakerSound(float _pitch) {
  PlayOnce(materialtakerSound, Velmo::Tools::VelmoUtilities::Map(_pitch, 1000.0f, 0.0f, 0.7f, 1.3f));
}

// A fresh source per cue, so overlapping cues never cut each other off.
void AudioManager::PlayOnce(engine::AudioClip* clip, float pitch) {
  if (!enableSound || !clip) return;
  engine::AudioSource::PlayClipAtPoint(clip, transform().position(), 1.0f, pitch);
}

ENGINE_STATIC_RESET(AudioManager) { AudioManager::instance = nullptr; }

REFLECT_TYPE(AudioManager, Behaviour) {
  t.field("enableSound", &AudioManager::enableSound);
  t.field("pickaxeSound", &AudioManager::pickaxeSound);
  t.field("failSound", &AudioManager::failSound);
  t.field("swordSound", &AudioManager::swordSound);
  t.field("materialtakerSound", &AudioManager::materialtakerSound);
  t.method("PlayFailSound", &AudioManager::PlayFailSound);
  t.method("PlaySwordSound", &AudioManager::PlaySwordSound);
  t.staticField("instance", &AudioManager::instance);
}
