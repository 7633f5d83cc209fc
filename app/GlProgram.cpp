/*
 * Turns a pair of shader sources into a linked program and remembers where its uniforms live.
 * Build drops the earlier program first, so after a failure the object holds none and its id is 0.
 */
#include "app/GlProgram.h"

#include <algorithm>
#include <vector>

namespace app {

namespace {
GLuint Compile(GLenum kind, const char* source, std::string* error) {
  const GLuint shader = glCreateShader(kind);
  // The prelude goes first because GLSL accepts nothing but blanks and comments before a #version
  // line.
  const char* parts[] = {kGlslPrelude, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed char, so an empty log still reads as a terminated string.
  std::vector<char> log(static_cast<size_t>(std::max(1, length)));
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
  glDeleteShader(shader);
  return 0;
}
}  // namespace

GlProgram::~GlProgram() { Destroy(); }

void GlProgram::Destroy() {
  if (program_) glDeleteProgram(program_);
  program_ = 0;
  locations_.clear();
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string* error) {
  Destroy();
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are merely marked here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  GLint length = 0;
  glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<size_t>(std::max(1, length)));
  glGetProgramInfoLog(program_, length, nullptr, log.data());
  if (error) *error = std::string("link: ") + log.data();
  Destroy();
  return false;
}

GLint GlProgram::Location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  const GLint loc = glGetUniformLocation(program_, name);
  // A missing name is stored too, as -1, so it is not looked up again. Destroy clears the table
  // because locations belong to one linked program.
  locations_.emplace(name, loc);
  return loc;
}

}  // namespace app
