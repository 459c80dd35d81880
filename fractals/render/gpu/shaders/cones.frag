// One fragment a tile: how far along its rays space is certainly empty, from
// a cone through the whole tile.
out float o_start;

void main()
{
    int x0 = int(gl_FragCoord.x) * kTileSize;
    int y0 = u_region_top + int(gl_FragCoord.y) * kTileSize;
    // Half the tile diagonal in pixels, a little more for the longer corner rays.
    float spread = u_pixel_angle * float(kTileSize) * 0.75;
    vec3 dir = unit_ray(float(x0) + float(kTileSize) * 0.5, float(y0) + float(kTileSize) * 0.5);
    float exit_t;
    float entry = sphere_entry(u_eye, dir, exit_t);
    float t = exit_t < 0.0 ? 0.0 : max(0.0, entry - entry * spread);
    bool going = t < exit_t;
    for (int i = 0; i < 64 && going && u_near_scale >= 1.0; ++i) {
        float trap;
        float d = estimate(u_eye + dir * t, trap) * u_step_factor;
        float cone = t * spread;
        if (d < 2.0 * cone) break;
        t += d - cone;
        going = t < exit_t;
    }
    o_start = t;
}
