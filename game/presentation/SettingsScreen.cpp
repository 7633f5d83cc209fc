/*
 * Switches between the settings and the screen they were opened from, and keeps the sound label in
 * step with AudioManager. Open and Close swap the active state of this object and of returnTo,
 * when there is one. ToggleSound changes the setting in AudioManager and then calls Refresh, which
 * reads it back, so no copy of the state is held here.
 */
#include "presentation/SettingsScreen.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "presentation/AudioManager.h"

void SettingsScreen::OnEnable() { Refresh(); }

// Hidden with the screen it lives on: closed, not left open for the next time that shows.
void SettingsScreen::OnDisable() {
  // Still active by its own flag means that a parent was hidden. After Close the flag is already
  // false, so nothing is repeated.
  if (sceneObject().activeSelf()) sceneObject().SetActive(false);
}

void SettingsScreen::Open() {
  if (returnTo) returnTo->SetActive(false);
  sceneObject().SetActive(true);
  // Activating an object that is already active does not enable it again, so the label is also
  // refreshed here.
  Refresh();
}

void SettingsScreen::Close() {
  sceneObject().SetActive(false);
  if (returnTo) returnTo->SetActive(true);
}

void SettingsScreen::ToggleSound() {
  AudioManager* audio = AudioManager::instance;
  if (!audio) return;
  audio->SetSoundEnabled(!audio->IsSoundEnabled());
  Refresh();
}

void SettingsScreen::Refresh() {
  if (!soundLabel) return;
  const AudioManager* audio = AudioManager::instance;
  // Without an AudioManager the label reads as off.
  soundLabel->text = audio && audio->IsSoundEnabled() ? kSoundOn : kSoundOff;
}

REFLECT_TYPE(SettingsScreen, Behaviour) {
  t.field("soundLabel", &SettingsScreen::soundLabel);
  t.field("returnTo", &SettingsScreen::returnTo);
  t.method("Open", &SettingsScreen::Open);
  t.method("Close", &SettingsScreen::Close);
  t.method("ToggleSound", &SettingsScreen::ToggleSound);
}
