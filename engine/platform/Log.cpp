#include "engine/platform/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <exception>

namespace engine {

struct Log::Listener {
  int id;
  std::function<void(const LogEntry&)> callback;
  bool removed = false;  // guarded by the log's mutex
};

namespace {

// How deep entries written by listeners (about entries written by listeners...) may nest.
constexpr int kMaxNesting = 4;

std::atomic<Log*> g_current{nullptr};

Log& DefaultLog() {
  static Log* log = [] {
    // Never destroyed: static objects may still log while the program shuts down.
    auto* made = new Log();
    made->SetStderrSink(true);
    return made;
  }();
  return *log;
}

// An entry written by a listener, waiting for the delivery in progress to finish.
struct PendingEntry {
  Log* log;
  LogEntry entry;
  int depth;
};

// Per thread: whether this thread is inside a delivery, and what its listeners logged meanwhile.
struct ThreadDelivery {
  bool delivering = false;
  int depth = 0;
};

void PrintToStderr(const LogEntry& entry, const char* note = "") {
  std::string line;
  line.reserve(entry.message.size() + 16);
  line += '[';
  line += LogTypeName(entry.type);
  line += "] ";
  line += entry.message;
  line += note;
  line += '\n';
  // One write per line keeps lines from different threads whole.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

std::string LogEntry::StackTraceText() const {
  std::string text;
  for (const StackFrame& frame : stack) {
    text += frame.function.empty() ? "??" : frame.function;
    if (!frame.file.empty()) {
      text += " (at ";
      text += frame.file;
      text += ':';
      text += std::to_string(frame.line);
      text += ')';
    }
    text += '\n';
  }
  return text;
}

Log::~Log() {
  Log* self = this;
  g_current.compare_exchange_strong(self, nullptr);
}

Log& Log::Current() {
  Log* log = g_current.load(std::memory_order_acquire);
  return log ? *log : DefaultLog();
}

void Log::SetCurrent(Log* log) { g_current.store(log, std::memory_order_release); }

// The public entry points are kept out of line: each passes its own return address, which marks
// the caller's frame in the unwound stack, so the trace starts exactly below the caller whatever
// the optimiser did to the log's internals.
[[gnu::noinline]] void Log::Info(std::string message, std::source_location where) {
  WriteCurrent(LogType::Log, std::move(message), where, __builtin_return_address(0));
}
[[gnu::noinline]] void Log::Warning(std::string message, std::source_location where) {
  WriteCurrent(LogType::Warning, std::move(message), where, __builtin_return_address(0));
}
[[gnu::noinline]] void Log::Error(std::string message, std::source_location where) {
  WriteCurrent(LogType::Error, std::move(message), where, __builtin_return_address(0));
}
[[gnu::noinline]] void Log::Exception(std::string message, std::source_location where) {
  WriteCurrent(LogType::Exception, std::move(message), where, __builtin_return_address(0));
}
[[gnu::noinline]] void Log::Assert(std::string message, std::source_location where) {
  WriteCurrent(LogType::Assert, std::move(message), where, __builtin_return_address(0));
}
[[gnu::noinline]] void Log::Assert(bool condition, std::string message, std::source_location where) {
  if (!condition) WriteCurrent(LogType::Assert, std::move(message), where, __builtin_return_address(0));
}
[[gnu::noinline]] void Log::Write(LogType type, std::string message, std::source_location where) {
  WriteFrom(type, std::move(message), where, __builtin_return_address(0));
}

void Log::WriteCurrent(LogType type, std::string message, std::source_location where, const void* caller) {
  Current().WriteFrom(type, std::move(message), where, caller);
}

namespace {
thread_local ThreadDelivery t_delivery;
thread_local std::deque<PendingEntry> t_queue;
}  // namespace

void Log::WriteFrom(LogType type, std::string message, std::source_location where, const void* caller) {
  // Nobody would see the entry: skip the stack walk, the costly part.
  if (!audience_.load(std::memory_order_relaxed)) return;
  LogEntry entry{type, std::move(message), {}};
  // The caller's own line comes from the compiler and is always right; deeper frames are unwound.
  entry.stack.reserve(kMaxStackFrames);
  entry.stack.push_back(StackFrame{where.function_name(), where.file_name(), static_cast<int>(where.line())});
  for (StackFrame& frame : CaptureStackBelow(caller, kMaxStackFrames - 1)) entry.stack.push_back(std::move(frame));

  ThreadDelivery& thread = t_delivery;
  if (thread.delivering) {
    if (thread.depth >= kMaxNesting) {
      PrintToStderr(entry, "  (written by a log listener, nested too deep to deliver)");
      return;
    }
    t_queue.push_back(PendingEntry{this, std::move(entry), thread.depth + 1});
    return;
  }
  // Reset even when a delivery throws (out of memory), or this thread could never log again.
  struct Reset {
    ThreadDelivery& thread;
    ~Reset() {
      thread = ThreadDelivery{};
      t_queue.clear();
    }
  } reset{thread};
  thread.delivering = true;
  Deliver(entry);
  DrainPending();
}

void Log::DrainPending() {
  while (!t_queue.empty()) {
    PendingEntry next = std::move(t_queue.front());
    t_queue.pop_front();
    t_delivery.depth = next.depth;
    next.log->Deliver(next.entry);
  }
}

void Log::Deliver(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  if (stderrSink_) PrintToStderr(entry);
  // A copy, so listeners may add or remove listeners while we go through them.
  const std::vector<std::shared_ptr<Listener>> listeners = listeners_;
  for (const auto& listener : listeners) {
    if (listener->removed) continue;
    try {
      listener->callback(entry);
    } catch (const std::exception& e) {
      // A faulty listener must not turn a log line into a failure at the line that logged it.
      PrintToStderr(LogEntry{LogType::Exception, std::string("log listener threw: ") + e.what(), {}});
    } catch (...) {
      PrintToStderr(LogEntry{LogType::Exception, "log listener threw", {}});
    }
  }
}

int Log::AddListener(std::function<void(const LogEntry&)> listener) {
  std::lock_guard lock(mutex_);
  const int id = nextId_++;
  listeners_.push_back(std::make_shared<Listener>(Listener{id, std::move(listener)}));
  UpdateAudience();
  return id;
}

void Log::RemoveListener(int id) {
  // Taking the delivery lock waits out a delivery running on another thread.
  std::lock_guard lock(mutex_);
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l->id == id; });
  if (it == listeners_.end()) return;
  (*it)->removed = true;
  listeners_.erase(it);
  UpdateAudience();
}

void Log::UpdateAudience() { audience_.store(stderrSink_ || !listeners_.empty(), std::memory_order_relaxed); }

void Log::SetStderrSink(bool on) {
  std::lock_guard lock(mutex_);
  stderrSink_ = on;
  UpdateAudience();
}

bool Log::stderrSink() const {
  std::lock_guard lock(mutex_);
  return stderrSink_;
}

LogCapture::LogCapture(Log& log) : log_(log) {
  id_ = log_.AddListener([this](const LogEntry& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
  });
}

LogCapture::~LogCapture() { log_.RemoveListener(id_); }

std::vector<LogEntry> LogCapture::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

int LogCapture::Count(LogType type) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [type](const LogEntry& e) { return e.type == type; }));
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [text](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogType type, std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(), [type, text](const LogEntry& e) {
    return e.type == type && e.message.find(text) != std::string::npos;
  });
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
