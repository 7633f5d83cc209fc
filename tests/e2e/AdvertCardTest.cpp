// The advert card the window draws: taps on it close or click the showing advert, and once an
// interstitial is closed the game carries on with a fresh cool-down. In the window the game holds
// still under the card, and taps, clicks and keys reach only the card until it has closed.
#include <SDL.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/AdvertCard.h"
#include "app/GameWindow.h"
#include "engine/input/Input.h"
#include "engine/sdk/ServiceSystem.h"
#include "game/services/ServiceFixtures.h"
#include "services/AdsManager.h"
#include "services/SDKManager.h"
#include "support/TestWorld.h"

namespace {

const engine::Vector2 kScreen(540.0f, 960.0f);

engine::Vector2 Centre(const app::AdvertCard::Rect& r) { return (r.min + r.max) * 0.5f; }

TEST(AdvertCard, AnInterstitialShowsClosesOnlyOnceAllowedAndTheGameResumes) {
  test::TestWorld tw;
  engine::ServiceSystem& services = tw->GetSystem<engine::ServiceSystem>();
  services.hub().timing().autoCloseAfter.reset();  // as in the window: a person closes it
  tw.LoadScene(test::ServicesScene());
  tw.Advance(2.0f);
  engine::AdMediationStandIn& ads = services.ads();
  const app::AdvertCard::Layout layout = app::AdvertCard::LayoutFor(kScreen);

  EXPECT_FALSE(app::AdvertCard::Tap(ads, Centre(layout.close), kScreen)) << "no card without an advert";
  AdsManager::instance->ShowInterstitial();
  ASSERT_TRUE(ads.Showing().has_value());

  EXPECT_TRUE(app::AdvertCard::Tap(ads, Centre(layout.click), kScreen));
  EXPECT_TRUE(app::AdvertCard::Tap(ads, Centre(layout.close), kScreen));
  tw.Advance(1.0f);
  EXPECT_TRUE(ads.Showing().has_value()) << "the close button waits for the countdown";
  EXPECT_TRUE(tw.log().Contains("Ad clciked: Interstitial"));

  tw.Advance(services.hub().timing().advertSeconds);
  EXPECT_TRUE(app::AdvertCard::Tap(ads, Centre(layout.close), kScreen));
  tw.Advance(0.5f);
  EXPECT_FALSE(ads.Showing().has_value());
  EXPECT_TRUE(tw.log().Contains("Ad Hidden: Interstitial"));

  // The game runs on, and the next interstitial waits a full cool-down from the close.
  const float closedAt = engine::Time::time;
  EXPECT_NEAR(AdsManager::instance->cooldownEndsAt(), closedAt + AdsManager::instance->cooldown, 0.6f);
  tw.Advance(1.0f);
  EXPECT_GT(engine::Time::time, closedAt + 0.9f);
}

TEST(AdvertCard, ARewardedVideoCanBeClosedEarlyForNoReward) {
  test::TestWorld tw;
  engine::ServiceSystem& services = tw->GetSystem<engine::ServiceSystem>();
  services.hub().timing().autoCloseAfter.reset();
  tw.LoadScene(test::ServicesScene());
  tw.Advance(2.0f);
  int rewards = 0;
  AdsManager::instance->ShowVideoReward({}, {}, [&](const std::string&) { ++rewards; });
  ASSERT_TRUE(services.ads().Showing().has_value());
  tw.Advance(1.0f);
  EXPECT_TRUE(app::AdvertCard::Tap(services.ads(), Centre(app::AdvertCard::LayoutFor(kScreen).close), kScreen));
  tw.Advance(1.0f);
  EXPECT_FALSE(services.ads().Showing().has_value());
  EXPECT_EQ(rewards, 0);
}

// ---- in the window ----

class AdvertCardWindow : public ::testing::Test {
 protected:
  static constexpr int kWidth = 360, kHeight = 640;

  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // the GL driver's own allocations
#endif
    std::string error;
    if (!window.Open(kWidth, kHeight, "advert test", &error, false)) GTEST_SKIP() << error;
    window.SetAudioEnabled(false);
    window.Attach(tw.world());
    services.hub().timing().autoCloseAfter.reset();  // as in the window: a person closes it
    tw.LoadScene(test::ServicesScene());
    Frame(2.0f);
  }
  void TearDown() override {
    window.Close();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }
  // Window frames as the game runs them (events, a step, the picture) for `seconds` of real time.
  void Frame(float seconds = 0.0f) {
    const float end = engine::Time::unscaledTime + seconds;
    do {
      window.PumpEvents(tw.world(), &quit);
      tw.Step();
      window.Render(tw.world());
    } while (engine::Time::unscaledTime < end);
  }
  void Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Frame();
  }
  void Mouse(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Frame();
  }
  void Finger(float x, float y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Frame();
  }

  test::TestWorld tw;
  engine::ServiceSystem& services = tw->GetSystem<engine::ServiceSystem>();
  app::GameWindow window;
  bool quit = false;
};

TEST_F(AdvertCardWindow, TheGameHoldsStillUnderTheCardWhichAloneTakesTapsUntilItClosesAndThenTheGameResumes) {
  engine::AdMediationStandIn& ads = services.ads();
  // Held as the card comes up: the game is told the button, the finger and the key were let go.
  Mouse(100, 300, true);
  Finger(0.5f, 0.8f, true);
  Key(SDLK_w, true);
  ASSERT_TRUE(engine::Input::GetMouseButton(0));
  ASSERT_EQ(engine::Input::touchCount(), 1);
  ASSERT_TRUE(engine::Input::GetKey(engine::KeyCode::W));
  AdsManager::instance->ShowInterstitial();
  ASSERT_TRUE(ads.Showing().has_value());
  Frame();
  EXPECT_FALSE(engine::Input::GetMouseButton(0));
  EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::W));
  EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the game holds still under the card";
  const float heldAt = engine::Time::time;
  ASSERT_EQ(engine::Input::touchCount(), 1);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Canceled);
  Frame();
  EXPECT_EQ(engine::Input::touchCount(), 0);
  Mouse(100, 300, false);
  EXPECT_FALSE(engine::Input::GetMouseButtonUp(0)) << "a release the game never pressed";
  Finger(0.5f, 0.8f, false);
  Key(SDLK_w, false);
  Key(SDLK_SPACE, true);
  EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Space)) << "keys go to the card too";
  Key(SDLK_SPACE, false);

  // A click and a tap on the card do not reach the game; the close button waits for the countdown.
  const app::AdvertCard::Layout layout = app::AdvertCard::LayoutFor({float(kWidth), float(kHeight)});
  const engine::Vector2 close = Centre(layout.close), click = Centre(layout.click);
  Mouse(int(click.x), int(click.y), true);
  EXPECT_FALSE(engine::Input::GetMouseButtonDown(0));
  Mouse(int(click.x), int(click.y), false);
  Frame(0.1f);
  EXPECT_TRUE(tw.log().Contains("Ad clciked: Interstitial"));
  Finger(close.x / kWidth, close.y / kHeight, true);
  EXPECT_EQ(engine::Input::touchCount(), 0);
  Finger(close.x / kWidth, close.y / kHeight, false);
  EXPECT_TRUE(ads.Showing().has_value()) << "closed before its countdown";

  Frame(services.hub().timing().advertSeconds);
  Finger(close.x / kWidth, close.y / kHeight, true);
  EXPECT_FALSE(ads.Showing().has_value());
  EXPECT_EQ(engine::Time::time, heldAt) << "no game time passed under the card";
  Finger(close.x / kWidth, close.y / kHeight, false);
  Frame(0.5f);
  EXPECT_TRUE(tw.log().Contains("Ad Hidden: Interstitial"));
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_GT(engine::Time::time, heldAt + 0.3f) << "the game carries on";

  // The game has its pointer back.
  Mouse(100, 300, true);
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  Mouse(100, 300, false);
  EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
}

}  // namespace
