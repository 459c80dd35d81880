/*
 * Draws the island with one full-screen triangle. Its heights and colours go up once as two
 * nearest-filtered textures. The flight camera, the sky colours and the sun are then handed to the
 * island program as uniforms.
 */
#include "gl_island.h"

#include "fly_view.h"
#include "landscape.h"

namespace fractals {

GlIsland::~GlIsland()
{
    // ground_[0] stays zero until the first upload and again after forget, so no delete is issued
    // for textures of a lost context.
    if (ground_[0] != 0) gl_.DeleteTextures(2, ground_);
}

// The island's heights and lit colours as textures, once per ground.
void GlIsland::upload(const Landscape& land)
{
    // The cache is keyed by address. A different Landscape object uploads again even with equal
    // data, while edits made in place to the same object are not picked up.
    if (uploaded_ == &land) return;
    if (ground_[0] == 0) gl_.GenTextures(2, ground_);
    // Float heights and 4-byte colours make every row a multiple of 4 bytes, so an alignment of 4
    // holds for any size.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.BindTexture(GL_TEXTURE_2D, ground_[0]);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R32F, land.size, land.size, 0, GL_RED, GL_FLOAT,
                   land.height.data());
    gl_.BindTexture(GL_TEXTURE_2D, ground_[1]);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, land.size, land.size, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                   land.color.data());
    for (const GLuint texture : ground_) {
        gl_.BindTexture(GL_TEXTURE_2D, texture);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    uploaded_ = &land;
}

void GlIsland::draw(const Landscape& land, double seconds, const FrameView& frame,
                    const OrbitView* view, GlTarget& picture)
{
    upload(land);
    // A given view replaces the scripted flight at `seconds`.
    const FlyView flight = view != nullptr ? as_fly_view(*view) : island_path(land, seconds);
    const FlyProjection camera = island_projection(flight, frame);
    picture.draw_into(frame.width, frame.height);
    island_.use();
    island_.set("u_heights", 0);
    island_.set("u_colours", 1);
    island_.set("u_size", land.size);
    island_.set("u_sea_level", land.sea_level);
    island_.set("u_eye", camera.eye);
    island_.set("u_ahead", camera.ahead.x, camera.ahead.z);
    island_.set("u_focal", camera.focal);
    island_.set("u_centre_x", camera.centre_x);
    island_.set("u_horizon", camera.horizon);
    // This gives the shader the band's offset within the whole picture, so a band's rows match
    // those of a full frame.
    island_.set("u_region_top", frame.first_row);
    const Look look = landscape_look();
    island_.set("u_sky_top", look.sky_top);
    island_.set("u_sky_horizon", look.sky_horizon);
    island_.set("u_light", look.light);
    island_.set("u_sun", normalize(kLandscapeSun));
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, ground_[0]);
    gl_.ActiveTexture(GL_TEXTURE1);
    gl_.BindTexture(GL_TEXTURE_2D, ground_[1]);
    // Unit 0 is left active after unit 1 has been bound.
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace fractals
