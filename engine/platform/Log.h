#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/StackTrace.h"

namespace engine {

// The numbering is part of what listeners see (the developer console groups by it).
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);  // "Error", "Assert", "Warning", "Log", "Exception"

struct LogEntry {
  LogType type = LogType::Log;
  std::string message;
  // stack[0] is the line that wrote the entry; deeper frames follow, outermost last.
  std::vector<StackFrame> stack;

  // One line per frame, each ending in '\n': "function (at file:line)", or just the function
  // when its file is not known.
  std::string StackTraceText() const;
};

// The log stream. Every entry carries its kind and a stack trace and goes to every listener and,
// when enabled, to stderr as "[Warning] message".
//
// Threads: Write may be called from any thread. Entries are handed to the listeners one at a time
// (deliveries from different threads never overlap), so a listener needs no locking of its own
// against other deliveries; it runs on the thread that wrote the entry. After RemoveListener
// returns, that listener is not running and is never called again.
//
// Logging from inside a listener: the new entry is queued and delivered, on the same thread, right
// after the entry being delivered has reached every listener, so nothing is lost and nothing
// deadlocks. A listener that logs on every entry would feed itself forever; entries nested more
// than a few levels deep go to stderr only.
class Log {
 public:
  static constexpr int kMaxStackFrames = 16;

  Log() = default;  // stderr sink off
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // The log in use: the one set by SetCurrent, else a process default with the stderr sink on.
  static Log& Current();
  static void SetCurrent(Log* log);  // nullptr restores the default

  static void Info(std::string message, std::source_location where = std::source_location::current());
  static void Warning(std::string message, std::source_location where = std::source_location::current());
  static void Error(std::string message, std::source_location where = std::source_location::current());
  static void Exception(std::string message, std::source_location where = std::source_location::current());
  static void Assert(std::string message, std::source_location where = std::source_location::current());
  // Writes an assert entry only when `condition` is false.
  static void Assert(bool condition, std::string message,
                     std::source_location where = std::source_location::current());

  void Write(LogType type, std::string message, std::source_location where = std::source_location::current());

  int AddListener(std::function<void(const LogEntry&)> listener);
  void RemoveListener(int id);  // unknown ids are ignored
  void SetStderrSink(bool on);
  bool stderrSink() const;

 private:
  struct Listener;

  static void WriteCurrent(LogType type, std::string message, std::source_location where, const void* caller);
  void WriteFrom(LogType type, std::string message, std::source_location where, const void* caller);
  void Deliver(const LogEntry& entry);
  static void DrainPending();
  void UpdateAudience();  // with mutex_ held

  // Held for a whole delivery; recursive so that a listener may add or remove listeners.
  mutable std::recursive_mutex mutex_;
  std::vector<std::shared_ptr<Listener>> listeners_;
  int nextId_ = 1;
  bool stderrSink_ = false;
  std::atomic<bool> audience_{false};  // a listener or the stderr sink is there to see entries
};

// Records every entry of a log while it lives (tests).
class LogCapture {
 public:
  explicit LogCapture(Log& log = Log::Current());
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> entries() const;
  int Count(LogType type) const;
  bool Contains(std::string_view text) const;  // some entry's message contains `text`
  bool Contains(LogType type, std::string_view text) const;
  void Clear();

 private:
  Log& log_;
  int id_;
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

}  // namespace engine
