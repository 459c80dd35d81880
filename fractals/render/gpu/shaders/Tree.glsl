// A tapered trunk; at its top space folds in two, turns and shrinks. Blossoms at the tips.
// u_iterations levels, u_scale the length ratio, u_c.z the trunk radius, u_c.w the taper.
float estimate(vec3 p, out float trap)
{
    vec3 w = p;
    float d = 1e9;
    trap = 0.0;
    float scale = 1.0, r = u_c.z;
    float cos_b = u_angles.x, sin_b = u_angles.y, cos_t = u_angles.z, sin_t = u_angles.w;
    for (int i = 0; i < u_iterations; ++i) {
        float h = clamp(w.y, 0.0, 1.0);
        float dy = w.y - h;
        float seg = (sqrt(w.x * w.x + (dy * dy + w.z * w.z)) - r * (1.0 - 0.3 * h)) * scale;
        if (seg < d) {
            d = seg;
            trap = float(i) / float(u_iterations);
        }
        w.y = w.y - 1.0;
        float tx = w.x * cos_t + w.z * sin_t;
        float tz = w.z * cos_t - w.x * sin_t;
        float fx = abs(tx);
        w = vec3(fx * cos_b - w.y * sin_b, fx * sin_b + w.y * cos_b, tz);
        w = w * (1.0 / u_scale);
        scale *= u_scale;
        r *= u_c.w;
    }
    float blossom = (length(w - vec3(0.0, 0.6, 0.0)) - 0.9) * scale;
    if (blossom < d) {
        trap = 1.0;
        return blossom;
    }
    return d;
}
