#pragma once
// The settings screen, opened from the pause screen: the sound switch (kept in the save) and a
// way back to the screen it was opened from. It lives on the pause screen's panel, above its
// buttons: when the game carries on and the panel goes, settings close too, so the next pause
// starts on the pause buttons again.
#include <string>

#include "prelude.h"

namespace engine {
class Text;
}

class SettingsScreen : public Behaviour {
 public:
  static constexpr const char* kSoundOn = "SOUND: ON";
  static constexpr const char* kSoundOff = "SOUND: OFF";

  // Shows whether sound is on.
  Ref<engine::Text> soundLabel;
  // The screen hidden while settings are open and shown again on the way back; may be empty
  // when the settings cover it.
  Ref<SceneObject> returnTo;

  void OnEnable() override;
  void OnDisable() override;

  void Open();
  void Close();
  // Turns every sound cue on or off and remembers the choice.
  void ToggleSound();

 private:
  void Refresh();
};
