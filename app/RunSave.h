#pragma once
// The save file a run plays on. The player's own save (the per-user one, or --save PATH) is used
// by the window and whenever --save is given; --fresh, and a headless run without --save (the
// bot playing where there is no display), get a temporary file instead, removed when the run
// ends, so the bot's progress never turns up in the player's next game.
#include <string>

namespace app {

struct Options;

class RunSave {
 public:
  RunSave(const Options& options, bool window);
  ~RunSave();
  RunSave(const RunSave&) = delete;
  RunSave& operator=(const RunSave&) = delete;

  const std::string& path() const { return path_; }
  bool temporary() const { return temporary_; }

 private:
  std::string path_;
  bool temporary_ = false;
};

}  // namespace app
