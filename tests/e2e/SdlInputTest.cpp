// SDL events become the engine's input: fingers, mouse, keys and what focus loss lets go of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SdlInput.h"

namespace {

using engine::KeyCode;
using engine::TouchAction;
using engine::Vector2;

// Feeds hand-built SDL events into app::SdlInput and compares, as text, the exact calls it makes
// on the engine's input sink. Events go in through Handle with a pointer space, wait inside the
// input object, and come out in order when Flush hands them to a recorder. ReleaseAll queues its
// releases the same way, so they show only at the next Flush. Expected positions are in pixels
// with y counted upwards, while SDL counts y downwards.
struct Recorder : engine::InputSink {
  std::vector<std::string> calls;
  static std::string At(const Vector2& p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
  void PushTouch(int id, const Vector2& p, TouchAction a) override {
    // Indexed by the enum's numeric value, so the names must stay in the order of TouchAction.
    const char* names[] = {"down", "move", "up", "cancel"};
    calls.push_back("touch " + std::to_string(id) + " " + names[static_cast<int>(a)] + " " + At(p));
  }
  void PushKey(KeyCode k, bool down) override {
    calls.push_back(std::string("key ") + engine::KeyCodeName(k) + (down ? " down" : " up"));
  }
  void PushMouseButton(int b, bool down) override {
    calls.push_back("button " + std::to_string(b) + (down ? " down" : " up"));
  }
  void SetMousePosition(const Vector2& p) override { calls.push_back("mouse " + At(p)); }
  void SetAxisRaw(const std::string& axis, float v) override { calls.push_back(axis + " " + std::to_string(v)); }
};

// A window of 100 x 50 points drawn at 200 x 100 pixels.
const app::PointerSpace kSpace{100, 50, 200, 100};

// x and y are fractions of the window from 0 to 1, as SDL reports fingers, not points like the
// mouse's.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event Button(Uint32 type, Uint32 which, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}
// The mouse id stays zero, so the move does not count as made by touch.
SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// A fresh recorder each time means the result holds this flush's calls alone.
std::vector<std::string> Flush(app::SdlInput& input) {
  Recorder r;
  input.Flush(r);
  return r.calls;
}

TEST(SdlInput, FingersGetSmallReusedIdsAndScreenPixelsFromTheBottomLeft) {
  app::SdlInput input;
  input.Handle(Finger(SDL_FINGERDOWN, 901, 0.25f, 0.0f), kSpace);
  input.Handle(Finger(SDL_FINGERDOWN, 902, 0.5f, 0.5f), kSpace);
  input.Handle(Finger(SDL_FINGERMOTION, 901, 0.5f, 0.25f), kSpace);
  input.Handle(Finger(SDL_FINGERUP, 901, 0.5f, 0.25f), kSpace);
  input.Handle(Finger(SDL_FINGERDOWN, 903, 1.0f, 1.0f), kSpace);
  input.Handle(Finger(SDL_FINGERMOTION, 777, 0.1f, 0.1f), kSpace);  // never landed: ignored
  // Finger 901 moves to (0.5, 0.25): x is 0.5 * 200 = 100, y is (1 - 0.25) * 100 = 75. Finger 903
  // gets id 0 because 901 has lifted, while 902 still holds id 1.
  EXPECT_EQ(Flush(input), (std::vector<std::string>{"touch 0 down 50,100", "touch 1 down 100,50", "touch 0 move 100,75",
                                                    "touch 0 up 100,75", "touch 0 down 200,0"}));
  EXPECT_TRUE(Flush(input).empty());
}

TEST(SdlInput, TheMouseIsTheMouseAndTouchMadeMouseEventsAreDropped) {
  app::SdlInput input;
  input.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 10, 10), kSpace);
  input.Handle(Motion(10, 10), kSpace);
  input.Handle(Motion(20, 40), kSpace);  // a run of moves ends up as the last one
  input.Handle(Button(SDL_MOUSEBUTTONDOWN, 0, 25, 50), kSpace);
  input.Handle(Button(SDL_MOUSEBUTTONUP, 0, 25, 50), kSpace);
  // Points double to pixels and y flips: (20, 40) gives 40 and 100 - 80 = 20. Each button change
  // is preceded by its own position, even an unchanged one.
  EXPECT_EQ(Flush(input), (std::vector<std::string>{"mouse 40,20", "mouse 50,0", "button 0 down", "mouse 50,0",
                                                    "button 0 up"}));
}

// A landscape window shows the game's upright screen as a band across its middle: points are
// counted from the band's left edge, and a point over a bar beside it is the band's edge.
TEST(SdlInput, InALandscapeWindowPointsAreOnTheUprightScreenAcrossItsMiddle) {
  // 200 x 50 points at 400 x 100 pixels; the screen is 56 pixels wide, from pixel 172.
  const app::PointerSpace space{200, 50, 400, 100, 172, 56};
  app::SdlInput input;
  input.Handle(Motion(100, 0), space);      // the window's middle: the screen's
  input.Handle(Button(SDL_MOUSEBUTTONDOWN, 0, 10, 25), space);  // over the left bar
  input.Handle(Button(SDL_MOUSEBUTTONUP, 0, 190, 25), space);   // over the right bar
  input.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 1.0f), space);
  EXPECT_EQ(Flush(input), (std::vector<std::string>{"mouse 28,100", "mouse 0,50", "button 0 down", "mouse 56,50",
                                                    "button 0 up", "touch 0 down 28,0"}));
}

TEST(SdlInput, KeysByNameWithoutRepeatsAndFocusLossLetsGoOfEverything) {
  app::SdlInput input;
  input.Handle(Key(SDL_KEYDOWN, SDLK_w), kSpace);
  input.Handle(Key(SDL_KEYDOWN, SDLK_w, true), kSpace);
  input.Handle(Key(SDL_KEYDOWN, SDLK_LEFT), kSpace);
  input.Handle(Key(SDL_KEYUP, SDLK_LEFT), kSpace);
  input.Handle(Key(SDL_KEYDOWN, SDLK_SPACE), kSpace);
  input.Handle(Button(SDL_MOUSEBUTTONDOWN, 0, 0, 0), kSpace);
  input.Handle(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), kSpace);
  // Drains the presses, so the next comparison sees only what ReleaseAll adds.
  Flush(input);
  input.ReleaseAll();
  // Left is missing because it was already up; the finger is cancelled at its last position.
  EXPECT_EQ(Flush(input), (std::vector<std::string>{"touch 0 cancel 100,50", "key W up", "key Space up",
                                                    "button 0 up"}));
  // Nothing is held any more, so a second release must stay silent.
  input.ReleaseAll();
  EXPECT_TRUE(Flush(input).empty());
  EXPECT_EQ(app::SdlInput::Translate(SDLK_F11), KeyCode::F11);
  EXPECT_EQ(app::SdlInput::Translate(SDLK_7), KeyCode::Alpha7);
  EXPECT_EQ(app::SdlInput::Translate(SDLK_CAPSLOCK), KeyCode::None);
}

}  // namespace
