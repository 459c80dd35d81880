// Repeat space in cells and invert in a sphere, over and over, cut to a ball.
float estimate(vec3 p, out float trap)
{
    vec3 w = p;
    float scale = 1.0;
    trap = 1e9;
    for (int i = 0; i < u_iterations; ++i) {
        w = floor(w * 0.5 + 0.5) * -2.0 + w;
        float r2 = dot(w, w);
        trap = min(trap, r2);
        float k = u_scale / r2;
        w = w * k;
        scale = scale * k;
    }
    float d = 0.25 * (length(w) - 0.5) / scale;
    trap = sqrt(trap);
    return max(d, length(p) - u_clip_radius);
}
