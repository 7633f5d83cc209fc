#pragma once
// Input written in advance, frame by frame, for tests and the autoplay bot. Frame numbers count
// this backend's polls: frame 0 is the next World::Step after the script is installed, and
// frame() is the one about to be played. Events of one frame are pushed in the order written.
//
//   auto& script = world.GetSystem<InputSystem>().UseScriptedInput();
//   script.TouchDown(0, 0, {100, 200}).TouchMove(2, 0, {160, 200}).TouchUp(4, 0, {160, 200});
#include <map>
#include <string>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/input/InputEvent.h"

namespace engine {

class ScriptedInput : public InputBackend {
 public:
  ScriptedInput& TouchDown(int frame, int fingerId, const Vector2& position);
  ScriptedInput& TouchMove(int frame, int fingerId, const Vector2& position);
  ScriptedInput& TouchUp(int frame, int fingerId, const Vector2& position);
  ScriptedInput& TouchCancel(int frame, int fingerId);
  // Down on `frame`, up on the next.
  ScriptedInput& Tap(int frame, int fingerId, const Vector2& position);
  // Down at `from` on `frame`, moving in even steps to `to` over `frames` frames, up there on
  // the frame after.
  ScriptedInput& Drag(int frame, int fingerId, const Vector2& from, const Vector2& to, int frames);
  ScriptedInput& KeyDown(int frame, KeyCode key);
  ScriptedInput& KeyUp(int frame, KeyCode key);
  // Held from `frame` for `frames` frames.
  ScriptedInput& HoldKey(int frame, KeyCode key, int frames);
  ScriptedInput& MouseDown(int frame, int button, const Vector2& position);
  ScriptedInput& MouseUp(int frame, int button, const Vector2& position);
  ScriptedInput& MouseMove(int frame, const Vector2& position);
  ScriptedInput& Axis(int frame, const std::string& axis, float value);

  void Poll(InputSink& sink) override;
  int frame() const { return frame_; }
  // Nothing is left to play.
  bool finished() const { return events_.empty() || events_.rbegin()->first < frame_; }

 private:
  using Event = InputEvent;
  ScriptedInput& Add(int frame, Event e);

  std::map<int, std::vector<Event>> events_;
  int frame_ = 0;
};

}  // namespace engine
