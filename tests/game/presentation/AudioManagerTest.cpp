// The sound cues: each plays its shipped clip once on a fresh flat source, two follow the state of
// what makes them in pitch, and the player's sound switch silences all of them across restarts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "presentation/AudioManager.h"
#include "support/TempStoreFile.h"
#include "support/TestWorld.h"

namespace {

// The hub's sound cues as the shipped scene authors them, with the shipped clips.
const char* kScene = R"({"objects": [{"name": "Hub", "position": [3, 0, 4], "components": [
  {"type": "AudioManager", "enableSound": true, "pickaxeSound": "sounds/Strike", "swordSound": "sounds/SwordSwing",
   "hurtSound": "sounds/Hurt", "failSound": "sounds/FailedStrike", "materialtakerSound": "sounds/DepositTick",
   "bushSound": "sounds/Bush", "dungeonSound": "sounds/DungeonCue", "levelUpSound": "sounds/LevelUp"}]}]})";

// Starts the shipped cues in a world whose audio backend records calls. The backend is installed
// before the scene loads, so nothing goes to another one first, and the single step lets the
// manager start before a test uses it. A test that needs the sound setting to persist passes in
// its own store.
struct Cues {
  explicit Cues(std::unique_ptr<engine::KeyValueStore> store = nullptr) : tw(test::TestWorldOptions::WithStore(std::move(store))) {
    audio = &tw->GetSystem<engine::AudioSystem>().UseRecordingBackend();
    tw.LoadScene(kScene);
    tw.Step();
  }
  AudioManager& manager() { return *AudioManager::instance; }
  std::vector<engine::AudioCall> Plays() { return audio->Calls(engine::AudioCallKind::Play); }

  test::TestWorld tw;
  engine::RecordingAudioBackend* audio = nullptr;
};

}  // namespace

// Both pitches fall in a straight line. Node health gives (13 - health) / 10, so 8 gives 0.5 and
// 15 gives -0.2. The amount still needed gives 1.3 - 0.0006 × needed, so 500 gives 1.0. The
// negative result shows that the value is returned without being clamped.
TEST(AudioManager, PitchFollowsNodeHealthAndAmountStillNeededUnclamped) {
  // Node health 1 → 1.2, 8 → 0.5, 13 → 0; still needed 1000 → 0.7, 0 → 1.3, 2000 → 0.1.
  for (const auto& [health, pitch] : {std::pair{1.0f, 1.2f}, {8.0f, 0.5f}, {13.0f, 0.0f}, {15.0f, -0.2f}})
    EXPECT_NEAR(AudioManager::FarmingPitch(health), pitch, 1e-5f) << "health " << health;
  for (const auto& [needed, pitch] : {std::pair{1000.0f, 0.7f}, {0.0f, 1.3f}, {2000.0f, 0.1f}, {500.0f, 1.0f}})
    EXPECT_NEAR(AudioManager::MaterialTakerPitch(needed), pitch, 1e-5f) << "still needed " << needed;
}

TEST(AudioManager, EveryCuePlaysItsClipOnceOnAFreshFlatSource) {
  Cues c;
  const std::vector<std::tuple<std::function<void(AudioManager&)>, std::string, float>> cases = {
      {[](AudioManager& m) { m.PlayFarmingSound(1.0f); }, "Strike", 1.2f},
      {[](AudioManager& m) { m.PlayFarmingSound(8.0f); }, "Strike", 0.5f},
      {[](AudioManager& m) { m.PlayMaterialTakerSound(1000.0f); }, "DepositTick", 0.7f},
      {[](AudioManager& m) { m.PlayMaterialTakerSound(0.0f); }, "DepositTick", 1.3f},
      {[](AudioManager& m) { m.PlaySwordSound(); }, "SwordSwing", 1.0f},
      {[](AudioManager& m) { m.PlayFailSound(); }, "FailedStrike", 1.0f},
      {[](AudioManager& m) { m.PlayHurtSound(); }, "Hurt", 1.0f},
      {[](AudioManager& m) { m.PlayBushSound(); }, "Bush", 1.0f},
      {[](AudioManager& m) { m.PlayDungeonSound(); }, "DungeonCue", 1.0f},
      {[](AudioManager& m) { m.PlayLevelUpSound(); }, "LevelUp", 1.0f},
  };
  for (const auto& [play, clip, pitch] : cases) {
    // Drops the calls recorded for the previous cue, so exactly one play must belong to this one.
    // The audio sources themselves stay alive.
    c.audio->Clear();
    play(c.manager());
    const auto plays = c.Plays();
    ASSERT_EQ(plays.size(), 1u) << clip;
    EXPECT_EQ(plays[0].clip, clip);
    EXPECT_NEAR(plays[0].pitch, pitch, 1e-5f) << clip;
    EXPECT_EQ(plays[0].spatialBlend, 0.0f) << clip << " plays flat";
  }
  // Overlapping cues each have their own source, and every source goes once its clip has run.
  c.manager().PlaySwordSound();
  c.manager().PlaySwordSound();
  // No time passes during the loop, so the sources of all ten cases are still there, and the two
  // sword cues bring the count to twelve. Reusing a source would make it smaller.
  EXPECT_EQ(c.tw->FindAll<engine::AudioSource>().size(), cases.size() + 2);
  // Two seconds must be enough for every shipped clip to finish; a longer clip would need a longer
  // wait here.
  c.tw.Advance(2.0f);
  EXPECT_TRUE(c.tw->FindAll<engine::AudioSource>().empty());
}

TEST(AudioManager, ANodeWornPastTheTablePlaysNothingAtPitchZero) {
  Cues c;
  // Health 13 is exactly where the farming pitch reaches 0.
  c.manager().PlayFarmingSound(13.0f);
  EXPECT_TRUE(c.Plays().empty()) << "a pitch of 0 is not played";
}

TEST(AudioManager, WithSoundOffNothingPlaysAndNoSourceIsCreated) {
  Cues c;
  c.manager().SetSoundEnabled(false);
  // Counted after switching off, so any object a muted cue creates shows up as a difference, even
  // if it never plays.
  const size_t objects = c.tw->objectCount();
  // Health 1 would normally play at pitch 1.2, so the silence here can only come from the switch
  // and not from a zero pitch.
  c.manager().PlayFarmingSound(1.0f);
  c.manager().PlayMaterialTakerSound(0.0f);
  c.manager().PlaySwordSound();
  c.manager().PlayFailSound();
  c.manager().PlayHurtSound();
  c.manager().PlayBushSound();
  c.manager().PlayDungeonSound();
  c.manager().PlayLevelUpSound();
  EXPECT_TRUE(c.Plays().empty());
  EXPECT_EQ(c.tw->objectCount(), objects);
  EXPECT_TRUE(c.tw->FindAll<engine::AudioSource>().empty());

  c.manager().SetSoundEnabled(true);
  c.manager().PlayHurtSound();
  EXPECT_EQ(c.Plays().size(), 1u) << "switched back on, the cues play again";
}

// Each block stands for one run of the game on the same store file. The scope ends before the next
// run opens the file, so the choice has to be saved by the time the world is gone. The scene
// always authors the sound as on, so the second run can read false only from the store.
TEST(AudioManager, TheSoundSwitchSurvivesARestart) {
  test::TempStoreFile file("sound-switch");
  {
    Cues first(file.Open());
    EXPECT_TRUE(first.manager().IsSoundEnabled()) << "the authored default before any choice";
    first.manager().SetSoundEnabled(false);
  }
  {
    Cues second(file.Open());
    EXPECT_FALSE(second.manager().IsSoundEnabled()) << "the player's choice outranks the scene";
    second.manager().PlaySwordSound();
    EXPECT_TRUE(second.Plays().empty());
    second.manager().SetSoundEnabled(true);
  }
  // If switching back on weren't saved, this run would still find the stored false.
  Cues third(file.Open());
  EXPECT_TRUE(third.manager().IsSoundEnabled());
}
