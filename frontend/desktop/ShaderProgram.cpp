/*
 * Builds a GL program from a vertex and a fragment source and sets its uniforms by name. A GL
 * context must be current for all of it, the destructor included. After a successful build(), call
 * use() before set(): the setters look names up in this program but write to the one in use.
 */
#include "desktop/ShaderProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace {
// Returns 0 on failure, with the shader already deleted and the log in error; otherwise the caller
// must delete the result.
GLuint compile(GLenum kind, const char* src, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        // At least one zeroed byte, so an empty log still reads as a terminated string.
        std::vector<char> log(static_cast<size_t>(n > 1 ? n : 1));
        glGetShaderInfoLog(s, n, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(const char* vs, const char* fs) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error_);
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error_);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, v);
    glAttachShader(program_, f);
    glLinkProgram(program_);
    // Only marks the shaders for deletion; being attached, they live until the program goes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error_ = std::string("link: ") + log;
        glDeleteProgram(program_);
        // Keeps the destructor from deleting the program again.
        program_ = 0;
        return false;
    }
    return true;
}

void ShaderProgram::use() const { glUseProgram(program_); }

int ShaderProgram::location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(program_, name);
    // A name that is not found is cached as -1, which glUniform calls silently ignore.
    locations_.emplace(name, loc);
    return loc;
}

void ShaderProgram::set(const char* name, float v) { glUniform1f(location(name), v); }
void ShaderProgram::set(const char* name, int v) { glUniform1i(location(name), v); }
void ShaderProgram::set(const char* name, tw::Vec2 v) { glUniform2f(location(name), v.x, v.y); }
void ShaderProgram::set(const char* name, tw::Vec3 v) { glUniform3f(location(name), v.x, v.y, v.z); }
void ShaderProgram::set(const char* name, tw::Color c) { glUniform4f(location(name), c.r, c.g, c.b, c.a); }
void ShaderProgram::set(const char* name, const Mat4& m) { glUniformMatrix4fv(location(name), 1, GL_FALSE, m.m); }
// count is in vectors, so values must hold 3 * count floats.
void ShaderProgram::set3(const char* name, const float* values, int count) { glUniform3fv(location(name), count, values); }
