#pragma once
// The local record of what the services would have sent: analytics events and scheduled
// notifications, one JSON object per line. Append-only and flushed after every line, so a
// killed game keeps everything it reported up to that moment.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/DateTime.h"

namespace engine {

class Outbox {
 public:
  // Opens `path` for appending (the file is created when missing). A file that cannot be opened
  // is reported once as a warning; the game goes on and the lines are dropped.
  explicit Outbox(std::string path);

  // "saves/game.db" -> "saves/game.outbox.jsonl": the outbox lives beside the save.
  static std::string PathBeside(const std::string& savePath);
  // Times in the outbox are ISO local times ("2026-12-23T09:00:00"): tools read it, not the game.
  static std::string TimeText(const DateTime& time);

  bool isOpen() const { return file_.is_open(); }
  const std::string& path() const { return path_; }
  int linesWritten() const { return lines_; }

  // Writes `line` as one line of compact JSON. Text that is not valid UTF-8 is written with
  // replacement characters rather than losing the line.
  void Append(const nlohmann::json& line);

 private:
  std::string path_;
  std::ofstream file_;
  int lines_ = 0;
  bool warned_ = false;
};

}  // namespace engine
