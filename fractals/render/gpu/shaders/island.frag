// The island, one pixel at a time: walking out from the eye along the
// pixel's column, the first step whose ground reaches up to the pixel's row
// colours it, as the CPU paints each column front to back.
uniform sampler2D u_heights;  // R32F, a cell a texel
uniform sampler2D u_colours;  // the lit ground, 8 bits a channel
uniform int u_size;
uniform float u_sea_level;
uniform vec3 u_eye;
uniform vec2 u_ahead;  // x and z, level and unit
uniform float u_focal;
uniform float u_centre_x;
uniform float u_horizon;
uniform int u_region_top;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_light;
uniform vec3 u_sun;  // unit
out vec4 o_colour;

const float kGrainDepth = 24.0;

float height_at(float x, float z)
{
    float last = float(u_size - 1);
    if (!(x >= 0.0 && z >= 0.0 && x < last && z < last)) return u_sea_level - 10.0;
    int ix = int(x), iz = int(z);
    float fx = x - float(ix), fz = z - float(iz);
    float h00 = texelFetch(u_heights, ivec2(ix, iz), 0).r;
    float h10 = texelFetch(u_heights, ivec2(ix + 1, iz), 0).r;
    float h01 = texelFetch(u_heights, ivec2(ix, iz + 1), 0).r;
    float h11 = texelFetch(u_heights, ivec2(ix + 1, iz + 1), 0).r;
    float top = h00 + (h10 - h00) * fx;
    float bottom = h01 + (h11 - h01) * fx;
    return top + (bottom - top) * fz;
}

float lattice_value(int x, int y)
{
    uint h = uint(x) * 0x8da6b343u ^ uint(y) * 0xd8163841u;
    h = (h ^ (h >> 13)) * 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffffu) * (2.0 / 65535.0) - 1.0;
}

float noise_value(float px, float py)
{
    float fx = floor(px), fy = floor(py);
    int ix = int(fx), iy = int(fy);
    float ux0 = px - fx, uy0 = py - fy;
    float ux = ux0 * ux0 * (3.0 - 2.0 * ux0), uy = uy0 * uy0 * (3.0 - 2.0 * uy0);
    float a = lattice_value(ix, iy), b = lattice_value(ix + 1, iy);
    float c = lattice_value(ix, iy + 1), d = lattice_value(ix + 1, iy + 1);
    float k = a - b - c + d;
    return a + (b - a) * ux + (c - a) * uy + k * ux * uy;
}

float ground_grain(float x, float z)
{
    float cell = noise_value(x * 1.3 - 11.0, z * 1.3 + 5.0);
    float coarse = noise_value(x * 4.0, z * 4.0);
    float fine = noise_value(x * 16.0 + 7.0, z * 16.0 - 3.0);
    return max(0.2, 1.0 + 0.45 * cell + 0.35 * coarse + 0.2 * fine);
}

vec3 ground_colour(ivec2 cell)
{
    return texelFetch(u_colours, cell, 0).rgb;
}

vec3 to_bytes(vec3 linear)
{
    return floor(sqrt(clamp(linear, 0.0, 1.0)) * 255.0 + 0.5);
}

vec3 sky(vec3 dir)
{
    float up = clamp(dir.y * 0.7 + 0.3, 0.0, 1.0);
    vec3 gradient = u_sky_horizon + (u_sky_top - u_sky_horizon) * up;
    float sun = clamp(dot(dir, u_sun), 0.0, 1.0);
    sun *= sun;
    sun *= sun;
    sun *= sun;
    return gradient + u_light * (0.25 * sun);
}

void main()
{
    int column = int(gl_FragCoord.x);
    int row = u_region_top + int(gl_FragCoord.y);
    float lateral = (float(column) + 0.5 - u_centre_x) / u_focal;
    float step_x = u_ahead.x - u_ahead.y * lateral, step_z = u_ahead.y + u_ahead.x * lateral;
    float far_away = float(u_size) * 1.1;
    float fog_density = 0.9 / far_away;
    vec3 haze = u_sky_horizon * 0.95;
    float depth = 2.0;
    while (depth < far_away) {
        float x = u_eye.x + step_x * depth, z = u_eye.z + step_z * depth;
        float h = max(height_at(x, z), u_sea_level);
        float screen_y = u_horizon + (u_eye.y - h) * u_focal / depth;
        if (max(0, int(screen_y)) <= row) {
            vec3 colour = vec3(0.01, 0.05, 0.14);
            float last = float(u_size - 1);
            if (x >= 0.0 && z >= 0.0 && x < last && z < last) {
                int ix = int(x), iz = int(z);
                float fx = x - float(ix), fz = z - float(iz);
                vec3 c0 = mix(ground_colour(ivec2(ix, iz)), ground_colour(ivec2(ix + 1, iz)), fx);
                vec3 c1 = mix(ground_colour(ivec2(ix, iz + 1)),
                              ground_colour(ivec2(ix + 1, iz + 1)), fx);
                colour = mix(c0, c1, fz);
                if (depth < kGrainDepth) {
                    float near_eye = min(2.0 - depth * (2.0 / kGrainDepth), 1.0);
                    colour = colour * (1.0 + (ground_grain(x, z) - 1.0) * near_eye);
                }
            }
            float fog = 1.0 - exp(-depth * fog_density);
            o_colour = vec4(to_bytes(mix(colour, haze, fog)) / 255.0, 1.0);
            return;
        }
        depth += min(0.05 + depth * 0.008, 0.4 + depth * 0.004);
    }
    float up = (u_horizon - float(row)) / u_focal;
    vec3 dir = normalize(vec3(step_x, up, step_z));
    o_colour = vec4(to_bytes(sky(dir)) / 255.0, 1.0);
}
