// The settings screen as a player uses it: tapped open from the pause screen, the sound switch
// silences the cues and says so, the choice is there again after a restart, Back returns, and
// leaving the pause screen closes it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "presentation/AudioManager.h"
#include "presentation/SettingsScreen.h"
#include "support/TempStoreFile.h"
#include "support/TestWorld.h"

namespace {

// Buttons 200 × 80 placed by their centres in screen pixels (the canvas has no scaler).
std::string Button(const std::string& id, float x, float y, const std::string& method, const std::string& label) {
  return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0],
     "anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [200, 80]},
     "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": {"ref": "settings"},
        "component": "SettingsScreen", "method": ")" + method + R"("}]}],
     "children": [{"id": ")" + id + R"(-label", "name": ")" + id + R"( Label", "rect": {"sizeDelta": [200, 80]},
        "components": [{"type": "Text", "text": ")" + label + R"(", "raycastTarget": false}]}]})";
}

// The pause panel with its settings button, and the settings screen lying on it above the button,
// its backdrop covering it.
std::string Scene() {
  return R"({"objects": [
    {"name": "Hub", "components": [{"type": "AudioManager", "enableSound": true, "swordSound": "sounds/SwordSwing"}]},
    {"name": "Screens", "rect": {}, "components": [{"type": "Canvas"}], "children": [
      {"id": "pause", "name": "Pause", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "children": [)" + Button("Settings Button", 300, 300, "Open", "SETTINGS") + R"(,
        {"id": "settings", "name": "Settings", "active": false,
         "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "Image"}, {"type": "SettingsScreen", "soundLabel": {"ref": "Sound-label"}}],
         "children": [)" + Button("Sound", 300, 600, "ToggleSound", "") + ", " + Button("Back", 300, 200, "Close", "BACK") +
         "]}]}]}]}";
}

struct Game {
  explicit Game(std::unique_ptr<engine::KeyValueStore> store) : tw(test::TestWorldOptions::WithStore(std::move(store))) {
    audio = &tw->GetSystem<engine::AudioSystem>().UseRecordingBackend();
    engine::EventSystem::current()->SetPointerFeed([this](engine::EventSystem& events) {
      if (tap) events.ProcessPointer(0, *tap, phase);
      if (tap && phase == engine::PointerPhase::Ended) tap.reset();
      else if (tap) phase = engine::PointerPhase::Ended;
    });
    tw.LoadScene(Scene());
    tw.Step();
  }
  void Tap(Vector2 at) {
    tap = at;
    phase = engine::PointerPhase::Began;
    tw.Step(3);
  }
  bool Shown(const char* name) { return tw->Find(name, true)->activeInHierarchy(); }
  std::string SoundLabel() { return tw->Find("Sound Label", true)->GetComponent<engine::Text>()->text; }

  test::TestWorld tw;
  engine::RecordingAudioBackend* audio = nullptr;
  std::optional<Vector2> tap;
  engine::PointerPhase phase = engine::PointerPhase::Began;
};

}  // namespace

TEST(SettingsScreen, OpenedFromPauseItSwitchesSoundOffForGoodAndGoesBack) {
  test::TempStoreFile file("settings-screen");
  {
    Game g(file.Open());
    g.Tap({300, 300});
    ASSERT_TRUE(g.Shown("Settings")) << "the settings button opens the screen";
    EXPECT_EQ(g.SoundLabel(), SettingsScreen::kSoundOn);

    g.Tap({300, 600});
    EXPECT_EQ(g.SoundLabel(), SettingsScreen::kSoundOff);
    AudioManager::instance->PlaySwordSound();
    EXPECT_TRUE(g.audio->Calls(engine::AudioCallKind::Play).empty()) << "sound is off";

    g.Tap({300, 300});
    EXPECT_EQ(g.SoundLabel(), SettingsScreen::kSoundOff) << "the covered settings button takes no tap";
    EXPECT_TRUE(g.Shown("Settings"));

    g.Tap({300, 200});
    EXPECT_FALSE(g.Shown("Settings"));
    EXPECT_TRUE(g.Shown("Pause")) << "Back returns to the pause screen";

    // The game carries on with settings open: the next pause starts on the pause buttons.
    g.Tap({300, 300});
    ASSERT_TRUE(g.Shown("Settings"));
    g.tw->Find("Pause")->SetActive(false);
    g.tw.Step();
    g.tw->Find("Pause", true)->SetActive(true);
    g.tw.Step();
    EXPECT_FALSE(g.Shown("Settings"));
  }
  // After a restart the switch is still off, and the screen says so.
  Game again(file.Open());
  EXPECT_FALSE(AudioManager::instance->IsSoundEnabled());
  again.Tap({300, 300});
  EXPECT_EQ(again.SoundLabel(), SettingsScreen::kSoundOff);
  again.Tap({300, 600});
  EXPECT_TRUE(AudioManager::instance->IsSoundEnabled());
  AudioManager::instance->PlaySwordSound();
  EXPECT_EQ(again.audio->Calls(engine::AudioCallKind::Play).size(), 1u);
}
