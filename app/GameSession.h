#pragma once
// What the window and the headless runs share: building the World over the save, loading the
// start scene, the frame time of fixed-step runs, and noticing broken content.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace app {

struct Options;

// How a run advances time. Fixed-step runs (headless, screenshots) step 1 / target frame rate,
// finish every scene load a fixed number of frames after it starts and read "now" as the
// start-up's date plus the game time played, so a seed plays the same on every machine. The
// window steps by real time and loads in the background.
enum class Timing { FixedStep, RealTime };

std::unique_ptr<engine::World> CreateWorld(const Options& options, const std::string& savePath, Timing timing);
// Loads the start scene; on broken content prints every problem (and hands them to `problems`
// when given) and returns false.
bool LoadStartScene(engine::World& world, const Options& options, std::vector<engine::ContentError>* problems = nullptr);
// True when an asynchronous scene load failed. Its problems are in the log already, so a host
// says no more than kContentFailed.
bool ContentFailed(engine::World& world);
// What a window shows in place of the game when its content is broken: a heading, the first
// problems (all of them are printed) and the closing line `last`.
std::vector<std::string> ProblemNotice(const std::vector<engine::ContentError>& problems, const std::string& last);
inline constexpr const char* kContentFailed = "isleforge: stopping, a scene did not load (the problems are above)";
// Seconds of one fixed frame: 1 / the game's target frame rate, 1/60 while it has asked for none.
float FixedFrameTime();

// The last word of a run: flushes the save and says truthfully whether the progress reached it.
// Returns the exit status: 0, or 1 when the save could not be used or holds less than was played.
int FinishRun(engine::World& world, const std::string& savePath, bool temporary, float seconds,
              const std::function<void(const std::string&)>& print);

}  // namespace app
