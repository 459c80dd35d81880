/*
 * Draws a marched scene in two full-screen passes. The first writes into a float target with one
 * texel per tile, recording where that tile's rays may start. The second marches each pixel from
 * there. A halo pass follows when the look has any glow.
 */
#include "gl_marched.h"

#include <algorithm>
#include <cstddef>

#include "gl_march_uniforms.h"
#include "march.h"

namespace fractals {

GlMarched::Drawn GlMarched::draw(Scene scene, double seconds, const FrameView& frame,
                                 const OrbitView* view, GlTarget& picture)
{
    auto& cached = scenes_[static_cast<std::size_t>(scene_number(scene))];
    // Each scene's RayScene is built on first use and kept for the life of this object.
    if (!cached) cached = ray_scene(scene);
    const RayScene seen = view != nullptr ? with_view(*cached, *view, seconds) : *cached;
    const int picture_height = frame.full_height();
    MarchSettings settings = settings_at(seen, seconds, frame.width, picture_height);
    settings.camera.center_x -= frame.sample_x;
    settings.camera.center_y -= frame.sample_y;
    const Vec3 glow = seen.look.glow;
    const bool halo = glow.x + glow.y + glow.z > 0.0f;
    // A band's tiles stay where the whole picture has them.
    const int reach = halo && frame.is_band() ? GlHalo::reach(picture_height) : 0;
    // The top is rounded down to a tile boundary so a band's tiles line up with the whole
    // picture's. For example, with 16-row tiles, first_row 100 and a reach of 22 give top 64.
    const int top = std::max(0, frame.first_row - reach) / kTileSize * kTileSize;
    const int end = std::min(picture_height, frame.first_row + frame.height + reach);
    const int rows = end - top;
    const int width = frame.width;
    const FormulaPrograms& programs =
        programs_.formulas[static_cast<std::size_t>(formula_of(scene))];

    gl_.Disable(GL_BLEND);
    gl_.Disable(GL_DEPTH_TEST);
    // Ceiling division gives one texel per tile, including partial tiles at the edges.
    starts_.draw_into((width + kTileSize - 1) / kTileSize, (rows + kTileSize - 1) / kTileSize);
    set_march_uniforms(programs.cones, settings, seen.look, top, rows);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);

    picture.draw_into(width, rows);
    set_march_uniforms(programs.march, settings, seen.look, top, rows);
    programs.march.set("u_mark_coverage", halo ? 1 : 0);
    programs.march.set("u_starts", 0);
    starts_.read_from(0);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);

    GlTarget& result = halo ? halo_.draw(picture, width, rows, picture_height, glow) : picture;
    // This counts the extra rows drawn above the frame's own, e.g. 100 − 64 = 36.
    return {result, frame.first_row - top};
}

void GlMarched::forget()
{
    starts_.forget();
    halo_.forget();
}

}  // namespace fractals
