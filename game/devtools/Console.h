#pragma once
// The overlay's log console: one row per log line (icon by kind, alternating backgrounds, the
// game-code source location under it), filters per kind, a tapped row's stack trace, and a
// small command line.
//
// Threads: the log may deliver entries on any thread. The listener only queues them; the
// console builds its rows from the queue on the main thread, in its Update, so rows appear on
// the frame after the line was written and no interface object is touched off the main thread.
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devtools/Command.h"
#include "prelude.h"

namespace engine {
class InputField;
}

namespace Velmo {

class LogElement;
class TraceLog;
class ErrorNotification;

class Console : public Behaviour {
 public:
  static inline Console* instance = nullptr;

  std::string highlightColor = "#FFB300";
  std::string errorColor = "#FF5050";
  Ref<Transform> viewport;
  Ref<SceneObject> logElementObj;
  Ref<TraceLog> traceLog;
  std::vector<Command> commands;
  Ref<ErrorNotification> errorNotification;
  // The command line; submitting it (or leaving it) runs what was typed.
  Ref<engine::InputField> commandLine;
  bool showingLogs = true;
  bool showingWarnings = true;
  bool showingErrors = true;

  // Registers the built-in commands ("ls", "sum", "ggv") and starts listening to the log.
  void Initialize();
  static void AddCommand(Command command);
  // Runs what the field holds and clears it.
  void SendCommand(engine::InputField& inputField);
  // The same for a line of text (the field's text).
  void SendCommand(const std::string& line);
  // 0 = log rows, 1 = warning rows, 2 = error, assert and exception rows.
  void SwitchElementsVisibility(int typeIndex, bool show);
  void CleanAllLogs();
  void RebuildLayout();
  void ShowTrace(const std::string& trace);
  // Builds a row for one entry (main thread).
  void LogMessageReceived(const engine::LogEntry& entry);
  // Rows for every entry queued since the last frame.
  void ShowQueuedLogs();

  const std::vector<Ref<LogElement>>& rows() const { return elements; }

  // Where a line came from, for the small print under it: the first stack frame inside the
  // game's or the engine's sources, as "game/core/LevelManager.cpp:42"; empty when none is.
  static std::string SourceLocation(const std::vector<engine::StackFrame>& stack);

  void Update() override;
  void OnDestroy() override;

 private:
  struct Inbox {
    std::mutex mutex;
    std::deque<engine::LogEntry> entries;
  };

  void Command_LS(const std::vector<std::string>& parameters);
  void Command_SUM(const std::vector<std::string>& parameters);
  void Command_GetGlobalVariable(const std::vector<std::string>& parameters);
  void StopListening();
  void CommandLineSubmitted(const std::string& text);

  bool showLogBackground = false;
  std::vector<Ref<LogElement>> elements;
  std::shared_ptr<Inbox> inbox_;
  engine::Log* listenedLog_ = nullptr;
  int listenerId_ = 0;
  int commandLineHandle_ = 0;
};

}  // namespace Velmo
