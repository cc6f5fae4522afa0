/*
 * Turns a pair of GLSL source strings into a linked program and owns the GL name of the result.
 * Building and deleting both issue GL calls, so the context must be current for each, including
 * when the object is destroyed.
 */
#include "platform/render/gl/GlProgram.h"

#include <vector>

namespace orbek {
namespace {

// One byte more than the reported length keeps the buffer non-empty and terminated, so a shader
// without a log yields an empty string.
std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  return text.data();
}

GLuint compile(GLenum stage, const char* source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error =
        (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + shaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_)
    glDeleteProgram(program_);
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
  GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vertex)
    return false;
  GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // The program keeps its linked executable, so the shaders can go whether or not linking worked;
  // while attached they are only flagged for deletion.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program_, length, nullptr, text.data());
    error = std::string("link: ") + text.data();
    glDeleteProgram(program_);
    // Zero keeps the destructor from deleting the name again.
    program_ = 0;
    return false;
  }
  return true;
}

}  // namespace orbek
