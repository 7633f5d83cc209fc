/*
 * Builders append events to per-frame lists in an ordered map, and Poll replays the lists that are
 * due into a sink. Each builder goes through Add and returns the script, so calls chain. Tap, Drag
 * and HoldKey are composed from the single-event builders, spread over several frames. Lists are
 * erased once played, so a script runs only once.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace engine {

ScriptedInput& ScriptedInput::Add(int frame, Event e) {
  // A negative frame counts as 0. The map keeps frames sorted, so they may be written in any
  // order.
  events_[std::max(frame, 0)].push_back(std::move(e));
  return *this;
}

ScriptedInput& ScriptedInput::TouchDown(int frame, int fingerId, const Vector2& position) {
  return Add(frame, Event{Event::Kind::Touch, fingerId, position, TouchAction::Down});
}
ScriptedInput& ScriptedInput::TouchMove(int frame, int fingerId, const Vector2& position) {
  return Add(frame, Event{Event::Kind::Touch, fingerId, position, TouchAction::Move});
}
ScriptedInput& ScriptedInput::TouchUp(int frame, int fingerId, const Vector2& position) {
  return Add(frame, Event{Event::Kind::Touch, fingerId, position, TouchAction::Up});
}
ScriptedInput& ScriptedInput::TouchCancel(int frame, int fingerId) {
  return Add(frame, Event{Event::Kind::Touch, fingerId, Vector2(0.0f), TouchAction::Cancel});
}

ScriptedInput& ScriptedInput::Tap(int frame, int fingerId, const Vector2& position) {
  return TouchDown(frame, fingerId, position).TouchUp(frame + 1, fingerId, position);
}

ScriptedInput& ScriptedInput::Drag(int frame, int fingerId, const Vector2& from, const Vector2& to, int frames) {
  // At least one step keeps the division below defined. With frame 10 and frames 4, the finger
  // lands on 10, moves on 11 to 14 at 25, 50, 75 and 100 percent of the way, and lifts on 15.
  frames = std::max(frames, 1);
  TouchDown(frame, fingerId, from);
  for (int i = 1; i <= frames; ++i)
    TouchMove(frame + i, fingerId, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
  return TouchUp(frame + frames + 1, fingerId, to);
}

ScriptedInput& ScriptedInput::KeyDown(int frame, KeyCode key) {
  Event e{Event::Kind::Key, static_cast<int>(key)};
  e.down = true;
  return Add(frame, e);
}
ScriptedInput& ScriptedInput::KeyUp(int frame, KeyCode key) {
  return Add(frame, Event{Event::Kind::Key, static_cast<int>(key)});
}
ScriptedInput& ScriptedInput::HoldKey(int frame, KeyCode key, int frames) {
  // Frame 5 held for 3 goes down on 5 and up on 8. A count below 1 becomes 1, so the release never
  // lands on or before the press.
  return KeyDown(frame, key).KeyUp(frame + std::max(frames, 1), key);
}

ScriptedInput& ScriptedInput::MouseDown(int frame, int button, const Vector2& position) {
  // The move has to be queued first: Poll forwards only the button and its state, not the position
  // stored in a button event.
  MouseMove(frame, position);
  Event e{Event::Kind::MouseButton, button, position};
  e.down = true;
  return Add(frame, e);
}
ScriptedInput& ScriptedInput::MouseUp(int frame, int button, const Vector2& position) {
  MouseMove(frame, position);
  return Add(frame, Event{Event::Kind::MouseButton, button, position});
}
ScriptedInput& ScriptedInput::MouseMove(int frame, const Vector2& position) {
  return Add(frame, Event{Event::Kind::MousePosition, 0, position});
}

ScriptedInput& ScriptedInput::Axis(int frame, const std::string& axis, float value) {
  Event e{Event::Kind::Axis};
  e.value = value;
  e.axis = axis;
  return Add(frame, e);
}

void ScriptedInput::Poll(InputSink& sink) {
  // Anything written for a frame already past plays now rather than never.
  while (!events_.empty() && events_.begin()->first <= frame_) {
    const auto it = events_.begin();
    for (const Event& e : it->second) {
      switch (e.kind) {
        case Event::Kind::Touch:
          sink.PushTouch(e.id, e.position, e.action);
          break;
        case Event::Kind::Key:
          sink.PushKey(static_cast<KeyCode>(e.id), e.down);
          break;
        case Event::Kind::MouseButton:
          sink.PushMouseButton(e.id, e.down);
          break;
        case Event::Kind::MousePosition:
          sink.SetMousePosition(e.position);
          break;
        case Event::Kind::Axis:
          sink.SetAxisRaw(e.axis, e.value);
          break;
      }
    }
    events_.erase(it);
  }
  // Advances even when nothing was due, so gaps in the script take up real polls.
  ++frame_;
}

}  // namespace engine
