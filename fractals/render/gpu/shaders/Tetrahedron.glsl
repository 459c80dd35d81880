// Folds into the region of one vertex, then scales about it by two.
float estimate(vec3 p, out float trap)
{
    const float r2 = 0.70710678, r3 = 0.57735027, r6 = 0.40824829;
    vec3 w = vec3(p.x * r2 + (p.y * r3 - p.z * r6), p.x * -r2 + (p.y * r3 - p.z * r6),
                  p.y * r3 + p.z * (2.0 * r6));
    trap = 1e9;
    for (int i = 0; i < u_iterations; ++i) {
        if (w.x + w.y < 0.0) w.xy = -w.yx;
        if (w.x + w.z < 0.0) w.xz = -w.zx;
        if (w.y + w.z < 0.0) w.yz = -w.zy;
        w = w * 2.0 - vec3(1.0);
        trap = min(trap, dot(w, w));
    }
    float planes = max(max(-w.x - w.y - w.z, -w.x + w.y + w.z), max(w.x - w.y + w.z, w.x + w.y - w.z));
    trap = sqrt(trap) * 0.25;
    return (planes - 1.0) * (0.57735027 / float(1 << u_iterations));
}
