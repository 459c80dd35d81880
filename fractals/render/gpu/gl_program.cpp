/*
 * Compiles and links GLSL programs from pieces of source, or restores them from a driver binary,
 * and owns the resulting program name. Every source starts with the version line. A failure throws
 * GpuFailure carrying only the first line of the driver's log. Moves leave the source holding
 * zero, so only one object deletes a program. Each set looks up the uniform's location again and
 * writes to whatever program is current, so use() must come first.
 */
#include "gl_program.h"

#include <string>
#include <utility>
#include <vector>

namespace fractals {

namespace {

constexpr std::string_view kVersion = "#version 330 core\n";

// Pieces are appended in order after the version line, e.g. {"a", "b"} gives "#version 330
// core\nab", so each piece must supply its own line breaks.
std::string joined(std::initializer_list<std::string_view> parts)
{
    std::string text(kVersion);
    for (std::string_view part : parts) text += part;
    return text;
}

std::string first_line(std::string log)
{
    while (!log.empty() && (log.back() == '\n' || log.back() == '\0')) log.pop_back();
    const std::size_t end = log.find('\n');
    return end == std::string::npos ? log : log.substr(0, end);
}

GLuint compiled(const GlFunctions& gl, GLenum stage, const std::string& text, const char* what)
{
    const GLuint shader = gl.CreateShader(stage);
    const char* source = text.c_str();
    const auto length = static_cast<GLint>(text.size());
    gl.ShaderSource(shader, 1, &source, &length);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint size = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
    // A length of zero still gets one byte so that data() is writable; after trimming, that log
    // reads as empty.
    std::string log(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    gl.GetShaderInfoLog(shader, size, nullptr, log.data());
    gl.DeleteShader(shader);
    throw GpuFailure("el controlador rechaza el sombreador de " + std::string(what) + ": " +
                     first_line(log));
}

}  // namespace

GlProgram::GlProgram(const GlFunctions& gl, std::initializer_list<std::string_view> vertex,
                     std::initializer_list<std::string_view> fragment, const char* what)
    : gl_(&gl)
{
    const GLuint vs = compiled(gl, GL_VERTEX_SHADER, joined(vertex), what);
    GLuint fs = 0;
    try {
        fs = compiled(gl, GL_FRAGMENT_SHADER, joined(fragment), what);
    } catch (...) {
        gl.DeleteShader(vs);
        throw;
    }
    id_ = gl.CreateProgram();
    gl.AttachShader(id_, vs);
    gl.AttachShader(id_, fs);
    // The hint has to be set before linking for binary() to be able to read the program back.
    gl.ProgramParameteri(id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    gl.LinkProgram(id_);
    // Attached shaders are only flagged by this delete and go away together with the program.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return;
    GLint size = 0;
    gl.GetProgramiv(id_, GL_INFO_LOG_LENGTH, &size);
    std::string log(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    gl.GetProgramInfoLog(id_, size, nullptr, log.data());
    gl.DeleteProgram(id_);
    id_ = 0;
    throw GpuFailure("el controlador no enlaza el programa de " + std::string(what) + ": " +
                     first_line(log));
}

bool GlProgram::from_binary(const GlFunctions& gl, GLenum format, const std::string& bytes,
                            GlProgram& program)
{
    GlProgram loaded;
    loaded.gl_ = &gl;
    loaded.id_ = gl.CreateProgram();
    gl.ProgramBinary(loaded.id_, format, bytes.data(), static_cast<GLsizei>(bytes.size()));
    GLint ok = GL_FALSE;
    gl.GetProgramiv(loaded.id_, GL_LINK_STATUS, &ok);
    // The loop also clears the errors so they do not surface at a later call.
    while (gl.GetError() != GL_NO_ERROR)
        ok = GL_FALSE;  // an unknown format is an error, not a status
    if (ok != GL_TRUE) return false;
    // `program` changes only on success, so a failed load leaves the caller's program as it was.
    program = std::move(loaded);
    return true;
}

bool GlProgram::binary(GLenum& format, std::string& bytes) const
{
    GLint length = 0;
    gl_->GetProgramiv(id_, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return false;
    bytes.assign(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    gl_->GetProgramBinary(id_, length, &written, &format, bytes.data());
    // The driver may write less than the length it reported, so the string is cut to the bytes
    // actually written.
    bytes.resize(static_cast<std::size_t>(written));
    return written > 0;
}

GlProgram::~GlProgram()
{
    if (id_ != 0) gl_->DeleteProgram(id_);
}

GlProgram::GlProgram(GlProgram&& other) noexcept : gl_(other.gl_), id_(std::exchange(other.id_, 0))
{}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept
{
    if (this != &other) {
        if (id_ != 0) gl_->DeleteProgram(id_);
        gl_ = other.gl_;
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void GlProgram::use() const
{
    gl_->UseProgram(id_);
}

void GlProgram::set(const char* name, int value) const
{
    // A name the program lacks gives location −1, which glUniform ignores without raising an
    // error.
    gl_->Uniform1i(gl_->GetUniformLocation(id_, name), value);
}

void GlProgram::set(const char* name, float value) const
{
    gl_->Uniform1f(gl_->GetUniformLocation(id_, name), value);
}

void GlProgram::set(const char* name, float x, float y) const
{
    gl_->Uniform2f(gl_->GetUniformLocation(id_, name), x, y);
}

void GlProgram::set_ints(const char* name, int x, int y) const
{
    gl_->Uniform2i(gl_->GetUniformLocation(id_, name), x, y);
}

void GlProgram::set(const char* name, Vec3 value) const
{
    gl_->Uniform3f(gl_->GetUniformLocation(id_, name), value.x, value.y, value.z);
}

void GlProgram::set(const char* name, float x, float y, float z, float w) const
{
    gl_->Uniform4f(gl_->GetUniformLocation(id_, name), x, y, z, w);
}

}  // namespace fractals
