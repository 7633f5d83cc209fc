// The bot fights on the shipped world: after building up it crosses the fence to the camps and
// kills every kind of enemy and the skeleton king within ten minutes, the same way for the same
// seed; the hero's deaths cost nothing that was saved; low on health it backs off to heal; the
// king's speech, met on the way to him, is tapped through at once. It
// runs the Sparring Ring twice and, from a save with Birch Shore discovered, beats the boss of the
// Slime Burrow, reporting the boss's phases, the kills and the challenge's steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ShippedWorld.h"
#include "buildings/Door.h"
#include "enemies/Boss.h"
#include "enemies/ShroomBossEnemy.h"
#include "enemies/EnemyDamageBox.h"
#include "engine/physics/Collider.h"
#include "world/Challenge.h"
#include "world/ReachSpot.h"
#include "world/DialogueSystem.h"
#include "app/Autoplay.h"
#include "app/autoplay/Bot.h"
#include "app/autoplay/BossFightGoal.h"
#include "app/autoplay/ChallengeGoal.h"
#include "app/autoplay/LandNavigator.h"
#include "app/autoplay/LeaveInteriorGoal.h"
#include "core/LevelManager.h"
#include "app/autoplay/FightCampsGoal.h"
#include "enemies/Enemy.h"
#include "engine/physics/RigidBody.h"
#include "engine/run/Time.h"
#include "player/LifeManager.h"
#include "player/MovementController.h"

using app::Autoplay;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::vector<std::string> Play(uint64_t seed, float seconds) {
  test::TestWorldOptions o;
  o.seed = seed;
  test::TestWorld tw(std::move(o));
  std::vector<std::string> lines;
  if (!e2e::Boot(tw)) return {"boot failed"};
  Autoplay bot(tw.world(), [&](const std::string& line) { lines.push_back(line); });
  for (long f = 0; f < static_cast<long>(seconds / kFrame); ++f) {
    tw.Step();
    bot.Tick();
  }
  return lines;
}

std::vector<std::string> TenMinutes(uint64_t seed) { return Play(seed, 600.0f); }

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

int Count(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& l : lines) n += l.find(text) != std::string::npos;
  return n;
}

// A save far into the game (every land found, a forged sword and armour), booted and played
// past Play until `until` game seconds, the hero standing where he starts.
bool BuiltUp(test::TestWorld& tw, float until) {
  for (int id = 0; id < LevelManager::kLandCount; ++id) tw.store().SetInt("Land " + std::to_string(id), 1);
  tw.store().SetInt("sword", 3);
  tw.store().SetInt("armor", 2);
  if (!e2e::Boot(tw)) return false;
  e2e::Tap(tw, "Play");
  while (engine::Time::time < until) tw.Step();
  return MovementController::instance && LifeManager::instance;
}

}  // namespace

TEST(Fighting, TenMinutesOfTheBotKillEveryKindAndTheKingTheSameWayForASeed) {
  const std::vector<std::string> first = TenMinutes(7);
  std::map<std::string, int> kills;
  for (const std::string& line : first)
    for (const char* kind : {"(slime)", "(skeleton)", "(mushroom)", "(mini-boss)"})
      if (line.find("killed ") != std::string::npos && line.find(kind) != std::string::npos) ++kills[kind];
  for (const char* kind : {"(slime)", "(skeleton)", "(mushroom)", "(mini-boss)"})
    EXPECT_GE(kills[kind], 1) << kind << "\n" << Joined(first);
  EXPECT_EQ(TenMinutes(7), first) << "the transcript repeats for the seed";
}

TEST(Fighting, TheFirstMinutesArePeacefulBehindTheFence) {
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  std::vector<std::string> lines;
  Autoplay bot(tw.world(), [&](const std::string& line) { lines.push_back(line); });
  for (long f = 0; f < static_cast<long>(120.0f / kFrame); ++f) {
    tw.Step();
    bot.Tick();
  }
  for (Enemy* e : tw->FindAll<Enemy>()) {
    // The island's own camps stand behind the fence; those of other lands wait for their land.
    if (e->aliveOnStart) {
      EXPECT_TRUE(e->IsAlive()) << e->sceneObject().name();
    }
    EXPECT_FALSE(e->chase) << e->sceneObject().name();
  }
  for (const std::string& line : lines) EXPECT_EQ(line.find("hit for"), std::string::npos) << line;
}

TEST(Fighting, DyingToTheKingBringsTheHeroBackWholeAndKeepsWhatWasSaved) {
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  auto& store = tw.store();
  store.SetInt("sword", 1);
  store.SetInt("Wood", 40);
  tw.Step();
  LifeManager& life = *LifeManager::instance;
  Enemy* king = nullptr;
  for (Enemy* e : tw->FindAll<Enemy>())
    if (e->sceneObject().name() == "Skeleton King") king = e;
  ASSERT_NE(king, nullptr);
  auto* hero = life.movementController.get();
  ASSERT_NE(hero, nullptr);
  // Put the hero in front of the king and let it swing until he falls (after its speech, which
  // the skip button hurries through).
  bool died = false;
  for (int f = 0; f < 60 * 30 && !died; ++f) {
    DialogueSystem* talk = DialogueSystem::instance;
    if (talk && talk->Talking() && f % 20 == 0) talk->Skip();
    if (life.alive)
      hero->myRigidbody->setPosition(king->transform().position() + king->transform().forward() * 1.2f);
    tw.Step();
    died = !life.alive;
  }
  ASSERT_TRUE(died);
  tw.Advance(3.0f);
  EXPECT_TRUE(life.alive);
  EXPECT_FLOAT_EQ(life.hp, life.MaxHP());
  EXPECT_LT(glm::distance(hero->transform().position(), hero->GetSpawnPosition()), 0.5f);
  EXPECT_EQ(store.GetInt("sword"), 1);
  EXPECT_EQ(store.GetInt("Wood"), 40);
}

TEST(BossesAndChallenges, TheBotRunsTheSparringRingTwiceTheSameWayForASeed) {
  const std::vector<std::string> first = Play(12, 620.0f);
  const std::string all = Joined(first);
  EXPECT_GE(Count(first, "challenge Sparring Ring: step 1 of 2"), 2) << all;
  EXPECT_GE(Count(first, "challenge step 1 of 2 done"), 2) << all;
  EXPECT_GE(Count(first, "challenge step 2 of 2 done"), 2) << all;
  EXPECT_EQ(Count(first, "challenge Sparring Ring completed"), 2) << "replayable: run again after the way out\n" << all;
  EXPECT_GE(Count(first, "killed Ring "), 6) << "both runs' waves were killed\n" << all;
  EXPECT_EQ(Play(12, 620.0f), first) << "the transcript repeats for the seed";
}

TEST(BossesAndChallenges, TheShippedArenasHoldTheirBossesAndChallenges) {
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  struct Room {
    const char* boss;
    Vector3 room;
  };
  for (const Room r : {Room{"Slime Mother", {1000, -40, 0}}, Room{"Rotcap", {1150, -40, 0}},
                       Room{"Sandstone Knight", {1300, -40, 0}}}) {
    SCOPED_TRACE(r.boss);
    Boss* found = nullptr;
    for (Boss* b : tw->FindAll<Boss>(true))
      if (b->bossName == r.boss) found = b;
    ASSERT_NE(found, nullptr);
    const Vector3 at = found->transform().position();
    EXPECT_LT(std::abs(at.x - r.room.x), 20.0f);
    EXPECT_NEAR(at.y, r.room.y, 0.01f);
    EXPECT_GT(at.z - r.room.z, -12.0f) << "inside the arena part of its room";
    EXPECT_FALSE(found->alive) << "it waits until the hero walks in";
  }
  int replayable = 0, oneTime = 0;
  for (Challenge* c : tw->FindAll<Challenge>()) {
    (c->replayable ? replayable : oneTime)++;
    EXPECT_TRUE(c->challengeAreaCol->enabled()) << c->challengeName;
    ASSERT_EQ(c->steps.size(), 2u);
    EXPECT_EQ(c->steps[0].enemies.size(), 3u);
    EXPECT_TRUE(c->steps[1].reachSpot);
    EXPECT_FALSE(c->steps[1].traps.empty());
    for (const ChallengeStep& s : c->steps) EXPECT_TRUE(s.door);
  }
  EXPECT_EQ(replayable, 1);
  EXPECT_EQ(oneTime, 1);
}

TEST(Fighting, LowOnHealthAtTheCampsTheBotBacksOffBehindTheFenceHealsAndFightsAgain) {
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  std::vector<std::string> lines;
  Autoplay bot(tw.world(), [&](const std::string& line) { lines.push_back(line); });
  LifeManager* life = LifeManager::instance;
  ASSERT_NE(life, nullptr);
  // Up to the first fight at the camps.
  long f = 0;
  for (; f < static_cast<long>(420.0f / kFrame) && std::string(bot.activity()) != "fighting"; ++f) {
    tw.Step();
    bot.Tick();
  }
  ASSERT_STREQ(bot.activity(), "fighting") << Joined(lines);
  // A heavy blow (as from the king's bar) leaves him at a third of his health.
  EnemyDamageBox blow;
  blow.damage = life->hp - life->MaxHP() / 3.0f;
  life->ReceiveHit(&blow, false, true, true, true);
  bool backedOff = false, behindFence = false, healed = false, foughtAgain = false;
  for (int i = 0; i < static_cast<int>(90.0f / kFrame) && !foughtAgain; ++i) {
    tw.Step();
    bot.Tick();
    const std::string doing = bot.activity();
    backedOff |= doing == "backing off to heal";
    if (backedOff) behindFence |= life->movementController->transform().position().z < 12.0f;
    if (behindFence) healed |= life->hp >= 0.95f * life->MaxHP();
    if (healed) foughtAgain |= doing == "fighting";
  }
  EXPECT_TRUE(backedOff) << Joined(lines);
  EXPECT_GE(Count(lines, "backing off with"), 1) << Joined(lines);
  EXPECT_TRUE(behindFence) << "it waited on the safe side of the fence";
  EXPECT_TRUE(healed) << "outdoors, out of the fight, his health came back";
  EXPECT_TRUE(foughtAgain) << Joined(lines);
  EXPECT_TRUE(life->alive);
}

TEST(Fighting, TheKingsSpeechMetOnTheWayToHimIsTappedThroughAtOnceAndTheFightGoesOn) {
  test::TestWorld tw;
  // A hero who has built up for a while: a forged sword and armour.
  tw.store().SetInt("sword", 3);
  tw.store().SetInt("armor", 2);
  ASSERT_TRUE(e2e::Boot(tw));
  // Only the king is left standing, so the bot's first fight walks into his sight and speech.
  Enemy* king = nullptr;
  for (Enemy* e : tw.world().FindAll<Enemy>()) {
    if (e->sceneObject().name() == "Skeleton King") king = e;
    else if (e->IsAlive()) e->Despawn();
  }
  ASSERT_NE(king, nullptr);
  // The title screen waits until the bot may fight, so its first walks lead to the king.
  for (long f = 0; f < static_cast<long>(app::FightCampsGoal::kFightAfter / kFrame); ++f) tw.Step();
  std::vector<std::string> lines;
  Autoplay bot(tw.world(), [&](const std::string& line) { lines.push_back(line); });
  DialogueSystem* talk = DialogueSystem::instance;
  ASSERT_NE(talk, nullptr);
  for (long f = 0; f < static_cast<long>(120.0f / kFrame) && !(talk->Talking() && talk->enemyDialogue); ++f) {
    tw.Step();
    bot.Tick();
  }
  ASSERT_TRUE(talk->Talking() && talk->enemyDialogue) << "the king spoke\n" << Joined(lines);
  const size_t before = lines.size();
  const float spoke = engine::Time::time;
  // A player taps the speech away; the bot does too, whatever it was about to do.
  float talking = -1.0f, killed = -1.0f;
  for (int i = 0; i < static_cast<int>(40.0f / kFrame) && killed < 0.0f; ++i) {
    tw.Step();
    bot.Tick();
    if (talking < 0.0f && std::string(bot.activity()) == "talking") talking = engine::Time::time;
    if (!king->IsAlive()) killed = engine::Time::time;
  }
  ASSERT_GE(talking, 0.0f) << Joined(lines);
  EXPECT_LT(talking - spoke, 0.1f) << "the talk takes over in the frame the speech shows";
  const std::vector<std::string> after(lines.begin() + static_cast<long>(before), lines.end());
  EXPECT_EQ(Count(after, "skipped through a conversation"), 1) << Joined(lines);
  ASSERT_GE(killed, 0.0f) << "then he fights the king down, not giving him up\n" << Joined(lines);
  EXPECT_LT(killed - spoke, 30.0f);
  EXPECT_EQ(Count(lines, "killed Skeleton King (mini-boss)"), 1) << Joined(lines);
}

TEST(Fighting, TheCampsFightLeavesABossInItsRoomToTheBossFight) {
  test::TestWorld tw;
  ASSERT_TRUE(e2e::Boot(tw));
  Enemy* skeleton = nullptr;
  Boss* boss = nullptr;
  for (Enemy* e : tw.world().FindAll<Enemy>()) {
    if (auto* b = dynamic_cast<Boss*>(e); b && b->sceneObject().name() == "Slime Boss") boss = b;
    if (e->sceneObject().name() == "Skeleton 1") skeleton = e;
  }
  ASSERT_NE(boss, nullptr);
  ASSERT_NE(skeleton, nullptr);
  // Outdoors, with only the Slime Burrow's boss up in its room and one skeleton in his camp.
  for (Enemy* e : tw.world().FindAll<Enemy>())
    if (e != skeleton && e->IsAlive()) e->Despawn();
  boss->Spawn();
  ASSERT_TRUE(boss->IsAlive());
  app::Bot bot(tw.world(), nullptr);
  app::FightCampsGoal fight(bot);
  const float late = app::FightCampsGoal::kFightAfter + 1.0f;
  EXPECT_TRUE(fight.Wants(late)) << "the skeleton";
  skeleton->Despawn();
  EXPECT_FALSE(fight.Wants(late)) << "the boss is the boss fight's, down in its room";
}

TEST(BossesAndChallenges, FromASaveWithBirchShoreFoundTheBotBeatsTheSlimeBossAfterItsPhasesTheSameWayForASeed) {
  // A save a player reaches early: Birch Shore discovered and the sword forged once. The bot
  // builds up, goes over the bridge into the Slime Burrow and fights its boss.
  auto run = [](uint64_t seed) {
    test::TestWorldOptions o;
    o.seed = seed;
    test::TestWorld tw(std::move(o));
    tw.store().SetInt("Land 1", 1);
    tw.store().SetInt("sword", 1);
    std::vector<std::string> lines;
    if (!e2e::Boot(tw)) return std::vector<std::string>{"boot failed"};
    Autoplay bot(tw.world(), [&](const std::string& line) { lines.push_back(line); });
    for (long f = 0; f < static_cast<long>(720.0f / kFrame); ++f) {
      tw.Step();
      bot.Tick();
    }
    return lines;
  };
  const std::vector<std::string> first = run(7);
  const std::string all = Joined(first);
  EXPECT_GE(Count(first, "going to fight Slime Mother"), 1) << all;
  EXPECT_GE(Count(first, "Slime Mother is tired"), 1) << "its phases are reported\n" << all;
  EXPECT_GE(Count(first, "killed Slime Boss (boss)"), 1) << all;
  EXPECT_GE(Count(first, "beat Slime Mother"), 1) << all;
  // What the boss kept is taken on the spot, before the walk out: once the hero has left, the
  // boss is up again at his next visit and guards its chest once more. The bot used to walk
  // straight out and never won the spell in it.
  auto line = [&first](const std::string& part) {
    return std::find_if(first.begin(), first.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }) -
           first.begin();
  };
  EXPECT_LT(line("beat Slime Mother"), line("opened Burrow Chest")) << all;
  EXPECT_LT(line("opened Burrow Chest"), line("walking out through Slime Burrow Exit")) << all;
  EXPECT_EQ(run(7), first) << "the transcript repeats for the seed";
}

// The Frozen Keep's trial stands in a dungeon: from Crystal Peak the bot walks in through the
// door, runs it, and, hurt, walks back out. Health comes back only outdoors, so the camps
// fight's "back off and heal" has nothing to wait for in a room; it used to hold the hero there
// for good.
TEST(BossesAndChallenges, TheBotRunsTheTrialInTheFrozenKeepAndWalksOutHurt) {
  test::TestWorld tw;
  // Built up for a while, standing on Crystal Peak in front of the keep.
  ASSERT_TRUE(BuiltUp(tw, app::ChallengeGoal::kChallengeAfter));
  MovementController* hero = MovementController::instance;
  LifeManager* life = LifeManager::instance;
  ASSERT_TRUE(hero && life);
  hero->TeleportToDestination(engine::Vector3(30.0f, 0.0f, 186.0f), false);
  std::vector<std::string> lines;
  Autoplay bot(tw.world(), [&](const std::string& line) { lines.push_back(line); }, [](app::Bot& b) {
    b.SetNavigator(std::make_unique<app::LandNavigator>());
    std::vector<std::unique_ptr<app::BotGoal>> goals;
    goals.push_back(std::make_unique<app::ChallengeGoal>(b));
    goals.push_back(std::make_unique<app::FightCampsGoal>(b));
    goals.push_back(std::make_unique<app::LeaveInteriorGoal>(b));
    return goals;
  });
  bool hurt = false;
  for (long f = 0; f < static_cast<long>(150.0f / kFrame) && !Count(lines, "travelled to outside"); ++f) {
    tw.Step();
    bot.Tick();
    if (!hurt && Count(lines, "challenge Frozen Keep Trial completed")) {
      hurt = true;
      life->hp = 0.5f * life->MaxHP();  // the skeletons and spikes took their share
    }
  }
  const std::string all = Joined(lines);
  EXPECT_EQ(Count(lines, "walking to the challenge Frozen Keep Trial through Frozen Keep"), 1) << all;
  EXPECT_EQ(Count(lines, "travelled to a dungeon"), 1) << all;
  EXPECT_EQ(Count(lines, "challenge Frozen Keep Trial: step 2 of 2"), 1) << all;
  ASSERT_TRUE(hurt) << all;
  EXPECT_EQ(Count(lines, "walking out through Frozen Keep Exit"), 1) << all;
  EXPECT_EQ(Count(lines, "travelled to outside"), 1) << "and out again, to heal outdoors\n" << all;
}

// Rotcap never walks: the bot comes round its side, out of the slap, and there stands beside it.
// Stopping in reach left the hero facing past the boss, so his probe never saw it and the sword
// never swung; the fight went on at full health until it was given up. He turns to face it now.
TEST(BossesAndChallenges, TheBotTurnsToFaceRotcapAndBeatsItOnTheFirstTry) {
  test::TestWorld tw;
  ASSERT_TRUE(BuiltUp(tw, app::BossFightGoal::kBossAfter));
  MovementController::instance->TeleportToDestination(engine::Vector3(-188.0f, 0.0f, 0.0f), false);  // on Toad Isle
  std::vector<std::string> lines;
  Autoplay bot(tw.world(), [&](const std::string& line) { lines.push_back(line); }, [](app::Bot& b) {
    b.SetNavigator(std::make_unique<app::LandNavigator>());
    std::vector<std::unique_ptr<app::BotGoal>> goals;
    goals.push_back(std::make_unique<app::BossFightGoal>(b));
    return goals;
  });
  auto* rotcap = tw->FindFirst<ShroomBossEnemy>(true);
  ASSERT_NE(rotcap, nullptr);
  float healthWhenWoken = -1.0f, lowestAwake = 1e9f;
  for (long f = 0; f < static_cast<long>(120.0f / kFrame) && !Count(lines, "beat Rotcap"); ++f) {
    tw.Step();
    bot.Tick();
    if (rotcap->alive && !rotcap->asleep) {
      if (healthWhenWoken < 0.0f) healthWhenWoken = rotcap->hp;
      lowestAwake = std::min(lowestAwake, rotcap->hp);
    }
  }
  const std::string all = Joined(lines);
  ASSERT_GT(healthWhenWoken, 0.0f) << "the bot woke it\n" << all;
  EXPECT_LT(lowestAwake, healthWhenWoken) << "struck while awake\n" << all;
  EXPECT_EQ(Count(lines, "beat Rotcap"), 1) << all;
  EXPECT_EQ(Count(lines, "going to fight Rotcap"), 1) << "on the first try\n" << all;
}

// The rooms lie side by side on one floor far below the islands. Come into the Moonlit Sanctuary
// (on the way to a loot pile beside its door), the bot took the Frozen Keep's trial, 150 units
// off in another room, for one on his floor and walked at the sanctuary's wall until it gave
// up. In a room only what is walkable across its floor is in reach.
TEST(BossesAndChallenges, InARoomTheBotTakesOnlyAnArenaInThatRoom) {
  test::TestWorld tw;
  ASSERT_TRUE(BuiltUp(tw, app::ChallengeGoal::kChallengeAfter));
  app::Bot* bot = nullptr;
  Autoplay autoplay(tw.world(), nullptr, [&](app::Bot& b) {
    bot = &b;
    return std::vector<std::unique_ptr<app::BotGoal>>{};
  });
  const struct {
    const char* room;
    RenderingMode mode;
    engine::Vector3 arrival;
    bool wanted;
  } rooms[] = {{"the Moonlit Sanctuary", RenderingMode::Sanctuary, {1600.0f, -40.0f, -16.0f}, false},
               {"the Frozen Keep", RenderingMode::Dungeons, {1450.0f, -40.0f, -16.0f}, true}};
  for (const auto& r : rooms) {
    LevelManager::instance->StartTravel(0.1f, r.mode, r.arrival);
    for (int f = 0; f < static_cast<int>(2.0f / kFrame); ++f) {
      tw.Step();
      autoplay.Tick();
    }
    ASSERT_NE(bot, nullptr);
    ASSERT_LT(app::Bot::Flat(bot->HeroPosition(), r.arrival), 1.0f) << r.room;
    app::ChallengeGoal challenge(*bot);
    EXPECT_EQ(challenge.Wants(engine::Time::time), r.wanted) << "in " << r.room;
  }
}
