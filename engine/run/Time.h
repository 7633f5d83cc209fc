#pragma once
// Frame and physics timing read by game code (Time::deltaTime, Time::time, ...).
// The world advances it once per frame with BeginFrame and brackets each physics
// step with BeginFixedStep/EndFixedStep; tests drive it the same way.
namespace engine {

class Time {
 public:
  static inline float deltaTime = 0.0f;          // scaled seconds of this frame (fixed step inside FixedUpdate)
  static inline float unscaledDeltaTime = 0.0f;  // seconds of this frame, ignoring timeScale
  static inline float time = 0.0f;               // scaled seconds since start
  static inline float unscaledTime = 0.0f;
  static inline float fixedDeltaTime = 0.02f;
  static inline float fixedTime = 0.0f;
  static inline float timeScale = 1.0f;
  static inline float maximumDeltaTime = 0.3333f;  // a long hitch advances game time by at most this
  static inline double realtimeSinceStartup = 0.0;
  static inline int frameCount = 0;
  static inline bool inFixedTimeStep = false;

  // Double-precision twins of time, unscaledTime and fixedTime. Waits and delayed calls
  // compare against these so that a session of hours keeps sub-millisecond deadlines;
  // BeginFrame keeps both forms in step (writing `time` alone moves no deadline).
  static inline double timeAsDouble = 0.0;
  static inline double unscaledTimeAsDouble = 0.0;
  static inline double fixedTimeAsDouble = 0.0;

  // Deadlines within this many seconds count as reached: a wait of 0.3 s must end after
  // three frames of 0.1 s even though 0.1f * 3 falls a hair short of 0.3f.
  static constexpr double kTolerance = 1e-5;

  static void Reset();

  // Starts a frame that took `unscaledDt` real seconds: deltaTime = min(unscaledDt,
  // maximumDeltaTime) * timeScale; the clocks and frameCount advance.
  static void BeginFrame(float unscaledDt);

  // Whether another fixed step fits before the time this frame reached.
  static bool FixedStepDue();
  // Brackets one physics step: fixedTime advances and deltaTime reads fixedDeltaTime
  // until EndFixedStep restores the frame's value.
  static void BeginFixedStep();
  static void EndFixedStep();

 private:
  static inline float frameDeltaTime_ = 0.0f;
};

class Application {
 public:
  static inline int targetFrameRate = -1;
  static inline int vSyncCount = 1;
  static inline bool isPlaying = false;
  // Set by Quit: the host ends the program after this frame, once the save is written.
  static inline bool quitRequested = false;

  static void Quit() { quitRequested = true; }
  static void Reset();
};

}  // namespace engine
