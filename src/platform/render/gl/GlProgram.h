#pragma once

#include <string>

#include <GLES3/gl3.h>

namespace orbek {

// A linked GLSL ES 3.00 shader program.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with the driver's log in `error` when that fails.
  bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
  void use() const { glUseProgram(program_); }
  GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  GLuint name() const { return program_; }

 private:
  GLuint program_ = 0;
};

}  // namespace orbek
