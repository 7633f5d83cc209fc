#pragma once
// A linked GL shader program with its uniform locations looked up once by name.
#include "app/Gl.h"

#include <string>
#include <unordered_map>

#include "engine/math/Math.h"

namespace app {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links sources without a version line (kGlslPrelude goes in front); false with
  // the compiler's message on failure.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
  void Destroy();
  void Use() const { glUseProgram(program_); }
  GLuint id() const { return program_; }

  // -1 for a name the program does not use (GL ignores writes to it).
  GLint Location(const char* name);
  void Set(const char* name, int v) { glUniform1i(Location(name), v); }
  void Set(const char* name, float v) { glUniform1f(Location(name), v); }
  void Set(const char* name, const engine::Vector2& v) { glUniform2f(Location(name), v.x, v.y); }
  void Set(const char* name, const engine::Vector3& v) { glUniform3f(Location(name), v.x, v.y, v.z); }
  void Set(const char* name, const engine::Vector4& v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
  void Set(const char* name, const engine::Matrix4& m) { glUniformMatrix4fv(Location(name), 1, GL_FALSE, &m[0][0]); }
  void Set(const char* name, const glm::mat3& m) { glUniformMatrix3fv(Location(name), 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace app
