#pragma once
// Turns SDL events into the engine's input: fingers as touches (small finger ids, reused once a
// finger lifts), the mouse as the mouse (touch-synthesised mouse events are dropped, so a finger
// is never also a click), keys by name, the first game controller's left stick and d-pad as the
// "Horizontal" and "Vertical" axes. Events wait in a queue until the World's next frame polls.
#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/input/InputBackend.h"

namespace app {

// Sizes needed to turn SDL's coordinates (window points, top-left origin) into screen pixels
// from the bottom-left corner.
// Where the game's screen lies in the window: the window in points and in drawable pixels, and
// the game's screen inside it in pixels (the whole window, or a portrait band across it).
struct PointerSpace {
  int windowWidth = 1, windowHeight = 1;  // points
  int pixelWidth = 1, pixelHeight = 1;    // drawable pixels
  int screenX = 0, screenWidth = 0;       // the game's screen, in drawable pixels; 0 wide: all of it
};

class SdlInput {
 public:
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Takes in one event; false when it is not input.
  bool Handle(const SDL_Event& e, const PointerSpace& space);
  // Lets go of everything held (focus lost, an advert covering the game): keys and buttons up,
  // fingers cancelled, axes to 0.
  void ReleaseAll();
  // Pushes the queued events, in order, and empties the queue.
  void Flush(engine::InputSink& sink);

  // Lets go of the game controller (before SDL shuts down).
  void CloseController();

  static engine::KeyCode Translate(SDL_Keycode key);

 private:
  struct Event {
    enum class Kind { Touch, Key, MouseButton, MousePosition, Axis } kind;
    int id = 0;
    engine::Vector2 position{0.0f};
    engine::TouchAction action = engine::TouchAction::Down;
    bool down = false;
    float value = 0.0f;
    const char* axis = nullptr;
  };
  int FingerSlot(SDL_TouchID touch, SDL_FingerID finger, bool create);
  void Stick(float x, float y);
  void Key(engine::KeyCode key, bool down);

  std::vector<Event> queue_;
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
  std::map<int, engine::Vector2> fingerPositions_;
  std::set<engine::KeyCode> heldKeys_;
  std::set<int> heldButtons_;
  SDL_GameController* controller_ = nullptr;
  SDL_JoystickID controllerId_ = -1;
  float stickX_ = 0.0f, stickY_ = 0.0f;
};

// The World's input backend: reads a queue the window fills. It shares the queue, so it stays
// safe whichever of the two goes first.
class SdlInputBackend : public engine::InputBackend {
 public:
  explicit SdlInputBackend(std::shared_ptr<SdlInput> input) : input_(std::move(input)) {}
  void Poll(engine::InputSink& sink) override { input_->Flush(sink); }

 private:
  std::shared_ptr<SdlInput> input_;
};

}  // namespace app
