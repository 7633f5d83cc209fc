// Deposit stations: how fast they drain the inventory, what they keep across restarts, what a
// too-low level does, and how a step completes and the station re-arms.
#include <gtest/gtest.h>

#include "TakerFixtures.h"

namespace taker_test {
namespace {

// The name finds the station's scene objects, while the id forms its store keys, such as
// "materialtakerforge". They are separate so that two stations can share an id. Stations in one
// scene need different x values to keep their volumes apart.
Station Taker(std::vector<StepDef> steps, std::string id = "forge", std::string name = "station", float x = 0.0f) {
  Station s;
  s.name = std::move(name);
  s.takerId = std::move(id);
  s.steps = std::move(steps);
  s.x = x;
  return s;
}

TEST(MaterialTakerTest, PerTickAmountFollowsTheMissingAmountAndNeverExceedsIt) {
  struct Case {
    int missing, perTick;
  };
  // The cases sit on both sides of the steps at 50, 100, 140, 170 and 240. From 200 on, the amount
  // is the missing count divided by 40 and rounded down: 239 gives 5, 240 gives 6 and 1000 gives
  // 25. Below that it follows fixed bands, as 170 already gives 5 where the division would give 4.
  for (const Case& c : {Case{1, 1}, Case{45, 1}, Case{49, 1}, Case{50, 2}, Case{99, 2}, Case{100, 3}, Case{139, 3},
                        Case{140, 4}, Case{169, 4}, Case{170, 5}, Case{199, 5}, Case{200, 5}, Case{239, 5},
                        Case{240, 6}, Case{1000, 25}}) {
    EXPECT_EQ(MaterialTaker::AmountPerTick(c.missing), c.perTick) << c.missing;
    // Taking more than is missing would push a need below zero.
    EXPECT_LE(MaterialTaker::AmountPerTick(c.missing), c.missing);
  }
}

TEST(MaterialTakerTest, OneTickTakesTheTableAmountOfEveryNeed) {
  Game g({Taker({{0, {{"Wood", 1000}, {"Stone", 45}}}})});
  g.Give("Wood", 5000);
  g.Give("Stone", 100);
  g.Enter("station");
  MaterialTaker& t = g.taker("station");
  while (t.GetCurrentAmountNeeded(0) == 1000) g.tw.Step();
  // The loop stops on the frame of the first tick, so these are the amounts of a single tick: 1000
  // / 40 = 25 wood and, for 45 missing, 1 stone. Both needs are served in the same tick.
  EXPECT_EQ(t.GetCurrentAmountNeeded(0), 975);
  EXPECT_EQ(t.GetCurrentAmountNeeded(1), 44);
  EXPECT_EQ(g.held("Wood"), 4975);
  EXPECT_EQ(g.held("Stone"), 99);
}

TEST(MaterialTakerTest, EachTickSoundsOnceAtThePitchOfWhatIsStillMissing) {
  Game g({Taker({{0, {{"Wood", 1000}, {"Stone", 1}}}})});
  auto& audio = g.tw->GetSystem<engine::AudioSystem>().UseRecordingBackend();
  auto clip = engine::AudioClip::Create("deposit", std::vector<float>(441, 0.1f));
  // The manager is handed a bare pointer, so the local clip has to stay in scope for as long as
  // the station ticks.
  AudioManager::instance->materialtakerSound = clip.get();
  g.Give("Wood", 5000);
  g.Give("Stone", 5);
  MaterialTaker& t = g.taker("station");
  g.Enter("station");
  std::vector<float> pitches;  // of the first two ticks
  for (int f = 0; f < 120 && pitches.size() < 2; ++f) {
    // Clearing before the step leaves only this frame's calls to read. If one tick played two
    // sounds, both would land in the list and the second pitch would not match.
    audio.Clear();
    g.tw.Step();
    for (const auto& call : audio.Calls(engine::AudioCallKind::Play))
      if (call.clip == "deposit") pitches.push_back(call.pitch);
  }
  // The first tick takes 25 wood (975 left: 1.3 - 0.6 * 0.975) and the last stone; the sound
  // lock keeps it to one sound, pitched by the first need served.
  ASSERT_EQ(pitches.size(), 2u);
  EXPECT_NEAR(pitches[0], 0.715f, 1e-4f);
  EXPECT_NEAR(pitches[1], 0.7294f, 1e-4f) << "951 left: 975 / 40 taken";
  EXPECT_EQ(t.GetCurrentAmountNeeded(1), 0);
}

TEST(MaterialTakerTest, TooLittleHeldIsTakenOnceThenEveryTickFails) {
  Game g({Taker({{0, {{"Wood", 250}}}})});
  g.Give("Wood", 3);
  g.Enter("station");
  g.tw.Advance(1.0f);
  MaterialTaker& t = g.taker("station");
  EXPECT_EQ(g.held("Wood"), 0);
  // With 250 missing a tick would take 250 / 40 = 6, but only 3 are held, so those 3 go in and 247
  // stay open. Later ticks find nothing to take, and the step neither completes nor closes.
  EXPECT_EQ(t.GetCurrentAmountNeeded(0), 247);
  EXPECT_TRUE(t.ready);
  EXPECT_EQ(g.events("station").raised.size(), 0u);
  EXPECT_EQ(g.rowText("station", 0), "3/250");
}

TEST(MaterialTakerTest, TicksAreSpacedByTheDelayWhateverTheFrameRateAndReenteringRestartsTheClock) {
  for (float fps : {30.0f, 60.0f, 240.0f}) {
    SCOPED_TRACE(fps);
    Game g({Taker({{0, {{"Wood", 1000}}}})}, nullptr, fps);
    // At most 25 go in per tick and ticks are at least 0.05 seconds apart, so one second takes no
    // more than about 500 of the 1000. The step stays open for the whole measurement.
    g.Give("Wood", 5000);
    MaterialTaker& t = g.taker("station");
    float entered = g.Enter("station");
    std::vector<float> ticks;
    int last = t.GetCurrentAmountNeeded(0);
    // Steps the world and notes the time of each frame in which the missing amount changed. It
    // shares ticks and last with the test by reference, so both have to be reset before it is used
    // again.
    auto watch = [&](float seconds) {
      const float end = engine::Time::time + seconds;
      while (engine::Time::time < end) {
        g.tw.Step();
        if (t.GetCurrentAmountNeeded(0) != last) {
          ticks.push_back(engine::Time::time);
          last = t.GetCurrentAmountNeeded(0);
        }
      }
    };
    watch(1.0f);
    ASSERT_GE(ticks.size(), 5u);
    EXPECT_GT(ticks[0] - entered, 0.05f - 1e-4f);
    // A tick can only fall on a frame, so the real gap is the delay rounded up to whole frames: at
    // 30 frames a second it is two frames, about 0.067 seconds. The small allowance absorbs float
    // error in the summed time.
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], 0.05f - 1e-4f) << i;

    g.Leave();
    const int before = t.GetCurrentAmountNeeded(0);
    g.tw.Advance(0.5f);
    EXPECT_EQ(t.GetCurrentAmountNeeded(0), before) << "nothing taken while outside";
    ticks.clear();
    entered = g.Enter("station");
    last = t.GetCurrentAmountNeeded(0);
    watch(0.3f);
    ASSERT_FALSE(ticks.empty());
    // Half a second has passed outside, ten times the delay. Had the clock kept running, the first
    // tick would come at once on entry.
    EXPECT_GT(ticks[0] - entered, 0.05f - 1e-4f);
  }
}

TEST(MaterialTakerTest, ARestartInTheMiddleOfAStepRestoresEveryDeposit) {
  // The file outlives both games. The inner block destroys the first game, so the second one
  // starts from what was written to disk and not from memory.
  TempStoreFile file("restart");
  {
    Game g({Taker({{0, {{"Wood", 100}, {"Stone", 60}}}})}, file.Open());
    g.Give("Wood", 30);
    g.Give("Stone", 10);
    g.Enter("station");
    g.tw.Advance(3.0f);
    ASSERT_EQ(g.taker("station").GetCurrentAmountNeeded(0), 70);
    ASSERT_EQ(g.taker("station").GetCurrentAmountNeeded(1), 50);
  }
  Game g({Taker({{0, {{"Wood", 100}, {"Stone", 60}}}})}, file.Open());
  MaterialTaker& t = g.taker("station");
  EXPECT_EQ(t.CurrentStep(), 0);
  // The initial amounts come from the step's definition and the current ones from the store; the
  // panel needs both, as 100 - 70 gives the 30 in "30/100".
  EXPECT_EQ(t.GetInitialAmountNeeded(0), 100);
  EXPECT_EQ(t.GetInitialAmountNeeded(1), 60);
  EXPECT_EQ(t.GetCurrentAmountNeeded(0), 70);
  EXPECT_EQ(t.GetCurrentAmountNeeded(1), 50);
  // The spent wood must stay spent, otherwise a restart would return the deposit and still count
  // it.
  EXPECT_EQ(g.held("Wood"), 0);
  g.Enter("station");
  EXPECT_EQ(g.rowText("station", 0), "30/100");
  EXPECT_EQ(g.rowText("station", 1), "10/60");
}

TEST(MaterialTakerTest, AGameEndedBetweenTheLastDepositAndTheStepCompletingCompletesItAtTheNextStart) {
  struct Case {
    const char* what;
    std::vector<StepDef> steps;
    int stepAfter;  // -1: the station retired
  };
  const Case cases[] = {
      {"a middle step", {{0, {{"Wood", 5}, {"Stone", 3}}}, {0, {{"Wood", 40}}}}, 1},
      {"the last step", {{0, {{"Wood", 5}, {"Stone", 3}}}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempStoreFile file("met");
    {
      Game g({Taker(c.steps)}, file.Open());
      g.Give("Wood", 5);
      g.Give("Stone", 3);
      g.Enter("station");
      // ready turns false as soon as the last need is met, while the step event follows about half
      // a second later. Stopping here ends the game inside that gap.
      MaterialTaker& t = g.taker("station");
      while (t.ready) g.tw.Step();
      g.tw.Step();  // the frame's deposits are saved
      ASSERT_TRUE(g.events("station").raised.empty()) << "the game ends before the step completes";
    }
    Game g({Taker(c.steps)}, file.Open());
    MaterialTaker& t = g.taker("station");
    // The hero does not enter in this second game, so the completion can only come from the
    // restored amounts.
    g.tw.Advance(1.0f);
    EXPECT_EQ(g.events("station").Count("step"), 1);
    // A retired station is marked by the key without a suffix. One with steps left saves its index
    // under the same key with "step" added, and loads the next step's full needs.
    if (c.stepAfter < 0) {
      EXPECT_EQ(g.events("station").Count("all"), 1);
      EXPECT_TRUE(g.tw.store().HasKey("materialtakerforge"));
      EXPECT_FALSE(g.object("station-marker").activeSelf());
    } else {
      EXPECT_EQ(t.CurrentStep(), c.stepAfter);
      EXPECT_EQ(g.tw.store().GetInt("materialtakerforgestep"), c.stepAfter);
      EXPECT_EQ(t.GetCurrentAmountNeeded(0), 40);
      // The next step opens three seconds after the completion, so ready is false until then.
      g.tw.Advance(3.0f);
      EXPECT_TRUE(t.ready) << "the next step takes materials";
    }
  }
}

TEST(MaterialTakerTest, AnAdTakerKeepsItsStepButRestartsItsDepositsAndSharedIdsShareEveryKey) {
  TempStoreFile file("ad");
  const std::vector<StepDef> steps = {{0, {{"Wood", 5}}}, {0, {{"Wood", 40}, {"Stone", 40}}}};
  // Builds the same three stations for both games. The two twins differ in name and place but
  // share an id, and so read and write the same keys.
  auto stations = [&] {
    return std::vector<Station>{Taker(steps, "AD", "ad", 0.0f), Taker(steps, "twin", "left", 20.0f),
                                Taker(steps, "twin", "right", 40.0f)};
  };
  {
    Game g(stations(), file.Open());
    g.Give("Wood", 100);
    g.Give("Stone", 100);
    g.Enter("ad");
    // Five ticks of one wood, half a second until completion and three seconds until the re-arm
    // come to a little under four seconds.
    g.tw.Advance(4.5f);  // step 0 done and re-armed
    ASSERT_EQ(g.taker("ad").CurrentStep(), 1);
    // A step that re-arms around a hero who is still inside takes nothing, so he has to leave and
    // come back.
    g.Leave();
    g.Enter("ad");
    g.tw.Advance(0.5f);
    ASSERT_LT(g.taker("ad").GetCurrentAmountNeeded(0), 40);
    g.Leave();
    g.Enter("left");
    // Short on purpose: at one wood per tick and 0.05 seconds between ticks, the need of 5 is only
    // partly met. The asserts below make sure that some is in and some is missing.
    g.tw.Advance(0.2f);
    ASSERT_EQ(g.taker("left").CurrentStep(), 0);
    ASSERT_LT(g.taker("left").GetCurrentAmountNeeded(0), 5);
    ASSERT_GT(g.taker("left").GetCurrentAmountNeeded(0), 0);
  }
  Game g(stations(), file.Open());
  MaterialTaker& ad = g.taker("ad");
  EXPECT_EQ(ad.CurrentStep(), 1);
  // The step index survives the restart for this id, but the partial deposit does not, so both
  // needs are back at their full 40.
  EXPECT_EQ(ad.GetCurrentAmountNeeded(0), 40);
  EXPECT_EQ(ad.GetCurrentAmountNeeded(1), 40);
  // The twin that never saw the hero restores what the other one deposited.
  EXPECT_EQ(g.taker("right").GetCurrentAmountNeeded(0), g.taker("left").GetCurrentAmountNeeded(0));
  EXPECT_LT(g.taker("right").GetCurrentAmountNeeded(0), 5);
}

TEST(MaterialTakerTest, LevelTooLowTurnsTheMarkerRedShowsTheLevelAndTakesNothing) {
  // The step asks for level 3 and the hero is at 1. He carries more than enough wood, so the level
  // alone stops the deposit.
  Game g({Taker({{3, {{"Wood", 10}}}})});
  g.SetLevel(1);
  g.Give("Wood", 50);
  EXPECT_EQ(g.markerColor("station"), Color(1, 1, 1, InteractionArea::kIdleAlpha));
  g.Enter("station");
  g.tw.Advance(1.0f);
  EXPECT_EQ(g.markerColor("station"), Color(1, 0, 0, 1));
  const auto* levelText = g.object("station-panel-level-text").GetComponent<engine::Text>();
  EXPECT_EQ(levelText->text, "Lv. 3");
  EXPECT_EQ(levelText->color, Color(1, 0, 0, 1));
  EXPECT_TRUE(g.object("station-panel-level").activeSelf());
  EXPECT_EQ(g.held("Wood"), 50);
  EXPECT_EQ(g.taker("station").GetCurrentAmountNeeded(0), 10);

  // High enough: the marker grows and turns opaque white, the level text goes.
  g.Leave();
  EXPECT_EQ(g.markerColor("station"), Color(1, 1, 1, InteractionArea::kIdleAlpha));
  // The level rises while he is outside, and the next entry checks it again.
  g.SetLevel(3);
  g.Enter("station");
  g.tw.Advance(0.5f);
  EXPECT_EQ(g.markerColor("station"), Color(1, 1, 1, 1));
  EXPECT_EQ(g.object("station-marker").transform().localScale(), Vector3(2, 2, 2));
  EXPECT_FALSE(g.object("station-panel-level").activeSelf());
  EXPECT_LT(g.held("Wood"), 50);
}

TEST(MaterialTakerTest, AStepCompletesOnceTakesNothingMoreUntilReenteredAndRearmsThreeSecondsLater) {
  for (bool usingInfo : {true, false}) {
    SCOPED_TRACE(usingInfo ? "with panel" : "without panel");
    // Two equal steps with 20 wood to give: each takes 5, which leaves 10 at the end to prove that
    // a retired station takes no more.
    Station s = Taker({{0, {{"Wood", 5}}}, {0, {{"Wood", 5}}}});
    s.usingInfo = usingInfo;
    Game g({s});
    g.Give("Wood", 20);
    MaterialTaker& t = g.taker("station");
    g.Enter("station");
    while (t.ready && engine::Time::time < 5.0f) g.tw.Step();
    const float done = engine::Time::time;
    ASSERT_EQ(g.held("Wood"), 15);
    // Just past the half second between the last deposit and the step event.
    g.tw.Advance(0.6f);
    EXPECT_EQ(g.events("station").Count("step"), 1);
    EXPECT_EQ(g.Logged("All materials collected!"), 1);
    EXPECT_EQ(t.CurrentStep(), 1);
    // Still standing inside: nothing is taken, before or after the re-arm.
    while (!t.ready) g.tw.Step();
    // The wait is the half second before completion plus three seconds before the re-arm. The
    // tolerance covers rounding to whole frames.
    EXPECT_NEAR(engine::Time::time - done, 0.5f + 3.0f, 0.1f);
    if (usingInfo) {
      EXPECT_EQ(g.rowText("station", 0), "0/5");
    }
    // Two seconds would be ample to deposit all 5 if standing inside were enough.
    g.tw.Advance(2.0f);
    EXPECT_EQ(g.held("Wood"), 15);
    EXPECT_EQ(g.events("station").Count("step"), 1);
    EXPECT_EQ(g.events("station").Count("all"), 0);
    // Out and in again: the last step goes in and the taker retires.
    g.Leave();
    g.Enter("station");
    // Covers the five ticks and the half second before completion. As no step follows, the station
    // raises "all" as well, hides its marker and info objects and saves that it is finished.
    g.tw.Advance(1.5f);
    EXPECT_EQ(g.held("Wood"), 10);
    EXPECT_EQ(g.events("station").Count("step"), 2);
    EXPECT_EQ(g.events("station").Count("all"), 1);
    EXPECT_EQ(g.Logged("All materials collected!"), 2);
    EXPECT_FALSE(g.object("station-marker").activeSelf());
    EXPECT_FALSE(g.object("station-info").activeSelf());
    EXPECT_TRUE(g.tw.store().HasKey("materialtakerforge"));
    g.Leave();
    g.Enter("station");
    g.tw.Advance(1.0f);
    EXPECT_EQ(g.held("Wood"), 10);
  }
}

TEST(MaterialTakerTest, AFrameOfDepositingIntoFourNeedsCommitsTheStoreFileAtMostOnce) {
  TempStoreFile file("perf");
  Game g({Taker({{0, {{"Wood", 500}, {"Stone", 500}, {"Iron", 500}, {"Gold", 500}}}})}, file.Open());
  for (const char* m : {"Wood", "Stone", "Iron", "Gold"}) g.Give(m, 1000);
  g.Enter("station");
  // The counter is taken after the entry, so commits made while giving materials or entering are
  // left out.
  const uint64_t start = g.tw.store().transactions();
  for (int frame = 0; frame < 30; ++frame) {
    const uint64_t before = g.tw.store().transactions();
    g.tw.Step();
    // One tick changes four needs and four inventory amounts. Committing each change by itself
    // would raise the counter by several in one frame.
    EXPECT_LE(g.tw.store().transactions() - before, 1u) << frame;
  }
  EXPECT_GT(g.tw.store().transactions(), start) << "the deposits did reach the file";
  // The fourth need is the last in the list; checking it shows that the frames really served more
  // than the first.
  EXPECT_LT(g.taker("station").GetCurrentAmountNeeded(3), 500);
}

}  // namespace
}  // namespace taker_test

namespace taker_test {
namespace {

TEST(InteractionAreaTest, AnEntrancePortalDissolvesInWhileTheHeroIsNearAndOutWhenHeLeaves) {
  // There are no stations here; the gate is passed in as extra scene objects and uses the 60
  // frames a second given.
  Game g({}, nullptr, 60.0f, R"({"id": "gate", "name": "gate", "position": [0, 0, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"type": "InteractionArea", "interactionType": "Entrance", "area": {"ref": "gate-marker"}}],
     "children": [{"id": "gate-marker", "name": "gate-marker"}]})");
  InteractionArea& gate = *g.object("gate").GetComponent<InteractionArea>();
  EXPECT_EQ(g.object("gate-marker").transform().localScale(), Vector3(0, 2, 0));
  g.tw.Advance(3.0f);
  EXPECT_NEAR(gate.dissolveAmount, InteractionArea::kHiddenDissolve, 0.01f);
  // The gate is not a station, so the hero is placed on it directly instead of through Enter.
  g.hero().transform().setPosition({0, 0, 0});
  g.tw.Advance(0.05f);
  // newDissolveAmount is the target and switches at once, while dissolveAmount moves towards it
  // over the following frames. Open is 2 and hidden is 20.
  EXPECT_EQ(gate.newDissolveAmount, InteractionArea::kOpenDissolve);
  EXPECT_GT(gate.dissolveAmount, 2.5f) << "eases in, no jump";
  g.tw.Advance(1.0f);
  EXPECT_NEAR(gate.dissolveAmount, 2.0f, 0.01f);
  g.Leave();
  g.tw.Advance(0.3f);
  // After 0.3 seconds the value lies between the two ends, so the portal has started to fade but
  // has not jumped to hidden.
  EXPECT_GT(gate.dissolveAmount, 2.5f);
  EXPECT_LT(gate.dissolveAmount, 19.0f) << "slower on the way out";
  g.tw.Advance(5.0f);
  EXPECT_NEAR(gate.dissolveAmount, 20.0f, 0.05f);
}

}  // namespace
}  // namespace taker_test
