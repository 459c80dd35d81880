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
    // A program as glGetProgramBinary gave it; false if the driver no
    // longer takes it.
    static bool from_binary(const GlFunctions& gl, GLenum format, const std::string& bytes,
                            GlProgram& program);
    // The linked program's binary and its format; false if the driver has none.
    bool binary(GLenum& format, std::string& bytes) const;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;

    // Drops the program without a GL call: the context it lived in is gone.
    void forget() { id_ = 0; }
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
