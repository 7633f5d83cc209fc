/*
 * Appends JSON lines to a file for as long as the file accepts them; after a failed open or write,
 * later lines are dropped without a further warning.
 */
#include "engine/sdk/Outbox.h"

#include <cstdio>
#include <filesystem>

#include "engine/platform/Log.h"

namespace engine {

Outbox::Outbox(std::string path) : path_(std::move(path)) {
  file_.open(path_, std::ios::out | std::ios::app);
  if (!file_.is_open()) {
    Log::Warning("Service outbox could not be opened for appending: " + path_);
    warned_ = true;
  }
}

std::string Outbox::PathBeside(const std::string& savePath) {
  std::filesystem::path p(savePath);
  // Only the last extension is replaced: "a.b.db" becomes "a.b.outbox.jsonl".
  p.replace_extension(".outbox.jsonl");
  return p.string();
}

std::string Outbox::TimeText(const DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(),
                t.Second());
  return buf;
}

void Outbox::Append(const nlohmann::json& line) {
  if (!file_.is_open()) return;
  file_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  file_.flush();
  if (!file_) {
    if (!warned_) Log::Warning("Service outbox stopped accepting lines: " + path_);
    warned_ = true;
    // Once the file is closed, the check at the top drops later lines. lines_ counts only lines
    // whose flush succeeded.
    file_.close();
    return;
  }
  ++lines_;
}

}  // namespace engine
