#pragma once
// A linked GLSL 3.30 program with its uniforms looked up by name (cached).
#include <map>
#include <string>

#include "desktop/Mat4.h"
#include "platform/Math.h"

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; false with the compiler's message in `error()`.
    bool build(const char* vertexSource, const char* fragmentSource);
    const std::string& error() const { return error_; }
    void use() const;
    unsigned id() const { return program_; }

    int location(const char* name);
    void set(const char* name, float v);
    void set(const char* name, int v);
    void set(const char* name, tw::Vec2 v);
    void set(const char* name, tw::Vec3 v);
    void set(const char* name, tw::Color c);
    void set(const char* name, const Mat4& m);
    void set3(const char* name, const float* values, int count);

private:
    unsigned program_ = 0;
    std::string error_;
    std::map<std::string, int, std::less<>> locations_;
};
