float estimate(vec3 p, out float trap)
{
    vec3 w = p;
    float dr = 1.0;
    trap = 1e9;
    for (int i = 0; i < u_iterations; ++i) {
        w = clamp(w, -1.0, 1.0) * 2.0 - w;
        float r2 = dot(w, w);
        // Sphere fold: inversion between the two radii, linear inside the inner one.
        float factor = clamp(u_fixed_radius2 * (1.0 / r2), 1.0, u_fixed_radius2 / u_min_radius2);
        trap = min(trap, r2);
        w = w * (factor * u_scale) + p;
        dr = dr * factor * abs(u_scale) + 1.0;
    }
    trap = sqrt(trap);
    return length(w) / abs(dr);
}
