/*
 * Checks that entries written through the static writers or a Log object reach its listeners with
 * the right kind, message and call stack. The static writers go to whichever log is current, so
 * tests that use them call SetCurrent first and reset it afterwards, while the others write to a
 * local Log directly. A LogCapture attached to the log collects the entries for comparison. Later
 * tests cover listeners that change the list or log during delivery, writers on several threads,
 * and the stderr output with its fallback log.
 */
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace engine {
namespace {

using WriteFunction = void (*)(std::string, std::source_location);

TEST(LogTest, EachWriterGivesItsNumberedKind) {
  struct Case {
    // A call through a function pointer cannot use default arguments, so the loop below passes the
    // source location itself.
    WriteFunction write;
    LogType type;
    int number;
    const char* name;
  };
  // Assert also has an overload that takes a condition, used further down, so its entry needs a
  // cast to pick the one that takes only a message.
  const Case cases[] = {
      {&Log::Error, LogType::Error, 0, "Error"},
      {static_cast<WriteFunction>(&Log::Assert), LogType::Assert, 1, "Assert"},
      {&Log::Warning, LogType::Warning, 2, "Warning"},
      {&Log::Info, LogType::Log, 3, "Log"},
      {&Log::Exception, LogType::Exception, 4, "Exception"},
  };
  Log log;
  Log::SetCurrent(&log);
  LogCapture capture(log);
  for (const Case& c : cases) {
    c.write(c.name, std::source_location::current());
    EXPECT_EQ(static_cast<int>(c.type), c.number);
    EXPECT_STREQ(LogTypeName(c.type), c.name);
  }
  // A condition that holds writes nothing. Only the failed one adds an entry, which gives the five
  // from the table plus one.
  Log::Assert(true, "holds");
  Log::Assert(false, "broken");
  Log::SetCurrent(nullptr);

  const std::vector<LogEntry> entries = capture.entries();
  // Fatal on a mismatch, because the loop below indexes entries by the table's size.
  ASSERT_EQ(entries.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(entries[i].type, cases[i].type);
    EXPECT_EQ(entries[i].message, cases[i].name);
  }
  EXPECT_EQ(entries.back().type, LogType::Assert);
  EXPECT_EQ(entries.back().message, "broken");
}

// Kept out of line so that it has a stack frame of its own, which the test below expects at the
// top.
[[gnu::noinline]] void LogFromHelper(Log& log) {
  log.Write(LogType::Warning, "from the helper");
}

TEST(LogTest, StackStartsAtTheCallingLine) {
  Log log;
  Log::SetCurrent(&log);
  LogCapture capture(log);
  const int line = __LINE__; Log::Info("here");  // NOLINT: the call must sit on this line
  Log::SetCurrent(nullptr);

  const LogEntry entry = capture.entries().at(0);
  ASSERT_FALSE(entry.stack.empty());
  const StackFrame& top = entry.stack[0];
  EXPECT_NE(top.function.find("StackStartsAtTheCallingLine"), std::string::npos) << top.function;
  EXPECT_EQ(top.file, __FILE__);
  EXPECT_EQ(top.line, line);
  const std::string text = entry.StackTraceText();
  // The first line of the text must read as the function, then the file and line in brackets,
  // built from the same top frame.
  EXPECT_EQ(text.substr(0, text.find('\n')), top.function + " (at " + __FILE__ + ":" + std::to_string(line) + ")");
}

TEST(LogTest, DeeperFramesAreTheCallersNotTheLogItself) {
  Log log;
  LogCapture capture(log);
  LogFromHelper(log);

  const LogEntry entry = capture.entries().at(0);
  // Fatal if there are fewer, since frame 1 is read below when debug information is available.
  ASSERT_GE(entry.stack.size(), 2u);
  EXPECT_LE(entry.stack.size(), static_cast<size_t>(Log::kMaxStackFrames));
  EXPECT_NE(entry.stack[0].function.find("LogFromHelper"), std::string::npos);
  for (const StackFrame& frame : entry.stack) {
    EXPECT_EQ(frame.function.find("engine::Log::"), std::string::npos) << entry.StackTraceText();
    EXPECT_EQ(frame.function.find("CaptureStack"), std::string::npos) << entry.StackTraceText();
  }
#if defined(ISLEFORGE_HAVE_LIBBACKTRACE)
  // With debug information the frame below names this test, its file and a line.
  EXPECT_NE(entry.stack[1].function.find("DeeperFramesAreTheCallersNotTheLogItself"), std::string::npos)
      << entry.StackTraceText();
  EXPECT_EQ(entry.stack[1].file, __FILE__);
  EXPECT_GT(entry.stack[1].line, 0);
#endif
}

TEST(LogTest, ListenersReceiveExactlyWhileAdded) {
  Log log;
  std::vector<std::string> first, second;
  const int a = log.AddListener([&](const LogEntry& e) { first.push_back(e.message); });
  const int b = log.AddListener([&](const LogEntry& e) { second.push_back(e.message); });
  EXPECT_NE(a, b);

  log.Write(LogType::Log, "one");
  log.RemoveListener(a);
  log.Write(LogType::Log, "two");
  log.RemoveListener(a);    // twice
  log.RemoveListener(999);  // never added
  log.RemoveListener(b);
  log.Write(LogType::Log, "three");

  // The first listener was removed before "two" and the second before "three", so nobody receives
  // the last entry.
  EXPECT_EQ(first, std::vector<std::string>{"one"});
  EXPECT_EQ(second, (std::vector<std::string>{"one", "two"}));
}

TEST(LogTest, ListenersMayLogAndRemoveThemselves) {
  Log log;
  LogCapture capture(log);
  int self = 0;
  int selfCalls = 0;
  // The listener captures self by reference because its id is known only once AddListener returns,
  // which is before any entry is delivered.
  self = log.AddListener([&](const LogEntry& e) {
    ++selfCalls;
    log.Write(LogType::Warning, "about " + e.message);
    log.RemoveListener(self);
  });

  log.Write(LogType::Log, "outer");
  // One call only: "about outer" is queued during the delivery of "outer", and by the time it goes
  // out this listener has removed itself.
  EXPECT_EQ(selfCalls, 1);
  std::vector<std::string> messages;
  for (const LogEntry& e : capture.entries()) messages.push_back(e.message);
  // The entry written inside the listener follows the one being delivered, to every listener.
  EXPECT_EQ(messages, (std::vector<std::string>{"outer", "about outer"}));

  // A listener that logs about every entry it sees must not feed itself forever.
  log.AddListener([&](const LogEntry&) { log.Write(LogType::Log, "echo"); });
  capture.Clear();
  // Entries past the nesting limit are not delivered but end up on stderr, so that output is
  // captured and searched for an echo.
  testing::internal::CaptureStderr();
  log.Write(LogType::Log, "start");
  const std::string overflow = testing::internal::GetCapturedStderr();
  // More than one means that at least one echo was delivered after "start"; fewer than ten means
  // that the chain was cut off.
  EXPECT_GT(capture.entries().size(), 1u);
  EXPECT_LT(capture.entries().size(), 10u);
  EXPECT_NE(overflow.find("[Log] echo"), std::string::npos);
}

TEST(LogTest, EntriesFromOtherThreadsAllArriveOneAtATime) {
  Log log;
  std::set<std::string> received;  // needs no lock: deliveries never overlap
  std::atomic<int> inside{0}, overlaps{0};
  log.AddListener([&](const LogEntry& e) {
    // fetch_add returns the count before the increment, so anything but zero means another
    // delivery is still running.
    if (inside.fetch_add(1) != 0) ++overlaps;
    received.insert(e.message);
    inside.fetch_sub(1);
  });

  constexpr int kThreads = 4, kEach = 250;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&log, t] {
      for (int n = 0; n < kEach; ++n) log.Write(LogType::Log, std::to_string(t) + ":" + std::to_string(n));
    });
  }
  // Listeners come and go while the others write; each must be safe to destroy at once.
  for (int i = 0; i < 50; ++i) LogCapture passing(log);
  // The set and the counters are read without a lock below, which is sound only once every writer
  // has finished.
  for (std::thread& thread : threads) thread.join();

  // Every message is a distinct "thread:number" pair, so 4 * 250 = 1000 different strings in the
  // set prove that none was lost.
  EXPECT_EQ(received.size(), static_cast<size_t>(kThreads * kEach));
  EXPECT_EQ(overlaps.load(), 0);
}

TEST(LogTest, StderrSinkAndTheCurrentLog) {
  Log log;
  EXPECT_FALSE(log.stderrSink());
  log.SetStderrSink(true);
  testing::internal::CaptureStderr();
  log.Write(LogType::Warning, "low on wood");
  log.SetStderrSink(false);
  log.Write(LogType::Error, "not printed");
  // Both writes fall inside the capture, so the exact match also proves that the error written
  // after the sink was switched off stayed out.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Warning] low on wood\n");

  // With no log set, Current hands out a fallback log, which prints to stderr, unlike a newly made
  // Log.
  Log& fallback = Log::Current();
  EXPECT_TRUE(fallback.stderrSink());
  {
    // Destroyed at the closing brace while still current, after which Current must return the
    // fallback again.
    Log scoped;
    Log::SetCurrent(&scoped);
    EXPECT_EQ(&Log::Current(), &scoped);
  }
  EXPECT_EQ(&Log::Current(), &fallback) << "a destroyed log must not stay current";
}

}  // namespace
}  // namespace engine
