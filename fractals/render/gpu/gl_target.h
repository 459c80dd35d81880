#pragma once

#include "gl_api.h"

namespace fractals {

// A texture with a framebuffer drawing into it, kept from frame to frame and
// made anew only when the size changes.
class GlTarget {
public:
    GlTarget(const GlFunctions& gl, GLenum internal_format) : gl_(gl), format_(internal_format) {}
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // Binds the framebuffer for drawing at this size, with the viewport on it.
    void draw_into(int width, int height);
    // Binds the framebuffer as it is, for drawing over its first `rows` rows.
    void draw_over(int rows);
    // Binds the texture to texture unit `unit`.
    void read_from(int unit) const;
    // Gives back the memory.
    void release();
    // Drops the names without a GL call: the context they lived in is gone.
    void forget() { texture_ = framebuffer_ = 0; }
    GLuint framebuffer() const { return framebuffer_; }

private:
    const GlFunctions& gl_;
    GLenum format_;
    GLuint texture_ = 0, framebuffer_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace fractals
