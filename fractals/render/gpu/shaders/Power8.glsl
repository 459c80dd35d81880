// z -> z^8 + p in triplex algebra, as polynomials (y is the pole).
vec3 triplex_power8(vec3 w)
{
    float x = w.x, y = w.y, z = w.z;
    float x2 = x * x, y2 = y * y, z2 = z * z;
    float x4 = x2 * x2, y4 = y2 * y2, z4 = z2 * z2;
    float k3 = max(x2 + z2, 1e-5);
    float k3_2 = k3 * k3;
    float k3_7 = k3_2 * k3_2 * k3_2 * k3;
    float k2 = 1.0 / sqrt(k3_7);
    float k1 = x4 + y4 + z4 - 6.0 * y2 * z2 - 6.0 * x2 * y2 + 2.0 * z2 * x2;
    float k4 = x2 - y2 + z2;
    float k1k2 = k1 * k2;
    return vec3(64.0 * x * y * z * (x2 - z2) * k4 * (x4 - 6.0 * x2 * z2 + z4) * k1k2,
                -16.0 * y2 * k3 * k4 * k4 + k1 * k1,
                -8.0 * y * k4 *
                    (x4 * x4 - 28.0 * x4 * x2 * z2 + 70.0 * x4 * z4 - 28.0 * x2 * z2 * z4 +
                     z4 * z4) *
                    k1k2);
}

float estimate(vec3 p, out float trap)
{
    const float bailout2 = 16.0;
    vec3 w = p;
    float m = dot(w, w);
    float dr = 1.0;
    trap = m;
    for (int i = 0; i < u_iterations && m < bailout2; ++i) {
        float r = sqrt(m);
        dr = 8.0 * m * m * m * r * dr + 1.0;
        w = triplex_power8(w) + p;
        m = dot(w, w);
        trap = min(trap, m);
    }
    trap = sqrt(trap);
    return m < bailout2 ? 0.0 : 0.25 * log(m) * sqrt(m) / dr;
}
