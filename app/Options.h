#pragma once
// The command line of the isleforge executable.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  bool autoplay = false;
  float seconds = -1.0f;  // < 0: until the window closes; headless default below
  uint64_t seed = 1;
  std::string savePath;   // empty: the per-user data folder
  bool fresh = false;
  std::string sceneDir;   // empty: the shipped assets
  std::string screenshot;
  bool dumpSave = false;
  bool listTypes = false;
  bool developer = false;
  bool bootReport = false;  // headless: say when loading is done, in milliseconds since the start
  std::string startScene = "Boot";
};

// Parses argv; returns an exit code when the program should stop at once (help, bad options).
std::optional<int> ParseOptions(int argc, char** argv, Options& out);
// Where the save lives by default: $XDG_DATA_HOME/isleforge or ~/.local/share/isleforge.
std::string DefaultSavePath();

}  // namespace app
