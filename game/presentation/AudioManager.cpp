/*
 * Sends every cue through PlayOnce, which checks the sound switch and the clip; two of the cues
 * first turn a game quantity into a pitch. The switch lives in enableSound, is written to the
 * key-value store when SetSoundEnabled changes it, and is read back in Awake. The static instance
 * names the manager that woke last.
 */
#include "presentation/AudioManager.h"

#include "devtools/VelmoUtilities.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"

void AudioManager::Awake() {
  instance = this;
  // The player's choice outranks the authored default.
  engine::KeyValueStore& store = world().store();
  // The key is tested first because a save without it must leave the authored value alone. Any
  // stored number other than 0 means on.
  if (store.HasKey(kSoundKey)) enableSound = store.GetInt(kSoundKey) != 0;
}

void AudioManager::OnDestroy() {
  // If a newer manager has already taken over, destroying the old one leaves the newer one
  // registered.
  if (instance == this) instance = nullptr;
}

float AudioManager::FarmingPitch(float health) {
  // The input range runs downwards so that pitch rises as health falls: 4 is four sevenths of the
  // way from 8 to 1, giving 0.5 + 0.7 * 4 / 7 = 0.9.
  return Velmo::Tools::VelmoUtilities::Map(health, 8.0f, 1.0f, 0.5f, 1.2f);
}

float AudioManager::MaterialTakerPitch(float stillNeeded) {
  // Halfway, with 500 still needed, the pitch is 1.0, the clip's normal speed.
  return Velmo::Tools::VelmoUtilities::Map(stillNeeded, 1000.0f, 0.0f, 0.7f, 1.3f);
}

// Despite its name, _pitch carries the node's health here and the amount still needed in the next
// method; passing a ready-made pitch would be converted a second time.
void AudioManager::PlayFarmingSound(float _pitch) { PlayOnce(pickaxeSound, FarmingPitch(_pitch)); }
void AudioManager::PlayMaterialTakerSound(float _pitch) { PlayOnce(materialtakerSound, MaterialTakerPitch(_pitch)); }
void AudioManager::PlaySwordSound() { PlayOnce(swordSound, 1.0f); }
void AudioManager::PlayFailSound() { PlayOnce(failSound, 1.0f); }
void AudioManager::PlayHurtSound() { PlayOnce(hurtSound, 1.0f); }
void AudioManager::PlayBushSound() { PlayOnce(bushSound, 1.0f); }
void AudioManager::PlayDungeonSound() { PlayOnce(dungeonSound, 1.0f); }
void AudioManager::PlayLevelUpSound() { PlayOnce(levelUpSound, 1.0f); }

void AudioManager::SetSoundEnabled(bool on) {
  enableSound = on;
  world().store().SetInt(kSoundKey, on ? 1 : 0);
}

// A fresh source per cue, so overlapping cues never cut each other off. The cues are the
// player's own feedback and play flat, at full loudness wherever the camera is.
void AudioManager::PlayOnce(engine::AudioClip* clip, float pitch) {
  // A cue with no clip assigned is skipped silently, just like a muted one.
  if (!enableSound || !clip) return;
  engine::AudioSource::PlayClipAtPoint(clip, transform().position(), 1.0f, pitch, 0.0f);
}

ENGINE_STATIC_RESET(AudioManager) { AudioManager::instance = nullptr; }

REFLECT_TYPE(AudioManager, Behaviour) {
  t.field("enableSound", &AudioManager::enableSound);
  t.field("pickaxeSound", &AudioManager::pickaxeSound);
  t.field("swordSound", &AudioManager::swordSound);
  t.field("hurtSound", &AudioManager::hurtSound);
  t.field("failSound", &AudioManager::failSound);
  t.field("materialtakerSound", &AudioManager::materialtakerSound);
  t.field("bushSound", &AudioManager::bushSound);
  t.field("dungeonSound", &AudioManager::dungeonSound);
  t.field("levelUpSound", &AudioManager::levelUpSound);
  t.method("PlayFarmingSound", &AudioManager::PlayFarmingSound);
  t.method("PlayMaterialTakerSound", &AudioManager::PlayMaterialTakerSound);
  t.method("PlaySwordSound", &AudioManager::PlaySwordSound);
  t.method("PlayFailSound", &AudioManager::PlayFailSound);
  t.method("PlayHurtSound", &AudioManager::PlayHurtSound);
  t.method("PlayBushSound", &AudioManager::PlayBushSound);
  t.method("PlayDungeonSound", &AudioManager::PlayDungeonSound);
  t.method("PlayLevelUpSound", &AudioManager::PlayLevelUpSound);
  t.method("SetSoundEnabled", &AudioManager::SetSoundEnabled);
  t.staticField("instance", &AudioManager::instance);
}
