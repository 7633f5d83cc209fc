#pragma once
// The GL context the window asks SDL for: OpenGL 3.3 core on the desktop, OpenGL ES 3.0
// (WebGL 2) in the browser, and the check that the driver gave enough.
#include <string>

namespace app {

// Sets SDL's context attributes; call before the window is made.
void RequestGlContext();
// With the context current: empty when it is good enough, else why not.
std::string GlContextProblem();

}  // namespace app
