// Entrances, timed gates and doors: travelling into a dungeon and back (mode, lights, fog, health
// reset, arrival point), the gate that shuts behind the hero for real-time hours with its
// countdown inside and strike at zero, and doors, the open-forever one restored after a restart.
#include <gtest/gtest.h>

#include "buildings/Door.h"
#include "buildings/Entrance.h"
#include "buildings/TimedEntrance.h"
#include "core/FogManager.h"
#include "core/RenderingManager.h"
#include "engine/ui/Text.h"
#include "game/player/HealthFixtures.h"
#include "presentation/CenteredAnnouncement.h"
#include "support/TempStoreFile.h"

using health_test::Fighter;

namespace {

// These two points repeat the positions of the arrival objects in the scene text below and must be
// changed together with them.
const Vector3 kCrypt{100.0f, -20.0f, 0.0f};
const Vector3 kOutsideDoorstep{0.0f, 0.0f, 8.0f};

// The gate carries both the entrance and its timer, and the entrance's onEnter event is what tells
// the timer that the hero went in. The torches start inactive, as the hero begins outside. Each
// fog list holds a single colour, so the expected colour is certain.
std::string EntranceScene() {
  return health_test::Scene(R"(
  {"id": "rendering", "name": "Rendering", "components": [
     {"type": "RenderingManager", "outsideLights": {"ref": "sun"}, "dungeonLights": {"ref": "torches"}, "gradients": [
        {"name": "Outside", "skyColor": [0.5, 0.6, 0.7, 1], "equatorColor": [0.4, 0.4, 0.4, 1], "groundColor": [0.2, 0.2, 0.1, 1]},
        {"name": "Dungeons", "skyColor": [0.1, 0.1, 0.2, 1], "equatorColor": [0.1, 0.1, 0.1, 1], "groundColor": [0, 0, 0, 1]}]},
     {"type": "FogManager", "outsideColors": [[0.2, 0.6, 0.2, 1]], "dungeonColors": [[0.1, 0.2, 0.1, 1]]}]},
  {"id": "sun", "name": "Sun"}, {"id": "torches", "name": "Torches", "active": false},
  {"id": "gate", "name": "Crypt Gate", "position": [0, 0, 10], "components": [
     {"type": "BoxCollider", "isTrigger": true},
     {"type": "DungeonEntrance", "id": "crypt", "unlocked": true, "unlockedEntrance": true, "entranceName": "Crypt",
      "interiorRenderingMode": "Dungeons", "destination": {"ref": "cryptSpot"}, "showInterstitial": true,
      "onEnter": [{"target": {"ref": "gate"}, "component": "TimedEntrance", "method": "SetTimeOfLastEntrance"}]},
     {"type": "TimedEntrance", "timerHours": 2, "bonusTimerSeconds": 10, "stoneDoor": {"ref": "slab"},
      "tmp": {"ref": "countdown"}, "bonusSign": {"ref": "sign"}, "damageBox": {"ref": "spikes"}}],
   "children": [{"id": "slab", "name": "Slab"}, {"id": "sign", "name": "Bonus Sign"}]},
  {"id": "signCanvas", "name": "Gate Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
     {"id": "countdown", "name": "Countdown", "rect": {}, "components": [{"type": "Text"}]},
     {"id": "announce", "name": "Announcement", "rect": {}, "components": [{"type": "Text"}, {"type": "CenteredAnnouncement"}]}]},
  {"id": "cryptSpot", "name": "Crypt Arrival", "position": [100, -20, 0]},
  {"id": "exit", "name": "Crypt Exit", "position": [100, -20, 5], "components": [
     {"type": "Entrance", "unlocked": true, "unlockedEntrance": true, "entranceName": "Crypt Exit",
      "interiorRenderingMode": "Outside", "destination": {"ref": "doorstep"}, "showInterstitial": false}]},
  {"id": "doorstep", "name": "Doorstep", "position": [0, 0, 8]},
  {"id": "vault", "name": "Vault Door", "components": [
     {"type": "BoxCollider"}, {"type": "Door", "openForever": true, "doorName": "Vault Door"}]},
  {"id": "shed", "name": "Shed Door", "components": [{"type": "BoxCollider"}, {"type": "Door", "opened": true}]})");
}

// Gathers the parts of the gate that the tests look at. The pointers belong to the world and end
// with it, so a new Gate is needed after each restart. The scene must be loaded first, because the
// lookups are dereferenced without a check.
struct Gate {
  DungeonEntrance* entrance;
  TimedEntrance* timer;
  engine::Text* countdown;
  Transform* slab;
  explicit Gate(engine::World& w)
      : entrance(w.Find("Crypt Gate")->GetComponent<DungeonEntrance>()),
        timer(w.Find("Crypt Gate")->GetComponent<TimedEntrance>()),
        countdown(w.Find("Countdown")->GetComponent<engine::Text>()),
        slab(&w.Find("Slab")->transform()) {}
};

// The clock is set before the scene is loaded, so that a gate comparing its stored entry with the
// present time sees the intended moment from the start. The single step then runs the first frame.
void Boot(test::TestWorld& tw, const DateTime& now) {
  tw.clock().Set(now);
  tw.LoadScene(EntranceScene());
  tw.Step();
}

TEST(EntranceTest, EnteringADungeonAndLeavingIt) {
  test::TestWorld tw;
  Boot(tw, DateTime(2026, 5, 1, 10, 0, 0));
  Fighter f(tw.world());
  // The hero has to be hurt first, or the reset on entry could not be seen. The ASSERT makes sure
  // that the hit really took health.
  f.life->ReceiveHit(tw->Find("Blade")->GetComponent<EnemyDamageBox>(), false, true, true, true);
  ASSERT_LT(f.life->GetCurrentHP(), f.life->MaxHP());
  EXPECT_EQ(tw->Find("Crypt Gate")->tag(), "Entrance");

  // The entrance is called directly, so the hero need not walk into the trigger. Health is
  // restored within the call, while the journey itself takes time, which is why the position is
  // checked only after 1.1 s.
  tw->Find("Crypt Gate")->GetComponent<DungeonEntrance>()->PlayerEntersInRange();
  EXPECT_EQ(f.life->GetCurrentHP(), f.life->MaxHP()) << "health is reset on the way in";
  tw.Advance(1.1f);
  EXPECT_LT(glm::distance(f.hero->transform().position(), kCrypt), 0.1f);
  EXPECT_EQ(RenderingManager::instance->GetRenderingMode(), RenderingMode::Dungeons);
  EXPECT_TRUE(tw->Find("Torches", true)->activeSelf());
  EXPECT_FALSE(tw->Find("Sun", true)->activeSelf());
  EXPECT_EQ(tw->Find("Rendering")->GetComponent<FogManager>()->CurrentColor(), Color(0.1f, 0.2f, 0.1f, 1.0f));
  EXPECT_TRUE(LevelManager::instance->inDungeon);

  // The way back is a plain Entrance rather than a DungeonEntrance. It must undo everything that
  // the way in changed: mode, lights, fog and the dungeon flag.
  tw->Find("Crypt Exit")->GetComponent<Entrance>()->PlayerEntersInRange();
  tw.Advance(1.1f);
  EXPECT_LT(glm::distance(f.hero->transform().position(), kOutsideDoorstep), 0.1f);
  EXPECT_EQ(RenderingManager::instance->GetRenderingMode(), RenderingMode::Outside);
  EXPECT_TRUE(tw->Find("Sun", true)->activeSelf());
  EXPECT_EQ(tw->Find("Rendering")->GetComponent<FogManager>()->CurrentColor(), Color(0.2f, 0.6f, 0.2f, 1.0f));
  EXPECT_FALSE(LevelManager::instance->inDungeon);
}

TEST(EntranceTest, LockedEntranceIgnoresTheHeroUntilItsKeyOrAnUnlockOpensIt) {
  test::TestWorld tw;
  // The key is stored under the entrance's name, and only the second entrance below bears that
  // name. Both are authored with "unlocked" set, yet the sealed one stays shut, so that field
  // alone does not open an entrance.
  tw.store().SetInt("Crypt Exit", 1);
  tw.LoadScene(health_test::Scene(R"(
    {"id": "a", "name": "Sealed", "components": [{"type": "DungeonEntrance", "unlocked": true, "entranceName": "Sealed Door"}]},
    {"id": "b", "name": "Keyed", "components": [{"type": "DungeonEntrance", "unlocked": true, "entranceName": "Crypt Exit"}]})"));
  tw.Step();
  auto* sealed = tw->Find("Sealed")->GetComponent<DungeonEntrance>();
  EXPECT_FALSE(sealed->GetEntranceUnlocked());
  EXPECT_TRUE(tw->Find("Keyed")->GetComponent<DungeonEntrance>()->GetEntranceUnlocked()) << "key stored as 1";
  const Vector3 before = Fighter(tw.world()).hero->transform().position();
  sealed->PlayerEntersInRange();
  // This wait is longer than the 1.1 s in which an open entrance completes the journey, so an
  // unchanged position means that no travel was begun.
  tw.Advance(1.5f);
  EXPECT_EQ(Fighter(tw.world()).hero->transform().position(), before);
  EXPECT_FALSE(LevelManager::instance->inDungeon);
  sealed->UnlockEntrance();
  EXPECT_TRUE(sealed->GetEntranceUnlocked());
  EXPECT_TRUE(tw.log().Contains("UNLOCKED ENTRANCE ES True"));
}

TEST(EntranceTest, TimedGateClosesBehindTheHeroCountsDownStrikesAndReopensAfterItsHoursAcrossARestart) {
  // The file outlives both worlds. The inner block ends the first world before the same file is
  // opened again, so the second run knows only what was saved.
  test::TempStoreFile file("timed-gate");
  {
    test::TestWorld tw(test::TestWorldOptions::WithStore(file.Open()));
    Boot(tw, DateTime(2026, 5, 1, 10, 0, 0));
    Gate g(tw.world());
    Fighter f(tw.world());
    EXPECT_TRUE(g.timer->IsOpen()) << "no entry stored: open";
    EXPECT_EQ(g.countdown->text, "00:00:00");
    g.entrance->PlayerEntersInRange();
    // The entry time is written during the call itself, under a key that ends in the entrance's
    // id. The text puts the month first: 05/01 is the first of May.
    EXPECT_EQ(tw.store().GetString("LAST_ENTRANCE_TIME_crypt"), "05/01/2026 10:00:00");
    // The gate is still open at the moment of entry and shuts shortly after it, so the state is
    // read after 0.6 s. The slab needs the further second below to come down to 0.
    tw.Advance(0.6f);
    EXPECT_FALSE(g.timer->IsOpen());
    EXPECT_FALSE(g.entrance->GetEntranceUnlocked()) << "the gate shut behind the hero";
    tw.Advance(1.0f);
    EXPECT_NEAR(g.slab->localPosition().y, 0.0f, 1e-3f);

    // At 0.4 s after the entry, 1:59:59.6 is left. The text shows this as 02:00:00 and does not
    // cut it down to 01:59:59.
    tw.clock().Set(DateTime(2026, 5, 1, 10, 0, 0).WithMicrosecond(400000));
    EXPECT_FALSE(g.timer->CheckShouldOpen());
    EXPECT_EQ(g.countdown->text, "02:00:00");

    // The countdown inside: 10 … 6 white, 5 … 0 red, one a second from 2 s after the entry.
    auto* said = tw->Find("Announcement")->GetComponent<engine::Text>();
    // Entry has just restored the health, so this is the full value. It is the base for the
    // strike, which must not come while numbers are still being shown.
    const float hpAtEntry = f.life->GetCurrentHP();
    // The waits before this add up to 1.6 s. Each check falls 0.05 s after a number changes: 10 at
    // 2.05 s, 5 at 7.05 s and 0 at 12.05 s. Changing one wait shifts all the later checks.
    tw.Advance(0.45f);  // 2.05 s after the entry
    EXPECT_EQ(said->text, "10");
    EXPECT_EQ(said->color, Color::White());
    tw.Advance(5.0f);
    EXPECT_EQ(said->text, "5");
    EXPECT_EQ(said->color, Color(1, 0, 0, 1));
    tw.Advance(5.0f);
    EXPECT_EQ(said->text, "0");
    EXPECT_EQ(f.life->GetCurrentHP(), hpAtEntry);
    // The strike comes within the second after the zero, not together with it.
    tw.Advance(1.0f);
    EXPECT_EQ(f.life->GetCurrentHP(), hpAtEntry - 10.0f) << "struck once by the gate's damage";
    // Two more seconds show that the damage is dealt once and does not repeat while the hero stays
    // inside.
    tw.Advance(2.0f);
    EXPECT_EQ(f.life->GetCurrentHP(), hpAtEntry - 10.0f);
  }
  // The next start, an hour later: still shut, and the text counts the hour left.
  test::TestWorld tw(test::TestWorldOptions::WithStore(file.Open()));
  Boot(tw, DateTime(2026, 5, 1, 11, 0, 0).WithMicrosecond(500000));
  Gate g(tw.world());
  EXPECT_FALSE(g.timer->IsOpen());
  // The scene authors this entrance as unlocked, so it can be shut here only because of the stored
  // entry time. The text rounds again: 59 minutes and 59.5 seconds are shown as a full hour.
  EXPECT_FALSE(g.entrance->GetEntranceUnlocked());
  EXPECT_EQ(g.countdown->text, "01:00:00");
  // This is exactly two hours after the entry, so the limit itself already counts as time to open.
  // The advance of just over a second gives the gate's periodic check a chance to run.
  tw.clock().Set(DateTime(2026, 5, 1, 12, 0, 0));
  tw.Advance(1.05f);
  EXPECT_TRUE(g.timer->IsOpen()) << "reopens at the next check after its hours";
  EXPECT_TRUE(g.entrance->GetEntranceUnlocked());
  EXPECT_EQ(g.countdown->text, "00:00:00");
  tw.Advance(1.0f);
  // The state changes at once, but the slab takes time to rise, so its height is checked a second
  // later.
  EXPECT_NEAR(g.slab->localPosition().y, TimedEntrance::kOpenHeight, 1e-3f);
}

TEST(EntranceTest, CountdownTextShowsOnlyTheDaysWhenADayOrMoreIsLeftAndADamagedEntryOpensTheGate) {
  {
  test::TestWorld tw;
  // A stored entry stands in for the hero going in, so this test needs no journey. The scene also
  // leaves out slab, sign and damage box, and the timer must work without them.
  tw.store().SetString("LAST_ENTRANCE_TIME_crypt", "05/01/2026 10:00:00");
  tw.LoadScene(health_test::Scene(R"(
    {"id": "gate", "name": "Crypt Gate", "components": [
       {"type": "DungeonEntrance", "id": "crypt", "unlocked": true, "unlockedEntrance": true},
       {"type": "TimedEntrance", "timerHours": 50, "tmp": {"ref": "countdown"}}]},
    {"id": "c", "name": "Gate Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
       {"id": "countdown", "name": "Countdown", "rect": {}, "components": [{"type": "Text"}]}]})"));
  tw.clock().Set(DateTime(2026, 5, 1, 10, 0, 0));
  tw.Step();
  auto* timer = tw->Find("Crypt Gate")->GetComponent<TimedEntrance>();
  // One day of the 50 hours has passed, which leaves 26. With a whole day or more left only the
  // day count is written, so the remaining two hours do not appear.
  tw.clock().Set(DateTime(2026, 5, 2, 10, 0, 0));
  EXPECT_FALSE(timer->CheckShouldOpen());
  EXPECT_EQ(tw->Find("Countdown")->GetComponent<engine::Text>()->text, "1") << "1 day 2 hours left";
  }

  test::TestWorld damaged;
  // A time that cannot be read is treated like no entry at all, so the gate stands open instead of
  // shutting the hero out. The stored text is not overwritten at the start.
  damaged.store().SetString("LAST_ENTRANCE_TIME_crypt", "not a date");
  damaged.LoadScene(health_test::Scene(R"(
    {"id": "gate", "name": "Crypt Gate", "components": [
       {"type": "DungeonEntrance", "id": "crypt", "unlocked": true},
       {"type": "TimedEntrance", "timerHours": 50}]})"));
  damaged.Step();
  EXPECT_TRUE(damaged->Find("Crypt Gate")->GetComponent<TimedEntrance>()->IsOpen());
  EXPECT_EQ(damaged.store().GetString("LAST_ENTRANCE_TIME_crypt"), "not a date") << "kept as it was";
}

TEST(EntranceTest, OpenForeverDoorIsOpenAgainAfterEveryRestartAndAnAuthoredOpenDoorCanClose) {
  test::TempStoreFile file("doors");
  {
    test::TestWorld tw(test::TestWorldOptions::WithStore(file.Open()));
    // The same scene holds both doors: the vault is authored shut and stays open for good once
    // opened, and the shed is authored open without that rule.
    Boot(tw, DateTime(2026, 5, 1, 10, 0, 0));
    auto* vault = tw->Find("Vault Door")->GetComponent<Door>();
    EXPECT_NEAR(vault->transform().localEulerAngles().y, 0.0f, 0.5f);
    vault->Open();
    tw.Advance(1.1f);
    EXPECT_NEAR(vault->transform().localEulerAngles().y, 90.0f, 0.5f);
    // An open door has its collider switched off, so the doorway can be passed. Closing must
    // switch it on again, which is checked on the shed below.
    EXPECT_FALSE(vault->GetComponent<engine::Collider>()->enabled());
    vault->Close();  // not restored yet in this run: it still closes
    tw.Advance(0.7f);
    EXPECT_NEAR(vault->transform().localEulerAngles().y, 0.0f, 0.5f);

    auto* shed = tw->Find("Shed Door")->GetComponent<Door>();
    // The angle is read without waiting for a swing, because an authored open door already stands
    // at 90 degrees when the scene starts.
    EXPECT_NEAR(shed->transform().localEulerAngles().y, 90.0f, 0.5f) << "authored open";
    shed->Close();
    tw.Advance(0.7f);
    EXPECT_NEAR(shed->transform().localEulerAngles().y, 0.0f, 0.5f);
    EXPECT_TRUE(shed->GetComponent<engine::Collider>()->enabled());
  }
  // The second round shows that the first restart, with its Close() call that had no effect, left
  // the saved state as it was.
  for (int restart = 0; restart < 2; ++restart) {
    test::TestWorld tw(test::TestWorldOptions::WithStore(file.Open()));
    Boot(tw, DateTime(2026, 5, 1, 10, 0, 0));
    auto* vault = tw->Find("Vault Door")->GetComponent<Door>();
    EXPECT_NEAR(vault->transform().localEulerAngles().y, 90.0f, 0.5f);
    EXPECT_FALSE(vault->GetComponent<engine::Collider>()->enabled());
    vault->Close();  // restored open: it stays open
    // The same 0.7 s was enough to close the vault in the first run, so an angle still at 90 means
    // that the call was ignored and not merely unfinished.
    tw.Advance(0.7f);
    EXPECT_NEAR(vault->transform().localEulerAngles().y, 90.0f, 0.5f);
  }
}

}  // namespace
