/*
 * Declares the table of GL entry points the GPU renderer calls through. One list macro pairs each
 * pointer type with a name, and both the struct's members and the loader expand that same list.
 * Adding a line to the list is enough to declare a member and have it loaded. Each name is the GL
 * name without its "gl" prefix, because the loader adds the prefix back. GetGraphicsResetStatus is
 * kept out of the list so that its absence never counts as missing. On Windows, APIENTRY is
 * defined before the Khronos header so its pointer types get the stdcall convention without the
 * system header.
 */
#pragma once

// The OpenGL 3.3 core types, constants and function pointer types, from the
// Khronos header, without the platform header it would otherwise pull in.
#if defined(_WIN32) && !defined(APIENTRY)
#define APIENTRY __stdcall
#endif
#include <GL/glcorearb.h>

#include <string>

namespace fractals {

// Only a forward declaration is needed, because load takes the context by reference.
class GlContext;

// The few GL entry points the GPU renderer uses.
#define FRACTALS_GL_FUNCTIONS(F)                               \
    F(PFNGLGETSTRINGPROC, GetString)                           \
    F(PFNGLGETINTEGERVPROC, GetIntegerv)                       \
    F(PFNGLGETERRORPROC, GetError)                             \
    F(PFNGLCREATESHADERPROC, CreateShader)                     \
    F(PFNGLSHADERSOURCEPROC, ShaderSource)                     \
    F(PFNGLCOMPILESHADERPROC, CompileShader)                   \
    F(PFNGLGETSHADERIVPROC, GetShaderiv)                       \
    F(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)             \
    F(PFNGLDELETESHADERPROC, DeleteShader)                     \
    F(PFNGLCREATEPROGRAMPROC, CreateProgram)                   \
    F(PFNGLATTACHSHADERPROC, AttachShader)                     \
    F(PFNGLLINKPROGRAMPROC, LinkProgram)                       \
    F(PFNGLGETPROGRAMIVPROC, GetProgramiv)                     \
    F(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)           \
    F(PFNGLDELETEPROGRAMPROC, DeleteProgram)                   \
    F(PFNGLUSEPROGRAMPROC, UseProgram)                         \
    F(PFNGLPROGRAMPARAMETERIPROC, ProgramParameteri)           \
    F(PFNGLGETPROGRAMBINARYPROC, GetProgramBinary)             \
    F(PFNGLPROGRAMBINARYPROC, ProgramBinary)                   \
    F(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)         \
    F(PFNGLUNIFORM1IPROC, Uniform1i)                           \
    F(PFNGLUNIFORM1FPROC, Uniform1f)                           \
    F(PFNGLUNIFORM2FPROC, Uniform2f)                           \
    F(PFNGLUNIFORM2IPROC, Uniform2i)                           \
    F(PFNGLUNIFORM3FPROC, Uniform3f)                           \
    F(PFNGLUNIFORM4FPROC, Uniform4f)                           \
    F(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)               \
    F(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)               \
    F(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)         \
    F(PFNGLGENTEXTURESPROC, GenTextures)                       \
    F(PFNGLBINDTEXTUREPROC, BindTexture)                       \
    F(PFNGLACTIVETEXTUREPROC, ActiveTexture)                   \
    F(PFNGLTEXIMAGE2DPROC, TexImage2D)                         \
    F(PFNGLTEXPARAMETERIPROC, TexParameteri)                   \
    F(PFNGLDELETETEXTURESPROC, DeleteTextures)                 \
    F(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)               \
    F(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)               \
    F(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)     \
    F(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus) \
    F(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)         \
    F(PFNGLVIEWPORTPROC, Viewport)                             \
    F(PFNGLDISABLEPROC, Disable)                               \
    F(PFNGLDRAWARRAYSPROC, DrawArrays)                         \
    F(PFNGLPIXELSTOREIPROC, PixelStorei)                       \
    F(PFNGLREADPIXELSPROC, ReadPixels)                         \
    F(PFNGLFINISHPROC, Finish)                                 \
    F(PFNGLENABLEPROC, Enable)                                 \
    F(PFNGLBLENDFUNCPROC, BlendFunc)                           \
    F(PFNGLCLEARCOLORPROC, ClearColor)                         \
    F(PFNGLCLEARPROC, Clear)                                   \
    F(PFNGLGENBUFFERSPROC, GenBuffers)                         \
    F(PFNGLBINDBUFFERPROC, BindBuffer)                         \
    F(PFNGLBUFFERDATAPROC, BufferData)                         \
    F(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                   \
    F(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)       \
    F(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)

// Entry points loaded through a context, as plain members: gl.CreateShader(...).
struct GlFunctions {
// Each list entry becomes a null-initialised pointer member, e.g. F(PFNGLGETERRORPROC, GetError)
// becomes PFNGLGETERRORPROC GetError = nullptr, so callers write gl.GetError().
#define FRACTALS_GL_MEMBER(type, name) type name = nullptr;
    // Members and loaded names cannot drift apart, because both come from this one list. An entry
    // whose "gl"-prefixed name has no entry point leaves its member null, and load reports that
    // name.
    FRACTALS_GL_FUNCTIONS(FRACTALS_GL_MEMBER)
#undef FRACTALS_GL_MEMBER
    // Optional (GL 4.5 or KHR_robustness): tells a lost context; may stay null.
    PFNGLGETGRAPHICSRESETSTATUSPROC GetGraphicsResetStatus = nullptr;

    // Loads them all with the context current; the name of the first one
    // missing, or empty.
    std::string load(GlContext& context);
};

// A string the GL tells (GL_RENDERER, GL_VERSION...), empty if none.
std::string gl_string(const GlFunctions& gl, GLenum name);

}  // namespace fractals
