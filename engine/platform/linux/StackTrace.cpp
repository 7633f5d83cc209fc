#include "engine/platform/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#if defined(ISLEFORGE_HAVE_LIBBACKTRACE)
#include <backtrace.h>
#endif

namespace engine {
namespace {

// Unwinding is most of a trace's cost and grows with every frame walked, so the walk stops once
// it has the frames wanted plus room for the few frames inside the log above its caller.
constexpr int kMaxRawFrames = 64;
constexpr int kInternalFrames = 8;
// Resolving an address is the expensive part of a trace; a log line from the same place again is
// answered from this cache. Bounded so that a program walking through many call sites stays small.
constexpr size_t kMaxCachedAddresses = 16384;

std::string Demangle(const char* name) {
  if (!name || !*name) return {};
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                        &std::free);
  std::string text = status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
  // "f(int) [clone .isra.0]" is the optimiser's copy of f; the reader wants f.
  const size_t clone = text.find(" [clone ");
  if (clone != std::string::npos) text.erase(clone);
  return text;
}

std::string BaseName(const char* path) {
  std::string s = path ? path : "";
  const size_t slash = s.rfind('/');
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

// The symbol-table answer: exported names only, no file or line.
std::vector<StackFrame> ResolveWithDladdr(uintptr_t pc) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(pc), &info) == 0) return {StackFrame{"??", "", 0}};
  if (info.dli_sname) return {StackFrame{Demangle(info.dli_sname), "", 0}};
  char offset[32];
  std::snprintf(offset, sizeof offset, "+0x%zx", static_cast<size_t>(pc - reinterpret_cast<uintptr_t>(info.dli_fbase)));
  return {StackFrame{BaseName(info.dli_fname) + offset, "", 0}};
}

#if defined(ISLEFORGE_HAVE_LIBBACKTRACE)

void IgnoreError(void*, const char*, int) {}

backtrace_state* State() {
  // Reads this program's own debug information; created once, safe for concurrent use.
  static backtrace_state* state = backtrace_create_state(nullptr, /*threaded=*/1, IgnoreError, nullptr);
  return state;
}

// One address may stand for several frames when functions were inlined into each other;
// libbacktrace reports the innermost first, which is the order a trace wants.
int OnPcInfo(void* data, uintptr_t, const char* file, int line, const char* function) {
  auto* frames = static_cast<std::vector<StackFrame>*>(data);
  if (function) frames->push_back(StackFrame{Demangle(function), file ? file : "", line});
  return 0;
}

void OnSymbol(void* data, uintptr_t, const char* symbol, uintptr_t, uintptr_t) {
  if (symbol) *static_cast<std::string*>(data) = Demangle(symbol);
}

std::vector<StackFrame> Resolve(uintptr_t pc) {
  std::vector<StackFrame> frames;
  std::string symbol;
  if (State()) {
    backtrace_pcinfo(State(), pc, OnPcInfo, IgnoreError, &frames);
    // The symbol table names the function that really holds the address with its full
    // qualification (debug information gives a method's bare name), and it also covers code
    // compiled without debug information.
    backtrace_syminfo(State(), pc, OnSymbol, IgnoreError, &symbol);
  }
  if (!symbol.empty()) {
    if (frames.empty()) frames.push_back(StackFrame{symbol, "", 0});
    else frames.back().function = symbol;
  }
  return frames.empty() ? ResolveWithDladdr(pc) : frames;
}

#else

std::vector<StackFrame> Resolve(uintptr_t pc) { return ResolveWithDladdr(pc); }

#endif

// PrepareStackTraces: 0 not asked for, 1 about to read or reading the debug information, 2 done.
std::atomic<int> g_preparing{0};


// Returns a copy: another thread may drop the cached entry as soon as the lock is released.
std::vector<StackFrame> ResolveCached(uintptr_t returnAddress) {
  static std::mutex mutex;
  static std::unordered_map<uintptr_t, std::vector<StackFrame>> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(returnAddress);
  if (it != cache.end()) return it->second;
  // Being read on the preparing thread: name the frame from the symbol table for now, and keep
  // the address uncached so that a later trace names it in full.
  if (g_preparing.load(std::memory_order_acquire) == 1) return ResolveWithDladdr(returnAddress - 1);
  if (cache.size() >= kMaxCachedAddresses) cache.clear();
  // A return address points after the call; one byte back lies inside the calling line.
  return cache.emplace(returnAddress, Resolve(returnAddress - 1)).first->second;
}

bool IsProgramEntry(const StackFrame& frame) { return frame.function == "main"; }

}  // namespace

void PrepareStackTraces(std::chrono::milliseconds after) {
  int expected = 0;
  if (!g_preparing.compare_exchange_strong(expected, 1)) return;
  // Detached: a short run must not wait at exit for a read nobody needs any more. The thread
  // touches only the library's own state, which is never freed.
  std::thread([after] {
    if (after.count() > 0) std::this_thread::sleep_for(after);
    // Resolving any address of this program makes the library read the debug information.
    Resolve(reinterpret_cast<uintptr_t>(&PrepareStackTraces));
    g_preparing.store(2, std::memory_order_release);
  }).detach();
}

std::vector<StackFrame> CaptureStackBelow(const void* callerReturnAddress, int maxFrames) {
  void* raw[kMaxRawFrames];
  const int count = backtrace(raw, std::min(kMaxRawFrames, maxFrames + kInternalFrames));
  // Find the frame the caller's own return address belongs to; the trace starts past it. When it
  // cannot be found (an unusual unwinder), there is nothing trustworthy to show.
  int start = -1;
  for (int i = 0; i < count; ++i) {
    if (raw[i] == callerReturnAddress) {
      start = i + 1;
      break;
    }
  }
  std::vector<StackFrame> frames;
  if (start < 0) return frames;
  for (int i = start; i < count && static_cast<int>(frames.size()) < maxFrames; ++i) {
    std::vector<StackFrame> resolved = ResolveCached(reinterpret_cast<uintptr_t>(raw[i]));
    for (StackFrame& frame : resolved) {
      if (static_cast<int>(frames.size()) >= maxFrames) break;
      const bool entry = IsProgramEntry(frame);
      frames.push_back(std::move(frame));
      if (entry) return frames;
    }
  }
  return frames;
}

}  // namespace engine
