/*
 * Keeps one texture and the framebuffer drawing into it. draw_into makes both anew only when the
 * size changes and then binds them, draw_over rebinds at the kept size, read_from binds the
 * texture for sampling, and release deletes both.
 */
#include "gl_target.h"

#include "gl_program.h"

namespace fractals {

GlTarget::~GlTarget()
{
    release();
}

void GlTarget::release()
{
    // Zero names are skipped, so releasing a target that was never made, or was already released,
    // makes no GL call. Zeroing the size makes the next draw_into make both again.
    if (framebuffer_ != 0) gl_.DeleteFramebuffers(1, &framebuffer_);
    if (texture_ != 0) gl_.DeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    width_ = height_ = 0;
}

void GlTarget::draw_into(int width, int height)
{
    if (width != width_ || height != height_) {
        release();
        gl_.GenTextures(1, &texture_);
        gl_.BindTexture(GL_TEXTURE_2D, texture_);
        // RGBA8 and RGBA16F take RGBA, RG32F takes RG, and any other format takes RED; only RGBA8
        // is given as bytes, the rest as floats. Nothing is uploaded, because the pointer is null.
        const bool bytes = format_ == GL_RGBA8;
        const GLenum channels = bytes || format_ == GL_RGBA16F ? GL_RGBA
                                : format_ == GL_RG32F          ? GL_RG
                                                               : GL_RED;
        gl_.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format_), width, height, 0, channels,
                       bytes ? GL_UNSIGNED_BYTE : GL_FLOAT, nullptr);
        // Nearest filtering: each texel is read exactly as stored, never blended with its
        // neighbours.
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl_.GenFramebuffers(1, &framebuffer_);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Releasing before the throw leaves no half-made objects and the size at 0, so the
            // next call tries again.
            release();
            throw GpuFailure("la tarjeta no puede dibujar en una imagen de " +
                             std::to_string(width) + "×" + std::to_string(height));
        }
        width_ = width;
        height_ = height;
    }
    // Bound even when the size is unchanged, because another target may be bound in between.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.Viewport(0, 0, width, height);
}

void GlTarget::draw_over(int rows)
{
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Only the row count changes; the width is the one kept from the last draw_into.
    gl_.Viewport(0, 0, width_, rows);
}

void GlTarget::read_from(int unit) const
{
    gl_.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace fractals
