/*
 * Hands a cone or march program everything one frame's march needs, setting each uniform by name.
 * The program is made current first, because glUniform calls write to whichever program is in use.
 * After that, the order of the sets does not matter.
 */
#include "gl_march_uniforms.h"

#include <cmath>
#include <cstddef>

#include "camera.h"

namespace fractals {

void set_march_uniforms(const GlProgram& program, const MarchSettings& s, const Look& look, int top,
                        int rows)
{
    program.use();
    const Camera& cam = s.camera;
    program.set("u_eye", cam.eye);
    program.set("u_forward", cam.forward);
    program.set("u_right", cam.right);
    program.set("u_down", cam.down);
    program.set("u_center", cam.center_x, cam.center_y);
    program.set("u_pixel_angle", cam.pixel_angle);
    program.set("u_region_top", top);
    program.set("u_region_rows", rows);
    const FormulaParams& f = s.formula;
    program.set("u_iterations", f.iterations);
    program.set("u_scale", f.scale);
    program.set("u_min_radius2", f.min_radius2);
    program.set("u_fixed_radius2", f.fixed_radius2);
    program.set("u_clip_radius", f.clip_radius);
    program.set("u_c", f.c[0], f.c[1], f.c[2], f.c[3]);
    // The cosines and sines of the first two c components are worked out once per frame here
    // instead of per pixel in the shader.
    program.set("u_angles", std::cos(f.c[0]), std::sin(f.c[0]), std::cos(f.c[1]), std::sin(f.c[1]));
    program.set("u_bound_center", s.bound_center);
    program.set("u_bound_radius", s.bound_radius);
    // The flag goes across as the integer 0 or 1.
    program.set("u_has_floor", s.has_floor ? 1 : 0);
    program.set("u_floor_y", s.floor_y);
    program.set("u_floor_extent", s.floor_extent);
    program.set("u_max_steps", s.max_steps);
    program.set("u_step_factor", s.step_factor);
    program.set("u_hit_pixels", s.hit_pixels);
    program.set("u_light_direction", s.light_direction);
    program.set("u_shadow_steps", s.shadow_steps);
    program.set("u_shadow_sharpness", s.shadow_sharpness);
    program.set("u_ao_distance", s.ao_distance);
    program.set("u_near_scale", s.near_scale);
    // Array elements are looked up one at a time by their full names, and kStops lists exactly the
    // four stops the loop indexes.
    static constexpr const char* kStops[] = {"u_palette[0]", "u_palette[1]", "u_palette[2]",
                                             "u_palette[3]"};
    for (std::size_t i = 0; i < 4; ++i) program.set(kStops[i], look.palette.stops[i]);
    program.set("u_trap_scale", look.trap_scale);
    program.set("u_trap_offset", look.trap_offset);
    program.set("u_sky_top", look.sky_top);
    program.set("u_sky_horizon", look.sky_horizon);
    program.set("u_light", look.light);
    program.set("u_fill", look.fill);
    program.set("u_floor_color", look.floor_color);
    program.set("u_fog", look.fog);
    program.set("u_specular", look.specular);
}

}  // namespace fractals
