// The bosses from their shipped prefabs and controllers: the slime and knight bosses' six-state
// machines, woken only by their clips; the shroom boss's cycle of slaps, spores and rests; what
// every boss shares (the named bar, no damage while tired, invulnerability, the respawn's end
// of the fight, the boss upgrades).
#include <gtest/gtest.h>

#include "EnemyFixtures.h"
#include "core/SaveManager.h"
#include "enemies/BossLifebar.h"
#include "enemies/KnightBossEnemy.h"
#include "enemies/Projectile.h"
#include "enemies/ShroomBossEnemy.h"
#include "enemies/SlimeBossEnemy.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "player/AttributeManager.h"

using namespace enemy_test;

namespace {

// A boss of `kind` 12 units in front of the hero, spawned and asleep.
struct BossArena : Arena {
  explicit BossArena(const std::string& prefab, const std::string& kind, const std::string& fields = "")
      : Arena(Options(prefab, kind, fields)) {
    // Arena's constructor has already loaded the scene and run the first frame, so `enemy` is set
    // here. Spawn comes after that, and one more step runs before a test looks at the boss.
    enemy->Spawn();
    tw.Step();
  }
  static EnemyOptions Options(const std::string& prefab, const std::string& kind, const std::string& fields) {
    EnemyOptions o;
    o.prefab = prefab;
    o.kind = kind;
    o.fields = fields;
    o.position = Vector3(0.0f, 0.0f, 12.0f);
    return o;
  }
  // The hero walks into the boss's sight.
  void Wake() {
    // Half the starting distance, measured from where the boss's body is now, so a test can wake
    // it again after it has moved or been respawned.
    MoveHero(Position() + Vector3(0.0f, 0.0f, -6.0f));
    // Three frames are enough to be sighted but too few for the wake-up clip to end. The slime is
    // still in Sleep after this, so tests that need Idle must advance through the clip as well.
    tw.Step(3);
  }
  BossLifebar& Bar() { return *tw->FindFirst<BossLifebar>(); }
  float Yaw() const { return enemy->transform().eulerAngles().y; }
};

// These casts are unchecked: the arena must have been built with the matching prefab and kind. The
// test that mixes kinds uses dynamic_cast instead.
SlimeBossEnemy& Slime(BossArena& a) { return *static_cast<SlimeBossEnemy*>(a.enemy); }
KnightBossEnemy& Knight(BossArena& a) { return *static_cast<KnightBossEnemy*>(a.enemy); }
ShroomBossEnemy& Shroom(BossArena& a) { return *static_cast<ShroomBossEnemy*>(a.enemy); }

// Wakes the boss through its `wakeClip` seconds of wake-up clip, then sets it attacking and lets
// its attack clip run for `attackTime` seconds.
template <class B, class States>
void RunAttackClip(BossArena& a, B& boss, States attack, float wakeClip, float attackTime) {
  // Setting the state and the trigger by hand skips the boss's own draw between its patterns, so
  // the attack is certain. Callers pass a high patternCounterLimit so that idle does not choose
  // something first, and nothing here schedules the Tired call that ends the attack.
  a.Wake();
  a.tw.Advance(wakeClip);
  boss.state = attack;
  boss.anim->SetTrigger("Attack");
  a.tw.Advance(attackTime);
}

// Adds both counters, so a reward shows in the total whichever of the two holds it when a test
// looks.
int Xp() { return ExperienceBar::instance->experienceGained + ExperienceBar::instance->currentExperience; }

const char* kSlime = "prefabs/SlimeBoss";
const char* kKnight = "prefabs/KnightBoss";
const char* kShroom = "prefabs/ShroomBoss";

}  // namespace

// ---------------------------------------------------------------- the slime boss

TEST(SlimeBossEnemy, SleepsUntilItsWakeUpClipCallsIdleAndShowsItsNamedBar) {
  // A limit of 100 seconds keeps the idle boss from drawing an attack, so the state seen at the
  // end is the one its clip left.
  BossArena a(kSlime, "SlimeBossEnemy", "\"patternCounterLimit\": 100");
  auto& boss = Slime(a);
  a.tw.Advance(3.0f);
  EXPECT_EQ(boss.state, SlimeBossStates::Sleep) << "nothing in the code wakes it";
  EXPECT_FALSE(a.Bar().isActive);

  a.Wake();
  EXPECT_EQ(boss.state, SlimeBossStates::Sleep) << "sighted, it is still waking";
  EXPECT_TRUE(a.Bar().isActive);
  // The bar writes names in capitals, so the text is compared in that form.
  EXPECT_EQ(a.Bar().bossName->text, "SLIME MOTHER");
  EXPECT_EQ(a.hero.life->currentBoss.get(), &boss);
  a.tw.Advance(1.3f);
  EXPECT_EQ(boss.state, SlimeBossStates::Idle) << "the wake-up clip ended by calling Idle";
}

TEST(SlimeBossEnemy, MovesBetweenItsStatesAsTheTableSays) {
  struct Case {
    const char* what;
    SlimeBossStates from;
    std::function<void(BossArena&)> event;
    SlimeBossStates to;
  };
  // Each row puts the boss in `from`, runs the event and compares with `to`. The row on the end of
  // tiredness starts from Idle because its event calls Tired itself; what it checks is the way
  // back.
  const std::vector<Case> cases = {
      {"idle past its limit draws a hop series or the volley", SlimeBossStates::Idle,
       [](BossArena& a) { a.tw.Advance(0.6f); }, SlimeBossStates::Jump},
      {"the volley ends tired two seconds on", SlimeBossStates::Attack,
       [](BossArena& a) {
         // Writing the state directly schedules nothing, so the row queues the delayed call itself
         // and waits 0.05 s past it.
         Slime(a).Invoke("Tired", SlimeBossEnemy::kAttackTime);
         a.tw.Advance(2.05f);
       },
       SlimeBossStates::Tired},
      {"a landing keeps it hopping", SlimeBossStates::Jump, [](BossArena& a) { Slime(a).JumpAttack(); },
       SlimeBossStates::Jump},
      {"grounded after three hops it is tired at once", SlimeBossStates::Jump,
       [](BossArena& a) {
         // Three hops are already counted and the boss stands on the ground, so a single frame
         // must make it tired.
         Slime(a).jumps = 3;
         a.tw.Step();
       },
       SlimeBossStates::Tired},
      {"tired ends in idle after its time", SlimeBossStates::Idle,
       [](BossArena& a) {
         Slime(a).Tired();
         // Only 0.05 s of idle follows the rest, well under the 0.5 s limit set below, so the boss
         // cannot have drawn its next pattern yet.
         a.tw.Advance(Slime(a).tiredTime + 0.05f);
       },
       SlimeBossStates::Idle},
      {"death", SlimeBossStates::Tired, [](BossArena& a) { Slime(a).Die(); }, SlimeBossStates::Dead},
      {"the death clip puts it to sleep", SlimeBossStates::Dead, [](BossArena& a) { Slime(a).DieFeel(); },
       SlimeBossStates::Sleep},
      {"a despawn", SlimeBossStates::Jump, [](BossArena& a) { Slime(a).Despawn(); }, SlimeBossStates::Sleep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BossArena a(kSlime, "SlimeBossEnemy", "\"patternCounterLimit\": 0.5");
    a.Wake();
    a.tw.Advance(1.3f);
    auto& boss = Slime(a);
    boss.state = c.from;
    // Idle time gathered since waking must not count: from zero, the 0.6 s of the first row passes
    // the 0.5 s limit once.
    boss.patternCounter = 0.0f;
    c.event(a);
    // The draw between hops and volley is random, so the one row going from Idle to Jump accepts
    // either result. The other rows must match exactly.
    if (c.from == SlimeBossStates::Idle && c.to == SlimeBossStates::Jump)
      EXPECT_TRUE(boss.state == SlimeBossStates::Jump || boss.state == SlimeBossStates::Attack);
    else
      EXPECT_EQ(boss.state, c.to);
  }
}

TEST(SlimeBossEnemy, HopsThreeTimesThroughItsClipLandingWithAStompThenGoesTired) {
  // The long tiredTime holds the boss in Tired after the loop, so the final checks do not race its
  // return to idle.
  BossArena a(kSlime, "SlimeBossEnemy", "\"patternCounterLimit\": 100, \"tiredTime\": 50");
  auto& boss = Slime(a);
  a.Wake();
  a.tw.Advance(1.3f);
  boss.state = SlimeBossStates::Jump;
  int landings = 0, stompFrames = 0;
  bool wasUp = false;
  const Vector3 start = a.Position();
  // At 60 steps a second this allows 8 seconds, a bound in case the boss never leaves Jump.
  // Normally the loop ends on the frame it turns tired.
  for (int i = 0; i < 60 * 8 && boss.state == SlimeBossStates::Jump; ++i) {
    // The hero is held 7 units from the starting point, not from the boss, so the hops have a
    // fixed goal and the distance covered can be measured.
    a.MoveHero(start + Vector3(0.0f, 0.0f, -7.0f));
    a.tw.Step();
    // `wasUp` holds the previous frame, so the first frame off the ground is left out and the
    // collider is checked from the second one on.
    if (!boss.onGround && wasUp) {
      EXPECT_FALSE(boss.col->enabled()) << "out of reach of the sword in the air";
      EXPECT_LE(boss.jumps, 3) << "never a fourth hop";
    }
    // A landing is the change from airborne to grounded between two frames, so standing on the
    // ground is not counted again.
    if (wasUp && boss.onGround) ++landings;
    wasUp = !boss.onGround;
    stompFrames += boss.hitCol->enabled();
    EXPECT_NEAR(a.Position().y, 0.0f, 1e-4f) << "it slides on the floor; the clip does the hop";
  }
  EXPECT_EQ(landings, 3);
  EXPECT_EQ(boss.state, SlimeBossStates::Tired);
  EXPECT_EQ(boss.jumps, 0);
  // 0.1 s is about 6 frames at 60 a second. Allowing 3 to 7 for each of three landings gives 9 to
  // 21, with room at the bottom because the loop stops counting once the boss is tired.
  EXPECT_GE(stompFrames, 3 * 3) << "a stomp box of 0.1 s at each landing";
  EXPECT_LE(stompFrames, 3 * 7);
  EXPECT_LT(a.Position().z, start.z - 3.0f) << "the hops carried it at the hero";
  EXPECT_TRUE(boss.tiredIndicator->activeSelf());
}

TEST(SlimeBossEnemy, TheVolleyFiresEveryProjectileAlongItsOwnDirectionFromTheAttackClip) {
  BossArena a(kSlime, "SlimeBossEnemy", "\"patternCounterLimit\": 100");
  auto& boss = Slime(a);
  // 1.3 s brings the slime through its wake-up clip, and 0.8 s of the attack clip is enough for
  // the shots to leave.
  RunAttackClip(a, boss, SlimeBossStates::Attack, 1.3f, 0.8f);
  int flying = 0;
  Vector3 sum(0.0f);
  for (const Ref<Projectile>& p : boss.projectiles) {
    flying += p->inUse;
    // Eight unit vectors evenly spread cancel out, while a ring with one shot missing would sum to
    // length 1. A missile at rest would normalise to NaN and fail the comparison below too.
    sum += glm::normalize(p->rb->velocity());
  }
  EXPECT_EQ(flying, 8);
  EXPECT_LT(glm::length(sum), 0.1f) << "a ring of shots all round";
}

// ---------------------------------------------------------------- the knight boss

TEST(KnightBossEnemy, MovesBetweenItsStatesAsTheTableSays) {
  struct Case {
    const char* what;
    KnightBossStates from;
    std::function<void(BossArena&)> event;
    KnightBossStates to;
    const char* pending;  // a delayed call that must be waiting afterwards
  };
  // Unlike the slime, whose DieFeel returns it to Sleep, the knight stays Dead after its death
  // clip. The rows also name the delayed call that must be queued; an empty string skips that
  // check.
  const std::vector<Case> cases = {
      {"one landing: tired at once and properly two seconds on", KnightBossStates::Jump,
       [](BossArena& a) { Knight(a).JumpAttack(); }, KnightBossStates::Tired, "Tired"},
      {"tired ends in idle", KnightBossStates::Idle,
       [](BossArena& a) {
         Knight(a).Tired();
         a.tw.Advance(Knight(a).tiredTime + 0.05f);
       },
       KnightBossStates::Idle, ""},
      {"the spin is ended by a tired call five to seven seconds on", KnightBossStates::Idle,
       [](BossArena& a) {
         a.tw.Step();
         // The choice between leap and spin is random. Each time a leap comes up the knight is put
         // back to Idle with its counter far past the limit of 100, and the draw is repeated until
         // it spins.
         while (Knight(a).state == KnightBossStates::Idle || Knight(a).state == KnightBossStates::Jump) {
           Knight(a).state = KnightBossStates::Idle;
           Knight(a).patternCounter = 1000.0f;
           a.tw.Step();
         }
       },
       KnightBossStates::Attack, "Tired"},
      {"death", KnightBossStates::Attack, [](BossArena& a) { Knight(a).Die(); }, KnightBossStates::Dead, ""},
      {"the death clip leaves it dead", KnightBossStates::Dead, [](BossArena& a) { Knight(a).DieFeel(); },
       KnightBossStates::Dead, ""},
      {"a despawn", KnightBossStates::Tired, [](BossArena& a) { Knight(a).Despawn(); }, KnightBossStates::Sleep, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BossArena a(kKnight, "KnightBossEnemy", "\"patternCounterLimit\": 100");
    a.Wake();
    // The knight's wake-up is given 1.5 s where the slime's gets 1.3 s. The assertion after it
    // stops the row if the clip has not yet reached Idle.
    a.tw.Advance(1.5f);
    ASSERT_EQ(Knight(a).state, KnightBossStates::Idle) << "woken by its clip";
    Knight(a).state = c.from;
    c.event(a);
    EXPECT_EQ(Knight(a).state, c.to);
    if (*c.pending) {
      EXPECT_TRUE(Knight(a).IsInvoking(c.pending));
    }
    // Tired is a delayed call, and one left in the queue would still fire on a boss that is
    // already dead.
    if (c.to == KnightBossStates::Dead) {
      EXPECT_FALSE(Knight(a).IsInvoking("Tired")) << "no pending pattern";
    }
  }
}

TEST(KnightBossEnemy, WaitsWithoutTurningUntilItsLimitThenLeapsOrSpins) {
  BossArena a(kKnight, "KnightBossEnemy", "\"patternCounterLimit\": 1.0");
  auto& boss = Knight(a);
  a.Wake();
  a.tw.Advance(1.5f);
  ASSERT_EQ(boss.state, KnightBossStates::Idle);
  // The hero goes from in front of the knight to 6 units along x at its side, a quarter turn away,
  // so any turning would show clearly in the yaw.
  a.MoveHero(a.Position() + Vector3(6.0f, 0.0f, 0.0f));
  const float yaw = a.Yaw();
  a.tw.Advance(0.8f);
  EXPECT_EQ(boss.state, KnightBossStates::Idle);
  EXPECT_NEAR(a.Yaw(), yaw, 0.01f) << "idle, the knight does not turn to the hero";
  // 0.8 s and 0.5 s make 1.3 s in all, past the 1.0 s limit. The choice is random, so the test
  // only asks that Idle was left.
  a.tw.Advance(0.5f);
  EXPECT_NE(boss.state, KnightBossStates::Idle) << "past its limit it chose";
}

TEST(KnightBossEnemy, TheLeapLiftsTheModelAndLandsThroughTheClipTheSpinWhirlsAndHurts) {
  {
    BossArena a(kKnight, "KnightBossEnemy", "\"patternCounterLimit\": 100");
    auto& boss = Knight(a);
    a.Wake();
    a.tw.Advance(1.5f);
    // Only the state is set; the knight must start its leap from that alone. The loop then runs
    // until the state changes or 4 seconds pass.
    boss.state = KnightBossStates::Jump;
    float highest = 0.0f;
    for (int i = 0; i < 60 * 4 && boss.state == KnightBossStates::Jump; ++i) {
      a.tw.Step();
      // The height is read from the model's local position, because the clip lifts the model
      // inside the boss object.
      highest = std::max(highest, boss.model->transform().localPosition().y);
    }
    EXPECT_GT(highest, 6.5f) << "a high leap";
    EXPECT_EQ(boss.state, KnightBossStates::Tired) << "the leap clip landed it";
    EXPECT_TRUE(boss.onGround);
    EXPECT_TRUE(boss.col->enabled());
  }
  {
    BossArena a(kKnight, "KnightBossEnemy", "\"patternCounterLimit\": 100");
    auto& boss = Knight(a);
    // The second half uses a fresh arena, so nothing of the leap carries over into the spin.
    RunAttackClip(a, boss, KnightBossStates::Attack, 1.5f, 0.6f);
    ASSERT_TRUE(boss.spinning) << "the attack clip started the spin";
    a.tw.Step(2);
    // The spin is read back from the rigid body, so a cap on angular velocity in the physics would
    // show up here as a lower rate.
    EXPECT_NEAR(a.Body().angularVelocity().y, KnightBossEnemy::kSpinRate, 0.2f) << "past the default cap";
    EXPECT_TRUE(boss.hitCol->enabled());
    // The bouncy material belongs to the spin alone: it is on the collider while spinning and must
    // be gone once the knight is tired.
    EXPECT_EQ(boss.col->material, boss.bounciness);
    // Tired is called directly instead of waiting the five to seven seconds after which the spin
    // would end by itself.
    boss.Tired();
    a.tw.Step(2);
    EXPECT_FALSE(boss.hitCol->enabled()) << "tired, it does no harm";
    EXPECT_EQ(boss.col->material, nullptr);
    EXPECT_FLOAT_EQ(a.Body().angularVelocity().y, 0.0f);
  }
}

// ---------------------------------------------------------------- every boss

TEST(Boss, TiredItDoesNoDamageAndTakesHitsInvulnerableItTakesNoneAndItsBarStaysStill) {
  struct Case {
    const char* prefab;
    const char* kind;
    bool invulnerable;
  };
  for (const Case c : {Case{kSlime, "SlimeBossEnemy", false}, Case{kKnight, "KnightBossEnemy", false},
                       Case{kSlime, "SlimeBossEnemy", true}, Case{kShroom, "ShroomBossEnemy", true}}) {
    SCOPED_TRACE(fmt::format("{} invulnerable {}", c.kind, c.invulnerable));
    // fmt writes a bool as true or false, which is valid JSON. The shroom is given no
    // patternCounterLimit; its cycle is set by other fields, attacksToTire and timeBetweenAttacks.
    BossArena a(c.prefab, c.kind,
                fmt::format("\"invulnerable\": {}{}", c.invulnerable,
                            c.kind == std::string("ShroomBossEnemy") ? "" : ", \"patternCounterLimit\": 100"));
    a.Wake();
    a.tw.Advance(1.5f);
    // The cast gives null for another kind, so each line acts on its own boss only, and the shroom
    // is left to its own cycle.
    if (auto* s = dynamic_cast<SlimeBossEnemy*>(a.enemy)) s->Tired();
    if (auto* k = dynamic_cast<KnightBossEnemy*>(a.enemy)) k->Tired();
    a.tw.Advance(0.4f);
    EXPECT_FALSE(a.enemy->hitCol->enabled());
    const float hp = a.enemy->hp;
    a.Strike();
    if (c.invulnerable) {
      EXPECT_FLOAT_EQ(a.enemy->hp, hp);
      // Tweens are looked up by the id of the object they move, so this asks whether the bar's
      // pivot is being shaken.
      EXPECT_FALSE(a.tw->tweens().IsTweening(a.Bar().pivot->sceneObject().instanceId())) << "no shake";
    } else {
      EXPECT_FLOAT_EQ(a.enemy->hp, hp - 3.0f) << "the sword's damage";
    }
    a.Strike("PlayerTool");
    if (!c.invulnerable) {
      // Both hits count from the same `hp`: 3 for the sword and 0.5 for the tool make 3.5. The
      // hand's damage of 3 is the same in both strikes, so the tag decides what is taken.
      EXPECT_FLOAT_EQ(a.enemy->hp, hp - 3.5f) << "a tool strikes for 0.5";
    }
  }
}

TEST(Boss, DeathHidesTheBarGivesTwentyAndTellsOnceAndTheRespawnEndsALiveFightOnly) {
  // With 6 hp, two sword strikes of 3 kill it exactly.
  BossArena a(kSlime, "SlimeBossEnemy", "\"patternCounterLimit\": 100, \"hp\": 6");
  auto& boss = Slime(a);
  int killed = 0;
  boss.enemyKilled.Add([&](Enemy*) { ++killed; });
  a.Wake();
  a.tw.Advance(1.3f);
  // Read before the strikes, so that the reward is measured as a difference and the starting
  // experience does not matter.
  const int xp = Xp();
  a.Strike();
  a.Strike();
  a.tw.Advance(0.3f);
  EXPECT_FALSE(boss.alive);
  EXPECT_EQ(boss.state, SlimeBossStates::Dead);
  EXPECT_FALSE(a.Bar().isActive);
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(Xp(), xp + 20) << "the boss's reward, not the enemies' 10";
  // Together with the 0.3 s above this gives the death clip 1.5 s to reach the point where it
  // hides the model.
  a.tw.Advance(1.2f);
  EXPECT_FALSE(boss.model->activeSelf()) << "the death clip hid it";

  // Dying later elsewhere hands out nothing more for a boss already beaten.
  a.hero.life->Respawn();
  EXPECT_EQ(Xp(), xp + 20);

  // A fight still on ends with the hero's respawn.
  boss.Spawn();
  // Spawn revives the same boss object, and Wake brings the hero into its sight again. The fight
  // has to be live before the second respawn, or that respawn would prove nothing.
  a.tw.Step();
  a.Wake();
  ASSERT_TRUE(boss.alive);
  a.hero.life->Respawn();
  EXPECT_FALSE(boss.alive);
  EXPECT_EQ(boss.state, SlimeBossStates::Dead);
  EXPECT_FALSE(a.Bar().isActive);
  EXPECT_FALSE(boss.col->enabled());
  // The listener added at the start is still attached, so a second kill event would have made this
  // 2.
  EXPECT_EQ(killed, 1) << "a fast death is no kill";
}

TEST(Boss, BossUpgradesAddToItsBonusAndAreKeptUnderDamageToBosses) {
  BossArena a(kKnight, "KnightBossEnemy", "\"patternCounterLimit\": 100");
  a.tw.Advance(0.1f);
  a.tw->FindFirst<AttributeManager>()->upgradeDamageToBosses.Invoke(2.0f);
  // Two things must follow from one upgrade: the boss at hand takes the bonus, and the store holds
  // it under the bosses' own key.
  EXPECT_FLOAT_EQ(a.enemy->damageReceivedAttribute, 2.0f);
  EXPECT_FLOAT_EQ(LevelManager::Store()->LoadFloat(Boss::kBossDamageBonusKey), 2.0f);
  a.tw->FindFirst<AttributeManager>()->upgradeDamageToEnemies.Invoke(5.0f);
  // If the boss listened to this upgrade as well, its bonus of 2 would have changed, to 7 if the 5
  // were added.
  EXPECT_FLOAT_EQ(a.enemy->damageReceivedAttribute, 2.0f) << "the enemies' upgrades are not for bosses";
}

// ---------------------------------------------------------------- the shroom boss

namespace {

struct Seen {
  int slaps = 0;
  int spores = 0;
  bool rested = false;
};

// Watches `seconds` of the fight: a slap moves the marker out, spores put projectiles in flight.
Seen Watch(BossArena& a, float seconds, const Vector3& heroAt) {
  auto& boss = Shroom(a);
  Seen seen;
  // Attacks are counted on the frame they begin, by comparing with the previous frame. Volleys
  // whose missiles overlap in flight count as one.
  bool circleOut = false, sporesOut = false;
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    // Placing the hero anew each frame also clears his velocity, so neither a hit nor a fall can
    // change the distance under test.
    a.MoveHero(heroAt);
    a.tw.Step();
    const bool out = boss.circle->transform().localPosition().z > 12.0f;
    if (out && !circleOut) ++seen.slaps;
    circleOut = out;
    bool flying = false;
    for (const Ref<Projectile>& p : boss.projectiles) flying |= p->inUse;
    if (flying && !sporesOut) ++seen.spores;
    sporesOut = flying;
    // Once set this stays set, so even a short rest within the watched time is remembered.
    seen.rested |= boss.tired;
  }
  return seen;
}

}  // namespace

TEST(ShroomBossEnemy, AlwaysSporesAHeroWhoKeepsHisDistanceAndMixesBothUpClose) {
  {
    BossArena a(kShroom, "ShroomBossEnemy", "\"attacksToTire\": 100, \"timeBetweenAttacks\": 0.5");
    a.Wake();
    // 16 units is just past the 15-unit limit. An attack cycle takes about 0.5 + 3.1 = 3.6 s, so
    // 30 s holds about eight, and at least 6 are asked for.
    const Seen far = Watch(a, 30.0f, a.Position() + Vector3(0.0f, 0.0f, -16.0f));
    EXPECT_GE(far.spores, 6);
    EXPECT_EQ(far.slaps, 0) << "beyond 15 units only spores";
  }
  {
    BossArena a(kShroom, "ShroomBossEnemy", "\"attacksToTire\": 100, \"timeBetweenAttacks\": 0.5");
    a.Wake();
    const Seen near = Watch(a, 40.0f, a.Position() + Vector3(0.0f, 0.0f, -5.0f));
    EXPECT_GE(near.slaps, 1);
    EXPECT_GE(near.spores, 1);
    // 40 s holds about eleven cycles of 3.6 s. Which attack comes is random up close, so the test
    // asks for one of each and at least 8 together.
    EXPECT_GE(near.slaps + near.spores, 8);
  }
}

TEST(ShroomBossEnemy, RestsAfterItsAttackCountAtOnceWithNoneAndAgainAfterEveryRest) {
  struct Case {
    int attacksToTire;
    float restBy;  // seconds after waking by which it is resting
  };
  // For two attacks each cycle is 0.5 s of waiting and 3.1 s of attack, so 2 * 3.6 + 0.2 = 7.4 s.
  // With a count of zero the boss rests almost as soon as it wakes.
  for (const Case c : {Case{2, 2 * (0.5f + 3.1f) + 0.2f}, Case{0, 0.1f}}) {
    SCOPED_TRACE(c.attacksToTire);
    BossArena a(kShroom, "ShroomBossEnemy",
                fmt::format("\"attacksToTire\": {}, \"timeBetweenAttacks\": 0.5, \"tiredTime\": 3", c.attacksToTire));
    auto& boss = Shroom(a);
    a.Wake();
    EXPECT_FALSE(boss.asleep);
    a.tw.Advance(c.restBy);
    EXPECT_TRUE(boss.tired);
    EXPECT_TRUE(boss.anim->GetBool("Tired"));
    EXPECT_TRUE(boss.tiredIndicator->activeSelf());
    a.tw.Advance(1.5f);
    // Adding 360 before the remainder brings a yaw of -180 to 180, so both ways of writing the
    // same heading pass.
    EXPECT_NEAR(std::fmod(a.Yaw() + 360.0f, 360.0f), 180.0f, 1.0f) << "turned away to rest";
    const float hp = boss.hp;
    a.Strike();
    EXPECT_LT(boss.hp, hp) << "open to hits while resting";
    // 1.5 s, the strike's three frames and 1.7 s make about 3.25 s, just past the 3 s rest. By
    // then the boss with an attack count is free, and the one with none is already in its next
    // rest.
    a.tw.Advance(1.7f);
    if (c.attacksToTire == 0) {
      EXPECT_TRUE(boss.tired) << "straight back to rest";
      EXPECT_TRUE(boss.tiredIndicator->activeSelf()) << "with its mark";
    } else {
      EXPECT_FALSE(boss.tired);
      EXPECT_FALSE(boss.tiredIndicator->activeSelf());
    }
  }
}

TEST(ShroomBossEnemy, TurnsSlowlyOnlyWhenNotAsleepRestingCommittedOrDead) {
  struct Case {
    const char* what;
    std::function<void(ShroomBossEnemy&)> set;
    bool turns;
  };
  const std::vector<Case> cases = {
      {"free", [](ShroomBossEnemy&) {}, true},
      {"asleep", [](ShroomBossEnemy& b) { b.asleep = true; }, false},
      {"resting", [](ShroomBossEnemy& b) { b.tired = true; }, false},
      {"committed", [](ShroomBossEnemy& b) { b.commited = true; }, false},
      {"dead", [](ShroomBossEnemy& b) { b.dead = true; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With 100 seconds between attacks none begins during the test, so a commitment can only come
    // from the row itself.
    BossArena a(kShroom, "ShroomBossEnemy", "\"attacksToTire\": 100, \"timeBetweenAttacks\": 100");
    auto& boss = Shroom(a);
    a.Wake();
    // All four flags are cleared first, so each row blocks turning through its own flag alone.
    boss.asleep = boss.tired = boss.commited = boss.dead = false;
    c.set(boss);
    EXPECT_EQ(boss.CanTurn(), c.turns);
    a.MoveHero(a.Position() + Vector3(8.0f, 0.0f, 0.0f));
    const float yaw = a.Yaw();
    const Vector3 at = a.Position();
    a.tw.Advance(0.5f);
    if (c.turns) {
      // The turn is slow, so half a second only has to show more than 5 degrees of the way to a
      // hero standing well off to the side.
      EXPECT_GT(std::abs(a.Yaw() - yaw), 5.0f);
    } else {
      EXPECT_NEAR(a.Yaw(), yaw, 0.01f);
    }
    EXPECT_LT(glm::distance(a.Position(), at), 0.01f) << "it never walks";
  }
}

TEST(ShroomBossEnemy, AVolleyFiresOnlyAsManySporesAsAreFreeAndTheyComeBack) {
  BossArena a(kShroom, "ShroomBossEnemy", "\"attacksToTire\": 100, \"timeBetweenAttacks\": 100");
  auto& boss = Shroom(a);
  a.Wake();
  ASSERT_EQ(boss.projectiles.size(), 21u) << "gathered from the pool, inactive ones too";
  // 19 of the 21 missiles are put in flight by hand, which leaves exactly two for the boss's own
  // volley.
  for (size_t i = 0; i < 19; ++i) boss.projectiles[i]->Shoot(Vector3(0, 0, 1), 1.0f, true, 5.0f);
  boss.SporeAttackAction();
  int flying = 0;
  for (const Ref<Projectile>& p : boss.projectiles) flying += p->inUse;
  EXPECT_EQ(flying, 21) << "the first volley took the two left";
  a.tw.Advance(1.0f);
  a.tw.Advance(1.2f);
  int late = 0;
  // Only the last two missiles were fired by the boss. The first 19 were launched by the test with
  // other values, so they are left out. The two advances make 2.2 s.
  for (size_t i = 19; i < 21; ++i) late += boss.projectiles[i]->inUse;
  EXPECT_EQ(late, 0) << "back in the pool after 2 s";
}

TEST(ShroomBossEnemy, DeathStopsTheCycleButAnAttackUnderWayFinishes) {
  BossArena a(kShroom, "ShroomBossEnemy", "\"attacksToTire\": 100, \"timeBetweenAttacks\": 0.2, \"hp\": 3");
  auto& boss = Shroom(a);
  a.Wake();
  a.tw.Advance(2.3f);  // into the committed part of the first attack
  ASSERT_TRUE(boss.commited);
  // With 3 hp one sword strike kills, and it lands while the attack is committed.
  a.Strike();
  a.tw.Advance(0.3f);
  EXPECT_TRUE(boss.dead);
  EXPECT_FALSE(a.Bar().isActive);
  // The attack began about 0.2 s after waking and lasts about 3.1 s. By now more than 5 s have
  // passed, so it must be over.
  a.tw.Advance(2.5f);
  EXPECT_FALSE(boss.commited) << "the attack ran to its end";
  // A living boss would need about 3.3 s for each cycle at this setting, so 8 s leaves room for
  // two more attacks if the cycle had gone on.
  const Seen after = Watch(a, 8.0f, a.Position() + Vector3(0.0f, 0.0f, -5.0f));
  EXPECT_EQ(after.slaps + after.spores, 0) << "no further attacks";
  EXPECT_FALSE(boss.model->activeSelf()) << "the death clip hid it";
}
