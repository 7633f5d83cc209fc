// The hero's level: experience counted one point per tick, level-ups with their rewards and
// panel, the floating texts pool, and level, experience and attributes surviving a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "PlayerFixtures.h"
#include "devtools/VelmoUtilities.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/ExpFeel.h"
#include "player/ExperienceBar.h"

using namespace player_test;

namespace {

// 8 frames a second and a point every 0.25 s: exactly two frames per counted point.
constexpr float kFrameRate = 8.0f;
// Tied to the frame rate above: a frame lasts 0.125 s, so 0.25 s is two of them. Change the rate
// and this number must follow, or the point counts in the tests below are off.
constexpr int kFramesPerTick = 2;

std::string World() { return Scene(HubAndHero() + "," + Hud()); }

// Runs one frame before handing the world over, so the tick counts in the tests start from a bar
// that has already drawn itself. A store passed in moves to the world, which lets the restart test
// open the same file twice.
std::unique_ptr<test::TestWorld> StartedWorld(std::unique_ptr<engine::KeyValueStore> store = nullptr) {
  test::TestWorldOptions o;
  o.frameRate = kFrameRate;
  o.store = std::move(store);
  auto tw = std::make_unique<test::TestWorld>(std::move(o));
  tw->LoadScene(World());
  tw->Step();
  return tw;
}

// Needs a loaded scene with the HUD, since the instance is dereferenced unchecked.
ExperienceBar& Bar() { return *ExperienceBar::instance; }
std::string TextOf(test::TestWorld& tw, const char* name) {
  return tw->Find(name, true)->GetComponent<engine::Text>()->text;
}
// Level and progress in one string: "2 10/70xp" is level 2 with 10 of the 70 points it needs. The
// "xp" ending appears once points have been counted; a bar drawn at the start or by Init has none.
std::string Shown(test::TestWorld& tw) { return TextOf(tw, "levelText") + " " + TextOf(tw, "expText"); }
void Ticks(test::TestWorld& tw, int ticks) { tw.Step(ticks * kFramesPerTick); }

}  // namespace

TEST(ExperienceBar, CurveAndNewGame) {
  // Each pair is a level and the points needed to leave it, so 60 points lead from level 1 to
  // level 2.
  const std::pair<int, int> curve[] = {{1, 60},  {2, 70},  {3, 92},  {4, 124}, {5, 167}, {6, 221},
                                       {7, 286}, {8, 361}, {9, 447}, {10, 544}, {13, 900}};
  for (auto [level, need] : curve) EXPECT_EQ(ExperienceBar::ExperienceCurve(level), need) << "level " << level;

  auto owner = StartedWorld();
  auto& tw = *owner;
  EXPECT_EQ(Shown(tw), "1 0/60");
  EXPECT_EQ(tw->Find("fill")->GetComponent<engine::Image>()->fillAmount(), 0.0f);
}

TEST(ExperienceBar, CountsOnePointPerTickAndLevelsUpWithRewards) {
  auto owner = StartedWorld();
  auto& tw = *owner;
  AttributeManager& hero = HeroAttributes();
  const float damageBefore = hero.GetCurrentSwordDamage();
  // 60 of the 70 points fill level 1 and 10 are left over, so one gain covers both the level-up
  // and the counting that goes on after it.
  Bar().GainExperience(70, Vector3(0.0f));

  // 118 frames, one point short of the level-up: no reward has been given and no experience
  // stored.
  Ticks(tw, 59);
  EXPECT_EQ(Shown(tw), "1 59/60xp");
  EXPECT_FALSE(tw.store().HasKey(ExperienceBar::SaveStrings::exp)) << "saved only once the drain is complete";
  EXPECT_EQ(hero.baseHP, 100.0f);

  Ticks(tw, 1);
  EXPECT_EQ(Shown(tw), "2 0/70xp");
  EXPECT_NEAR(tw->Find("fill")->GetComponent<engine::Image>()->fillAmount(), 0.0f, 1e-6);
  // The panel shows the values before the level-up's rewards.
  EXPECT_EQ(TextOf(tw, "hpCurrent"), "100");
  EXPECT_EQ(TextOf(tw, "hpGain"), "+10");
  EXPECT_EQ(TextOf(tw, "damageCurrent"), "1");
  EXPECT_EQ(TextOf(tw, "damageGain"), "+1");
  EXPECT_EQ(hero.baseHP, 110.0f);
  EXPECT_EQ(hero.GetCurrentSwordDamage(), damageBefore + 1.0f);
  // The rewards are stored at the level-up itself, although ten points are still waiting to be
  // counted.
  EXPECT_EQ(tw.store().GetFloat("Base HP Attribute"), 110.0f);
  EXPECT_EQ(tw.store().GetFloat("Damage Attribute"), 1.0f);

  // The panel pops open, stays up 2.5 s, and closes.
  Transform& panel = tw->Find("panel")->transform();
  tw.Step(3);
  EXPECT_EQ(panel.localScale(), Vector3(1.0f));
  // 21 frames since the level-up are ten and a half ticks, so the ten left-over points are counted
  // too and the finished drain has stored level and experience.
  tw.Step(18);  // 2.625 s after the level-up
  EXPECT_EQ(panel.localScale(), Vector3(1.0f));
  EXPECT_EQ(Shown(tw), "2 10/70xp");
  EXPECT_EQ(tw.store().GetInt(ExperienceBar::SaveStrings::lvl), 2);
  EXPECT_EQ(tw.store().GetInt(ExperienceBar::SaveStrings::exp), 10);
  // 25 frames make 3.125 s, past both the 2.5 s and the closing animation, so the scale is exactly
  // zero.
  tw.Step(4);
  EXPECT_EQ(panel.localScale(), Vector3(0.0f));
}

TEST(ExperienceBar, SeveralLevelUpsInOneDrainEachGrantTheirRewards) {
  auto owner = StartedWorld();
  auto& tw = *owner;
  // The developer action gives 500: 60 + 70 + 92 + 124 = 346 of it fill four levels.
  const auto* action = engine::TypeOf<ExperienceBar>().FindMethod("GetExperience");
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(action->markers & engine::kConsoleFunction);
  // Called through the type's reflection data with an empty value, by name, instead of as a plain
  // method call.
  action->invoke(engine::DataOf(&Bar()), engine::Value{});

  // One drain of 1000 frames. 500 - 346 leaves 154 of the 167 points level 5 needs, and four
  // level-ups give 4 x 10 health and 4 x 1 damage.
  Ticks(tw, 500);
  EXPECT_EQ(Shown(tw), "5 154/167xp");
  EXPECT_EQ(HeroAttributes().baseHP, 140.0f);
  EXPECT_EQ(HeroAttributes().baseSwordDamage, 4.0f);
  EXPECT_EQ(TextOf(tw, "hpCurrent"), "130") << "the last panel shows the health before its own reward";
  EXPECT_FALSE(Bar().runningRoutine);
}

TEST(ExperienceBar, ExperienceEarnedDuringADrainJoinsIt) {
  auto owner = StartedWorld();
  auto& tw = *owner;
  Bar().GainExperience(5, Vector3(0.0f));
  Ticks(tw, 2);
  // Two of the five points are counted, so three remain; the next gain adds to this remainder and
  // makes it eight.
  ASSERT_EQ(Bar().experienceGained, 3);
  Bar().GainExperience(5, Vector3(0.0f));
  EXPECT_EQ(Bar().experienceGained, 8);

  // One routine counts the eight: a second would halve the time and count twice.
  Ticks(tw, 7);
  EXPECT_EQ(Shown(tw), "1 9/60xp");
  EXPECT_TRUE(Bar().runningRoutine);
  // 2 + 7 points are counted and one is left: the routine still runs, and the store is not written
  // before it ends.
  EXPECT_FALSE(tw.store().HasKey(ExperienceBar::SaveStrings::exp));
  Ticks(tw, 1);
  EXPECT_EQ(Shown(tw), "1 10/60xp");
  EXPECT_FALSE(Bar().runningRoutine);
  EXPECT_EQ(tw.store().GetInt(ExperienceBar::SaveStrings::exp), 10);
}

TEST(ExperienceBar, HidingTheBarMidDrainDoesNotStopLaterCounting) {
  auto owner = StartedWorld();
  auto& tw = *owner;
  Bar().GainExperience(10, Vector3(0.0f));
  Ticks(tw, 4);
  SceneObject& hud = *tw->Find("HUD");
  hud.SetActive(false);
  Ticks(tw, 4);
  hud.SetActive(true);
  // Read before another frame runs: the four ticks spent hidden counted nothing, and six points
  // are still owed.
  EXPECT_EQ(Shown(tw), "1 4/60xp");

  // The new point makes seven owed, and seven ticks bring 4 to 11. If the bar still took its
  // interrupted routine for a running one, this gain would merely join it and the text would stay
  // at 4.
  Bar().GainExperience(1, Vector3(0.0f));
  Ticks(tw, 7);
  EXPECT_EQ(Shown(tw), "1 11/60xp");
  EXPECT_EQ(tw.store().GetInt(ExperienceBar::SaveStrings::exp), 11);
}

TEST(ExperienceBar, FloatingTextsComeFromTheFixedPool) {
  auto owner = StartedWorld();
  auto& tw = *owner;
  auto* feel0 = tw->Find("float0", true)->GetComponent<ExpFeel>();
  auto* feel1 = tw->Find("float1", true)->GetComponent<ExpFeel>();
  ASSERT_EQ(Bar().floatingTexts.size(), 2u);
  EXPECT_FALSE(feel0->sceneObject().activeSelf()) << "pooled texts wait inactive";
  // Taken before the gains, so a text created on demand when the pool runs out would show up in
  // the count.
  const size_t objects = tw->objectCount();

  const Vector3 spot(2, 0, 3);
  Bar().GainExperience(5, spot);
  Bar().GainExperience(7, spot);
  Bar().GainExperience(9, spot);  // every text is busy: counted, not shown
  EXPECT_TRUE(feel0->sceneObject().activeSelf());
  EXPECT_TRUE(feel1->sceneObject().activeSelf());
  EXPECT_EQ(feel0->tmp->text, "+5xp");
  EXPECT_EQ(feel1->tmp->text, "+7xp");
  EXPECT_EQ(Bar().experienceGained, 21);
  EXPECT_EQ(tw->objectCount(), objects) << "no text is created while playing";

  // The text keeps to its spot while the camera moves.
  tw->Find("Main Camera")->transform().setPosition(Vector3(3, 10, -10));
  tw.Step();
  // Projects again on each call with the camera as it is then, so the later checks also compare
  // with the current view.
  auto projected = [&] {
    return Velmo::Tools::VelmoUtilities::WorldToCanvasPosition(spot, engine::Camera::main(),
                                                               feel0->transform().parent());
  };
  EXPECT_NEAR(feel0->transform().localPosition().x, projected().x, 1e-3);
  EXPECT_NEAR(feel0->transform().localPosition().y, projected().y, 1e-3);

  // After the pop it rises 60 units as it fades.
  tw.Advance(0.5f + 0.75f);
  const float alpha = feel0->tmp->color.a;
  EXPECT_GT(alpha, 0.2f);
  EXPECT_LT(alpha, 0.8f);
  EXPECT_EQ(feel0->transform().localScale(), Vector3(1.0f));
  // Ties the rise to the fade instead of to an exact time: at an alpha of 0.5 the text must be 30
  // units above its spot.
  EXPECT_NEAR(feel0->transform().localPosition().y - projected().y, 60.0f * (1.0f - alpha), 1e-2);

  // Then back to the pool, ready for the next experience.
  tw.Advance(1.0f);
  EXPECT_FALSE(feel0->sceneObject().activeSelf());
  EXPECT_FALSE(feel1->sceneObject().activeSelf());
  Bar().GainExperience(3, spot);
  EXPECT_TRUE(feel0->sceneObject().activeSelf());
  EXPECT_EQ(feel0->tmp->text, "+3xp");
  // The previous use ended faded out, so the opacity has to be reset when a text is taken again.
  EXPECT_EQ(feel0->tmp->color.a, 1.0f);
}

TEST(ExperienceBar, InitRedrawsFromTheStore) {
  test::TestWorldOptions o;
  o.frameRate = kFrameRate;
  test::TestWorld tw(std::move(o));
  // Plain key names instead of the SaveStrings constants: a changed constant, which would cut
  // players off from their saves, fails here.
  tw.store().SetInt("Player Level", 4);
  tw.store().SetInt("Player Experience", 31);
  // Without the hub, the bar's own start does not read the store; the start-up's Init does.
  tw.LoadScene(Scene(Hud()));
  tw.Step();
  EXPECT_EQ(Shown(tw), "1 0/60");
  // This load adds to the scene already there, so Init redraws the same bar that showed "1 0/60".
  tw.LoadScene(Scene(HubAndHero()));
  Bar().Init();
  EXPECT_EQ(Shown(tw), "4 31/124");
  // 31 / 124 is exactly 0.25, so comparing floats for equality works.
  EXPECT_EQ(tw->Find("fill")->GetComponent<engine::Image>()->fillAmount(), 31.0f / 124.0f);
}

TEST(ExperienceBar, LevelExperienceAndAttributesSurviveARestart) {
  TempStoreFile file("experience");
  {
    auto owner = StartedWorld(engine::KeyValueStore::OpenFile(file.path()));
  auto& tw = *owner;
    // 60 points for the level-up and 15 left over. The health and damage checked after the restart
    // come from that level-up, the other attributes from the upgrades below.
    Bar().GainExperience(75, Vector3(0.0f));
    HeroAttributes().UpgradeDamageToEnemies(2);
    HeroAttributes().UpgradeDamageToBosses(1.5f);
    HeroAttributes().UpgradeSpeed(1);
    Ticks(tw, 75);
    ASSERT_EQ(Shown(tw), "2 15/70xp");
  }
  // The first world ended with the block above, so the two never have the store file or the bar's
  // static instance at the same time.
  auto owner = StartedWorld(engine::KeyValueStore::OpenFile(file.path()));
  auto& tw = *owner;
  Bar().Init();
  EXPECT_EQ(Shown(tw), "2 15/70");
  AttributeManager& hero = HeroAttributes();
  EXPECT_EQ(hero.baseHP, 110.0f);
  EXPECT_EQ(hero.baseSpeed, 8.0f);
  EXPECT_EQ(hero.baseSwordDamage, 1.0f);
  EXPECT_EQ(hero.damageToEnemies, 2.0f);
  EXPECT_EQ(hero.damageToBosses, 1.5f);
}
