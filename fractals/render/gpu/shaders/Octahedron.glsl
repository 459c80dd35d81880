// Folds to the octant and to the axis of the nearest vertex, then scales by two.
float estimate(vec3 p, out float trap)
{
    vec3 w = abs(p);
    trap = 1e9;
    for (int i = 0; i < u_iterations; ++i) {
        w = abs(w);
        if (w.x < w.y) w.xy = w.yx;
        if (w.x < w.z) w.xz = w.zx;
        w = vec3(w.x * 2.0 - 1.0, w.y * 2.0, w.z * 2.0);
        trap = min(trap, w.y * w.y + w.z * w.z);
    }
    trap = sqrt(trap) * 0.5;
    w = abs(w);
    return (w.x + w.y + w.z - 1.0) * (0.57735027 / float(1 << u_iterations));
}
