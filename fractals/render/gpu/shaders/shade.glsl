// Lighting of a marched pixel: the sums of the CPU's shading kernel.
float to_the_32nd(float x)
{
    x = x * x;
    x = x * x;
    x = x * x;
    x = x * x;
    return x * x;
}

float to_the_8th(float x)
{
    x = x * x;
    x = x * x;
    return x * x;
}

// e^-x for x >= 0: a short series on x / 256, squared eight times.
float exp_negative(float x)
{
    float y = min(x, 60.0) * (1.0 / 256.0);
    float e = (((y * (1.0 / 24.0) + (-1.0 / 6.0)) * y + 0.5) * y + -1.0) * y + 1.0;
    for (int i = 0; i < 8; ++i) e = e * e;
    return e;
}

vec3 palette_at(float x)
{
    float scaled = clamp(x, 0.0, 1.0) * 3.0;
    int index = int(min(floor(scaled), 2.0));
    float f = scaled - float(index);
    return mix(u_palette[index], u_palette[index + 1], f);
}

vec3 sky(vec3 dir)
{
    float up = clamp(dir.y * 0.7 + 0.3, 0.0, 1.0);
    vec3 gradient = mix(u_sky_horizon, u_sky_top, up);
    float sun = to_the_8th(clamp(dot(dir, u_light_direction), 0.0, 1.0));
    return gradient + u_light * (sun * 0.25);
}

// Linear colour to 0..255 with a gamma of two, rounded down from +0.5.
vec3 channel_bytes(vec3 linear)
{
    return floor(sqrt(clamp(linear, 0.0, 1.0)) * 255.0 + 0.5);
}

vec3 unit(vec3 v)
{
    return v * inversesqrt(dot(v, v));
}

// kind: 0 sky, 1 fractal, 2 floor.
vec3 shade(ivec2 pixel, int kind, float t, vec3 n, float occlusion, float shadow, float trap)
{
    vec3 dir = unit(u_forward + u_right * (float(pixel.x) + 0.5 - u_center.x) +
                    u_down * (float(pixel.y) + 0.5 - u_center.y));
    vec3 background = sky(dir);
    if (kind == 0) return background;
    bool on_floor = kind == 2;
    vec3 albedo = on_floor ? u_floor_color : palette_at(trap * u_trap_scale + u_trap_offset);
    float diffuse = max(dot(n, u_light_direction), 0.0) * shadow;
    float sky_light = (n.y * 0.45 + 0.55) * occlusion;
    float bounce = max(-n.y, 0.0) * 0.15 * occlusion;
    vec3 half_way = unit(u_light_direction - dir);
    float specular =
        on_floor ? 0.0 : to_the_32nd(max(dot(n, half_way), 0.0)) * shadow * u_specular;
    float rim = on_floor ? 0.0 : to_the_32nd(1.0 - abs(dot(n, dir))) * 8.0 * occlusion;
    vec3 light = u_light * (diffuse * 1.1) + u_fill * sky_light + u_floor_color * bounce;
    vec3 surface = albedo * light + u_light * specular + u_fill * (rim * 0.25);
    float haze = 1.0 - exp_negative(t * u_fog);
    return mix(surface, background, haze);
}
