#include "engine/platform/StackTrace.h"

namespace engine {

// WebAssembly code cannot walk its own stack: return addresses live on the browser's hidden
// call stack, not in memory the program can read. A trace in the browser is empty, as it is
// on the desktop when the unwinder cannot find its caller; log entries still name the line
// that wrote them.
std::vector<StackFrame> CaptureStackBelow(const void*, int) { return {}; }

void PrepareStackTraces(std::chrono::milliseconds) {}

}  // namespace engine
