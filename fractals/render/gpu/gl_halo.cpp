/*
 * Adds a glow round a marched picture. Four separable blur passes alternate between two
 * single-channel float targets. A final pass mixes the last blur into the picture, writing to an
 * RGBA target that it returns.
 */
#include "gl_halo.h"

#include <algorithm>

namespace fractals {

namespace {

// The blur's radius, as the CPU renderer sizes it.
int halo_radius(int picture_height)
{
    return std::max(2, picture_height / 40);
}

}  // namespace

int GlHalo::reach(int picture_height)
{
    // For example, a 400-row picture has radius max(2, 10) = 10 and a reach of 22 rows. Below 120
    // rows the radius stays at 2, which gives a reach of 6.
    return 2 * (halo_radius(picture_height) + 1);
}

GlTarget& GlHalo::draw(const GlTarget& picture, int width, int rows, int picture_height, Vec3 glow)
{
    blur_.use();
    blur_.set("u_source", 0);
    blur_.set("u_radius", halo_radius(picture_height));
    const GlTarget* source = &picture;
    for (int pass = 0; pass < 4; ++pass) {
        GlTarget& into = pass % 2 == 0 ? blur_a_ : blur_b_;
        into.draw_into(width, rows);
        source->read_from(0);
        // Only pass 0 reads the RGBA picture, so only it takes its input from alpha; later passes
        // read the previous single-channel blur.
        blur_.set("u_from_alpha", pass == 0 ? 1 : 0);
        blur_.set_ints("u_axis", pass % 2 == 0 ? 1 : 0, pass % 2 == 0 ? 0 : 1);
        gl_.DrawArrays(GL_TRIANGLES, 0, 3);
        source = &into;
    }
    composed_.draw_into(width, rows);
    halo_.use();
    halo_.set("u_picture", 0);
    halo_.set("u_glow", 1);
    halo_.set("u_glow_colour", glow);
    picture.read_from(0);
    // Pass 3 is odd, so the last blur was written into blur_b_.
    blur_b_.read_from(1);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    gl_.ActiveTexture(GL_TEXTURE0);
    return composed_;
}

void GlHalo::forget()
{
    blur_a_.forget();
    blur_b_.forget();
    composed_.forget();
}

}  // namespace fractals
