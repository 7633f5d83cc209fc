// The hero's spells: each won once and kept through a restart, the dungeon-only ones working
// only in dungeons, the shield taking exactly one hit and coming back, the blizzard raised by
// standing still for three seconds and taken down by moving, and the parry chance.
#include <gtest/gtest.h>

#include <string>

#include "core/LevelManager.h"
#include "core/RenderingMode.h"
#include "core/SaveManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/HealthFixtures.h"
#include "player/Magic.h"
#include "player/MagicManager.h"
#include "player/MovementController.h"
#include "support/TempStoreFile.h"
#include "support/TestWorld.h"

namespace {

using health_test::kParked;
using health_test::Place;

// Must equal the respawnTime given to the bubble shield in SpellScene, since the waits below are
// worked out from it.
constexpr float kShieldReturn = 5.0f;

// The fighting hero with his spells: the shield bubble, the parked sword and the blizzard's
// circle, charge and area.
std::string SpellScene() {
  // The scene is made by editing the hero's JSON text. Hero() must contain both searched strings
  // exactly as written here: a failed find returns npos, and replace then throws
  // std::out_of_range.
  std::string hero = health_test::Hero();
  const std::string magic = R"({"type": "MagicManager",
      "bubbleShield": {"shieldVFX": {"ref": "shield"}, "respawnTime": 5},
      "spinningSword": {"sword": {"ref": "spin"}},
      "blizzard": {"circle": {"ref": "circle"}, "charge": {"ref": "charge"}, "blizzardCol": {"ref": "area"},
                   "blizzardPs": {"ref": "area"}}},
     {"type": "AttributeManager"},)";
  // The replacement ends with the text it replaces, so AttributeManager stays and MagicManager is
  // put in just before it.
  hero.replace(hero.find(R"({"type": "AttributeManager"},)"), std::string(R"({"type": "AttributeManager"},)").size(),
               magic);
  // These objects go in at the front of the hero's own children. Everything starts in its resting
  // state: shield, sword and circle inactive, the charge at zero scale, the area's collider
  // disabled and its particles not playing. The sword's angular limit of 12 leaves room for its
  // spin of 10.
  const std::string children = R"("children": [
     {"id": "shield", "name": "Shield", "active": false},
     {"id": "spin", "name": "Spin Sword", "tag": "PlayerWeapon", "active": false, "components": [
        {"type": "RigidBody", "useGravity": false, "maxAngularVelocity": 12},
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 0.3, 0.3]}]},
     {"id": "circle", "name": "Circle", "active": false},
     {"id": "charge", "name": "Charge", "scale": [0, 0, 0]},
     {"id": "area", "name": "Area", "components": [
        {"type": "BoxCollider", "isTrigger": true, "enabled": false, "size": [6, 2, 6]},
        {"type": "ParticleSystem", "playOnAwake": false, "loop": true}]},)";
  hero.replace(hero.find(R"("children": [)"), std::string(R"("children": [)").size(), children);
  return "{\"objects\": [" + health_test::Hub() + "," + hero + "," +
         health_test::Hazard("blade", "Blade", "EnemyWeapon", 30) + "]}";
}

// A world with the spell scene loaded and one frame run. The two pointers refer to components
// living in tw, so they are good only as long as this object is.
struct Spells {
  test::TestWorld tw;
  MagicManager* magic = nullptr;
  LifeManager* life = nullptr;

  explicit Spells(test::TestWorldOptions options = {}) : tw(std::move(options)) {
    tw.LoadScene(SpellScene());
    tw.Step();
    magic = MagicManager::Instance();
    life = tw->Find("Hero")->GetComponent<LifeManager>();
  }
  // The name must exist in the scene, because the result is dereferenced unchecked. Inactive
  // objects are found too, and so is the sword once it has left the hero.
  SceneObject& Child(const std::string& name) { return *tw->Find(name, true); }
  // Through an entrance to a place of `mode`, arriving at once.
  void Travel(RenderingMode mode) {
    // The spells are told first, then the flag is set, and the event comes last, so a listener
    // that reads inDungeon during travel sees the new place.
    magic->Entering(mode);
    LevelManager::instance->inDungeon = mode == RenderingMode::Dungeons;
    LevelManager::travel.Invoke(mode);
  }
  // One touch of the blade: on the hero for two physics steps, then away.
  void Hit() {
    // The two frames after parking let the contact end, so the next call starts a new touch
    // instead of continuing this one.
    Place(tw.world(), "Blade", Vector3(0.0f));
    tw.Step(2);
    Place(tw.world(), "Blade", kParked);
    tw.Step(2);
  }
  // The hero runs (joystick pushed) or stands (joystick let go) for `seconds`; his movement
  // tells the blizzard every frame.
  void Frames(float seconds, bool moving) {
    // The joystick is reported once, and the chosen state then holds for all the frames that
    // Advance runs.
    auto* hero = tw->Find("Hero")->GetComponent<MovementController>();
    if (moving)
      hero->Move(nullptr, Vector2(1.0f, 0.0f));
    else
      hero->Stop(nullptr);
    tw.Advance(seconds);
  }
};

// Wins a prize named `name` for the hero, as a chest does.
void Win(MagicManager& magic, const std::string& name) {
  // Only the name is filled in, as it alone decides which spell is won. The prize lives just for
  // the duration of the call.
  Magic prize;
  prize.magicName = name;
  magic.UnlockMagic(&prize);
}

// Ties a prize's name to its key in the store and to a way of reading the matching unlocked flag.
// The lambdas capture nothing, so they convert to plain function pointers.
struct SpellCase {
  const char* name;
  const char* key;
  bool (*unlocked)(const MagicManager&);
};

const SpellCase kSpells[] = {
    {"Bubble Shield", "Magic Bubble Shield", [](const MagicManager& m) { return m.bubbleShield.unlocked; }},
    {"Resource Looting", "Magic Resource Looting",
     [](const MagicManager& m) { return m.resourceLooting.unlocked; }},
    {"Auto Parry", "Magic Auto Parry", [](const MagicManager& m) { return m.autoParry.unlocked; }},
    {"Spinning Sword", "Magic Spinning Sword", [](const MagicManager& m) { return m.spinningSword.unlocked; }},
    {"Blizzard", "Magic Blizzard", [](const MagicManager& m) { return m.blizzard.unlocked; }},
};

// Counting over all five spells lets a test notice a prize that unlocks a second spell by mistake,
// which checking one flag would miss.
int OwnedCount(const MagicManager& m) {
  int n = 0;
  for (const SpellCase& c : kSpells) n += c.unlocked(m) ? 1 : 0;
  return n;
}

}  // namespace

TEST(MagicManager, EachSpellIsWonOnceByItsExactNameAndKeptThroughARestart) {
  for (const SpellCase& c : kSpells) {
    SCOPED_TRACE(c.name);
    test::TempStoreFile file("spell");
    {
      // This world ends with the inner scope, before the file is opened again, so the second one
      // starts from the stored keys alone.
      Spells s(test::TestWorldOptions::WithStore(file.Open()));
      EXPECT_EQ(OwnedCount(*s.magic), 0);
      Win(*s.magic, c.name);
      EXPECT_TRUE(c.unlocked(*s.magic));
      EXPECT_EQ(OwnedCount(*s.magic), 1) << "one prize, one spell";
      // The default of -1 tells a missing key from a stored value.
      EXPECT_EQ(s.tw.store().GetInt(c.key, -1), 1);
    }
    Spells again(test::TestWorldOptions::WithStore(file.Open()));
    EXPECT_TRUE(c.unlocked(*again.magic));
    EXPECT_EQ(OwnedCount(*again.magic), 1);
  }
}

TEST(MagicManager, ANameThatDiffersInCaseOrSpacingUnlocksAndStoresNothing) {
  Spells s;
  // These differ from real names by case, a trailing space or a missing space, or match no spell
  // at all. The match is exact, with no trimming or case folding.
  for (const char* name : {"bubble shield", "Blizzard ", "AutoParry", "", "Fireball"}) {
    Win(*s.magic, name);
  }
  // A null prize is accepted and changes nothing.
  s.magic->UnlockMagic(nullptr);
  EXPECT_EQ(OwnedCount(*s.magic), 0);
  // The absence of the key is checked, not its value, because a key holding even 0 would count as
  // owned at the next start.
  for (const SpellCase& c : kSpells) EXPECT_FALSE(s.tw.store().HasKey(c.key)) << c.key;
}

TEST(MagicManager, AKeyStoredWithAnyValueCountsAsOwnedAtTheNextStart) {
  auto store = engine::KeyValueStore::InMemory();
  // Zero is the telling value: reading the key as a flag would give false, yet the spell is owned
  // because the key exists.
  store->SetInt("Magic Blizzard", 0);
  Spells s(test::TestWorldOptions::WithStore(std::move(store)));
  EXPECT_TRUE(s.magic->blizzard.unlocked);
  EXPECT_EQ(OwnedCount(*s.magic), 1);
}

TEST(MagicManager, TheShieldAndSwordWorkOnlyInDungeonsAndOnlyWhenOwned) {
  struct Case {
    const char* what;
    bool owned;
    RenderingMode mode;
    bool working;
  } cases[] = {
      {"owned, in a dungeon", true, RenderingMode::Dungeons, true},
      {"owned, outside", true, RenderingMode::Outside, false},
      {"owned, in a sanctuary", true, RenderingMode::Sanctuary, false},
      {"not owned, in a dungeon", false, RenderingMode::Dungeons, false},
  };
  // Both conditions are needed, so each failing case breaks just one of them. The sanctuary row
  // shows that the rule is being in a dungeon, not merely being away from the outside.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Spells s;
    if (c.owned) s.magic->UnlockAllMagic();
    s.Travel(c.mode);
    s.tw.Step(3);
    EXPECT_EQ(s.magic->bubbleShield.active, c.working);
    EXPECT_EQ(s.Child("Shield").activeSelf(), c.working);
    EXPECT_EQ(s.magic->spinningSword.active, c.working);
    SceneObject& sword = s.Child("Spin Sword");
    EXPECT_EQ(sword.activeSelf(), c.working);
    if (c.working) {
      // Without a parent the sword does not inherit the hero's turning, so it has to be kept at
      // his position by other means; the distance check shows that it is.
      EXPECT_EQ(sword.transform().parent(), nullptr) << "spins in the world, not under the hero";
      const Vector3 hero = s.tw->Find("Hero")->transform().position();
      EXPECT_LT(glm::distance(sword.transform().position(), hero), 0.05f);
      EXPECT_NEAR(sword.GetComponent<engine::RigidBody>()->angularVelocity().y, 10.0f, 0.05f)
          << "faster than a body's default spin cap";
    }
  }
}

TEST(MagicManager, LeavingTheDungeonOrDyingPutsTheSwordBackUnderTheHero) {
  Spells s;
  s.magic->UnlockAllMagic();
  s.Travel(RenderingMode::Dungeons);
  s.tw.Step(2);
  s.Travel(RenderingMode::Outside);
  // Looked up by name because the sword hung in the world during the dungeon. It must be back
  // under the hero as well as inactive.
  SceneObject& sword = s.Child("Spin Sword");
  EXPECT_FALSE(sword.activeSelf());
  EXPECT_EQ(sword.transform().parent(), &s.tw->Find("Hero")->transform());
  EXPECT_FALSE(s.magic->bubbleShield.active);
}

TEST(MagicManager, InADungeonTheShieldTakesExactlyOneHitAndReturnsAfterTheLastHit) {
  Spells s;
  s.magic->UnlockShield();
  s.Travel(RenderingMode::Dungeons);
  // Taken as the baseline after travelling. Health does not regenerate in a dungeon, so the exact
  // comparisons below hold however long the test waits.
  const float full = s.life->hp;

  s.Hit();
  EXPECT_FLOAT_EQ(s.life->hp, full) << "the shield took the hit";
  EXPECT_FALSE(s.magic->bubbleShield.active);
  EXPECT_FALSE(s.Child("Shield").activeSelf());

  // Four of the five seconds pass, so the shield is still down when the second hit lands.
  s.tw.Advance(kShieldReturn - 1.0f);
  s.Hit();
  EXPECT_FLOAT_EQ(s.life->hp, full - 30.0f) << "the second hit lands";
  // Now about 8 s after the first hit but only 4 s after the second. A return counted from the
  // first would already have happened; the further 1.5 s passes the 5 s counted from the second.
  s.tw.Advance(kShieldReturn - 1.0f);
  EXPECT_FALSE(s.magic->bubbleShield.active) << "each hit restarts the return";
  s.tw.Advance(1.5f);
  EXPECT_TRUE(s.magic->bubbleShield.active);
  EXPECT_TRUE(s.Child("Shield").activeSelf());
  s.Hit();
  EXPECT_FLOAT_EQ(s.life->hp, full - 30.0f) << "back up, it takes one more hit";
}

TEST(MagicManager, OutsideAHitBreaksTheShieldButNothingBringsItBack) {
  Spells s;
  s.magic->UnlockShield();
  s.Travel(RenderingMode::Dungeons);
  s.Travel(RenderingMode::Outside);
  // Going outside has put the shield away, so it is raised by hand to show that it still absorbs a
  // hit there. The wait of twice the return time then shows that no return is started.
  s.magic->bubbleShield.ActivateShield();
  const float full = s.life->hp;
  s.Hit();
  EXPECT_FLOAT_EQ(s.life->hp, full);
  s.tw.Advance(kShieldReturn * 2);
  EXPECT_FALSE(s.magic->bubbleShield.active);
}

TEST(MagicManager, WithoutTheShieldADungeonHitHurtsAndNoShieldEverComes) {
  Spells s;
  s.Travel(RenderingMode::Dungeons);
  const float full = s.life->hp;
  s.Hit();
  EXPECT_FLOAT_EQ(s.life->hp, full - 30.0f);
  s.tw.Advance(kShieldReturn * 2);
  EXPECT_FALSE(s.magic->bubbleShield.active);
  EXPECT_FALSE(s.Child("Shield").activeSelf());
}

TEST(MagicManager, StandingStillThreeSecondsInADungeonRaisesTheBlizzardAndMovingEndsIt) {
  Spells s;
  s.magic->UnlockAllMagic();
  s.Travel(RenderingMode::Dungeons);
  auto* area = s.Child("Area").GetComponent<engine::Collider>();

  // The two waits end at 2.8 s and 3.2 s, either side of the three-second charge. While charging
  // only the circle shows; the area's collider and particles come on when the charge completes.
  s.Frames(2.8f, false);
  EXPECT_FALSE(s.magic->blizzard.active) << "still charging";
  EXPECT_TRUE(s.Child("Circle").activeSelf());
  EXPECT_FALSE(area->enabled());
  s.Frames(0.4f, false);
  EXPECT_TRUE(s.magic->blizzard.active);
  EXPECT_TRUE(area->enabled());
  EXPECT_TRUE(s.Child("Area").GetComponent<engine::ParticleSystem>()->isPlaying());
  EXPECT_EQ(s.Child("Charge").transform().localScale(), Vector3(1.0f));

  // A few moving frames are enough. The charge goes back to zero scale, ready to grow again from
  // the start.
  s.Frames(0.1f, true);
  EXPECT_FALSE(s.magic->blizzard.active);
  EXPECT_FALSE(area->enabled());
  EXPECT_FALSE(s.Child("Circle").activeSelf());
  EXPECT_EQ(s.Child("Charge").transform().localScale(), Vector3(0.0f));
}

TEST(MagicManager, AChargeUnderWayCompletesWhateverTheHeroDoesAndStartsOnlyOnce) {
  Spells s;
  s.magic->UnlockAllMagic();
  s.Travel(RenderingMode::Dungeons);
  const Transform& charge = s.Child("Charge").transform();
  // The charge starts here and is then disturbed twice, by a second of running and by a direct
  // call to Dead.
  s.Frames(1.0f, false);
  s.Frames(1.0f, true);
  s.magic->blizzard.Dead();
  s.Frames(0.5f, false);
  // The first charge is now 2.5 s old. One begun again when he stopped would be only half a second
  // old and far smaller.
  EXPECT_GT(charge.localScale().x, 0.5f) << "still the first charge, not a second one started later";
  // This ends at 2.95 s, just short of completion. The next 0.2 s crosses the three seconds while
  // he is moving, so the blizzard is already down again when it is checked.
  s.Frames(0.45f, true);
  EXPECT_TRUE(s.Child("Circle").activeSelf()) << "moving does not cancel a charge";
  EXPECT_FALSE(s.magic->blizzard.active);
  s.Frames(0.2f, true);
  EXPECT_FALSE(s.magic->blizzard.active) << "completed, then the next moving frame took it down";
  EXPECT_FALSE(s.Child("Circle").activeSelf());
  s.Frames(3.1f, false);
  EXPECT_TRUE(s.magic->blizzard.active) << "and standing still charges it again";
}

TEST(MagicManager, TheBlizzardNeverChargesOutsideOrUnowned) {
  // Each pass breaks one condition: owned but outside, then in a dungeon but unowned. Four seconds
  // would have been enough for a full charge.
  for (bool owned : {true, false}) {
    Spells s;
    if (owned) s.magic->UnlockAllMagic();
    s.Travel(owned ? RenderingMode::Outside : RenderingMode::Dungeons);
    s.Frames(4.0f, false);
    EXPECT_FALSE(s.magic->blizzard.active);
    EXPECT_FALSE(s.Child("Circle").activeSelf());
  }
}

TEST(MagicManager, DeathPutsTheShieldAndBlizzardAway) {
  Spells s;
  s.magic->UnlockAllMagic();
  s.Travel(RenderingMode::Dungeons);
  s.Frames(3.2f, false);
  ASSERT_TRUE(s.magic->blizzard.active);
  // With the shield up the blade would be absorbed. It is put away and health cut to 10, so that
  // the hit of 30 is sure to kill.
  s.magic->bubbleShield.DeactivateShield();
  s.life->hp = 10.0f;
  s.Hit();
  EXPECT_FALSE(s.life->alive);
  EXPECT_FALSE(s.magic->blizzard.active);
  EXPECT_FALSE(s.magic->spinningSword.active);
  EXPECT_FALSE(s.magic->bubbleShield.active);
}

TEST(MagicManager, AutoParryAnswersYesAboutOneTimeInFourReproduciblyForASeed) {
  // Each call builds a new world from the seed and returns the number of yes answers in 10000,
  // together with the first 64 answers as a string of 1s and 0s.
  auto draws = [](uint64_t seed) {
    test::TestWorldOptions o;
    o.seed = seed;
    Spells s(std::move(o));
    std::string seq;
    int yes = 0;
    for (int i = 0; i < 10000; ++i) {
      const bool p = s.magic->autoParry.AutoParryActive();
      yes += p;
      if (i < 64) seq += p ? '1' : '0';
    }
    return std::make_pair(yes, seq);
  };
  const auto [yes, seq] = draws(7);
  // The standard deviation for 10000 draws at 0.26 is about 0.0044, so the tolerance is a little
  // over three of them.
  EXPECT_NEAR(yes / 10000.0, 0.26, 0.015);
  // Equal counts could be chance, so the order of the first answers is compared between two
  // separate worlds.
  EXPECT_EQ(draws(7).second, seq);
}
