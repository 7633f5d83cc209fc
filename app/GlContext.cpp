/*
 * Asks SDL for the kind of GL context the build target needs, and afterwards turns a version that
 * is too low into a message for the player.
 */
#include "app/GlContext.h"

#include <SDL.h>

#include "app/Gl.h"

namespace app {

void RequestGlContext() {
#if defined(__EMSCRIPTEN__)
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

std::string GlContextProblem() {
#if defined(__EMSCRIPTEN__)
  // SDL gives a WebGL 2 context or none at all.
  return {};
#else
  if (epoxy_gl_version() >= 33) return {};
  // The version comes as ten times the major number plus the minor one, so 31 is split into 3 and
  // 1 and printed as "3.1".
  return "OpenGL 3.3 is needed; this driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
         std::to_string(epoxy_gl_version() % 10);
#endif
}

}  // namespace app
