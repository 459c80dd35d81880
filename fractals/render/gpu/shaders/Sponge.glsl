// Solid cube with ever finer crosses removed.
float estimate(vec3 p, out float trap)
{
    vec3 q = abs(p) - vec3(1.0);
    float d = length(max(q, vec3(0.0))) + min(max(q.x, max(q.y, q.z)), 0.0);
    trap = 0.0;
    float s = 1.0;
    for (int i = 0; i < u_iterations; ++i) {
        vec3 ps = p * s;
        vec3 a = ps - 2.0 * floor(ps * 0.5) - 1.0;
        s *= 3.0;
        vec3 r = abs(1.0 - 3.0 * abs(a));
        float da = max(r.x, r.y), db = max(r.y, r.z), dc = max(r.z, r.x);
        float cut = (min(da, min(db, dc)) - 1.0) / s;
        if (cut > d) {
            d = cut;
            trap = float(i + 1) / float(u_iterations);
        }
    }
    return d;
}
