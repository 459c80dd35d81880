// What every program of the marched fractals shares: one frame's settings,
// as MarchSettings and ShadeLook hold them on the CPU, and the camera.
uniform vec3 u_eye;
uniform vec3 u_forward;
uniform vec3 u_right;  // one pixel to the right
uniform vec3 u_down;   // one pixel down
uniform vec2 u_center;
uniform float u_pixel_angle;
// The rows drawn: picture rows u_region_top onwards, u_region_rows of them.
uniform int u_region_top;
uniform int u_region_rows;

uniform int u_iterations;
uniform float u_scale;
uniform float u_min_radius2;
uniform float u_fixed_radius2;
uniform float u_clip_radius;
uniform vec4 u_c;
uniform vec4 u_angles;  // the tree's branch angle and twist: cos, sin, cos, sin

uniform vec3 u_bound_center;
uniform float u_bound_radius;
uniform bool u_has_floor;
uniform float u_floor_y;
uniform float u_floor_extent;
uniform int u_max_steps;
uniform float u_step_factor;
uniform float u_hit_pixels;
uniform vec3 u_light_direction;
uniform int u_shadow_steps;
uniform float u_shadow_sharpness;
uniform float u_ao_distance;
uniform float u_near_scale;

uniform vec3 u_palette[4];
uniform float u_trap_scale;
uniform float u_trap_offset;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_light;
uniform vec3 u_fill;
uniform vec3 u_floor_color;
uniform float u_fog;
uniform float u_specular;

const int kTileSize = 8;

// The picture pixel (column, row from the top) this fragment stands for:
// the targets keep the top row first, as a frame does.
ivec2 picture_pixel()
{
    return ivec2(int(gl_FragCoord.x), u_region_top + int(gl_FragCoord.y));
}

vec3 unit_ray(float px, float py)
{
    float u = px - u_center.x, v = py - u_center.y;
    vec3 d = u_forward + u_right * u + u_down * v;
    return d * (1.0 / sqrt(dot(d, d)));
}

// Where a ray enters the bounding sphere (0 when it starts inside), and
// where it leaves it (-1: it misses).
float sphere_entry(vec3 origin, vec3 dir, out float exit_t)
{
    vec3 oc = origin - u_bound_center;
    float b = dot(oc, dir);
    float c = dot(oc, oc) - u_bound_radius * u_bound_radius;
    float disc = b * b - c;
    if (disc < 0.0) {
        exit_t = -1.0;
        return 0.0;
    }
    float root = sqrt(disc);
    exit_t = -b + root;
    return max(0.0, -b - root);
}

// q -> q^2 + c or q -> q^3 + c on the slice (x, y, z, 0) of quaternion space.
float julia_estimate(vec3 p, bool cubic, out float trap)
{
    const float bailout2 = 64.0;
    float a = cubic ? p.y : p.x, b = cubic ? p.x : p.y, cc = p.z, d = 0.0;
    float m = a * a + (b * b + cc * cc);
    float md2 = 1.0;
    trap = m;
    for (int i = 0; i < u_iterations && m < bailout2; ++i) {
        float v2 = b * b + (cc * cc + d * d);
        float a2 = a * a;
        md2 = cubic ? 9.0 * m * m * md2 : 4.0 * m * md2;
        float na = (cubic ? a * (a2 - 3.0 * v2) : a2 - v2) + u_c.x;
        float k = cubic ? a2 * 3.0 - v2 : 2.0 * a;
        b = k * b + u_c.y;
        cc = k * cc + u_c.z;
        d = k * d + u_c.w;
        a = na;
        m = a * a + (b * b + (cc * cc + d * d));
        trap = min(trap, m);
    }
    trap = sqrt(trap);
    return m < bailout2 ? 0.0 : 0.25 * log(m) * sqrt(m / md2);
}
