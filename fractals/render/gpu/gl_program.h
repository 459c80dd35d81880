#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "gl_api.h"
#include "vec3.h"

namespace fractals {

// Why the GPU cannot draw (a refused shader, a lost context...): the frame
// loop falls back to the CPU and says so in one line.
class GpuFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A linked vertex + fragment program; each stage is the concatenation of
// its parts, after the version line.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlFunctions& gl, std::initializer_list<std::string_view> vertex,
              std::initializer_list<std::string_view> fragment, const char* what);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;

    void use() const;
    void set(const char* name, int value) const;
    void set(const char* name, float value) const;
    void set(const char* name, float x, float y) const;
    void set_ints(const char* name, int x, int y) const;
    void set(const char* name, Vec3 value) const;
    void set(const char* name, float x, float y, float z, float w) const;

private:
    const GlFunctions* gl_ = nullptr;
    GLuint id_ = 0;
};

}  // namespace fractals
