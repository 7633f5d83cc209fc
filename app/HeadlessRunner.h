#pragma once
// The game without a window: the autoplay bot plays at a fixed time step of 1 / the game's
// target frame rate, so a seed gives the same transcript, byte for byte, on every run.
#include <functional>
#include <string>

namespace app {

struct Options;
class RunSave;

// Where a headless run writes its transcript, one line at a time and in the order things happen:
// the run's own lines and the bot's go to `line`, log entries (as "[Warning] LOADING DONE") to
// `log`. Left empty, lines go to stdout and the log to stderr.
struct HeadlessOutput {
  std::function<void(const std::string&)> line;
  std::function<void(const std::string&)> log;
};

// Returns the process exit code (2 when content is broken).
int RunHeadless(const Options& options, const RunSave& save, const HeadlessOutput& output = {});

}  // namespace app
