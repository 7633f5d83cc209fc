#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace engine {

struct StackFrame {
  std::string function;
  std::string file;
  int line = 0;

  bool operator==(const StackFrame&) const = default;
};

// The frames that called into the code at `callerReturnAddress`, i.e. everything below the
// frame that address returns into, outermost last, at most `maxFrames`. Names, files and lines
// are best effort: with libbacktrace linked in (ISLEFORGE_HAVE_LIBBACKTRACE) they come from the
// debug information, otherwise from the dynamic symbol table (function names of exported
// symbols, else "module+0xoffset"). Frames after `main` are left out. Thread-safe.
std::vector<StackFrame> CaptureStackBelow(const void* callerReturnAddress, int maxFrames);

// Reads the debug information the names come from on a thread of its own, so that no frame
// waits for it (it takes tens of milliseconds), starting `after` from now so that it does not
// compete with the start-up for memory and cores. Until it is read, traces name deeper frames
// from the symbol table only. Call once at start-up; without it the first trace reads it itself.
void PrepareStackTraces(std::chrono::milliseconds after = std::chrono::milliseconds(0));

}  // namespace engine
