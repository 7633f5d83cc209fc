// The bot fights on the shipped world: after building up it crosses the fence to the camps and
// kills every kind of enemy and the skeleton king within ten minutes, the same way for the same
// seed; the hero's deaths cost nothing that was saved.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ShippedWorld.h"
#include "world/DialogueSystem.h"
#include "app/Autoplay.h"
#include "enemies/Enemy.h"
#include "engine/physics/RigidBody.h"
#include "player/LifeManager.h"
#include "player/MovementController.h"

using app::Autoplay;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::vector<std::string> TenMinutes(uint64_t seed) {
  test::TestWorldOptions o;
  o.seed = seed;
  test::TestWorld tw(std::move(o));
  std::vector<std::string> lines;
  if (!e2e::Boot(tw)) return {"boot failed"};
  Autoplay bot(tw.world(), [&](const std::string& line) { lines.push_back(line); });
  for (long f = 0; f < static_cast<long>(600.0f / kFrame); ++f) {
    tw.Step();
    bot.Tick();
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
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
    if (e->aliveOnStart) EXPECT_TRUE(e->IsAlive()) << e->sceneObject().name();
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
