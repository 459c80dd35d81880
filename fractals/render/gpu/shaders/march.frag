// One ray a pixel: marched from its tile's start by the distance estimate
// with over-relaxed steps, then lit as the CPU lights a SurfaceSample. The
// alpha says whether the fractal covers the pixel, when the halo asks.
uniform sampler2D u_starts;
uniform bool u_mark_coverage;
out vec4 o_colour;

const float kCrawlLoosening = 0.02;
const float kLeastNormalStep = 2e-6;
const float kRelaxation = 1.3;

float distance_at(vec3 p)
{
    float trap;
    return estimate(p, trap);
}

vec3 surface_normal(vec3 p, float d, float h)
{
    vec3 g = vec3(distance_at(vec3(p.x + h, p.y, p.z)) - d, distance_at(vec3(p.x, p.y + h, p.z)) - d,
                  distance_at(vec3(p.x, p.y, p.z + h)) - d);
    g.x += 1e-20;
    return g * (1.0 / length(g));
}

float normal_step(vec3 p, float footprint)
{
    float scale = max(1.0, max(abs(p.x), max(abs(p.y), abs(p.z))));
    return max(footprint, scale * kLeastNormalStep);
}

// How much the surroundings fall short of open space along the normal; the
// floor looks further out.
float ambient_occlusion(vec3 p, vec3 n, bool on_fractal)
{
    float near_reach = u_ao_distance * u_near_scale;
    float reach = on_fractal ? near_reach : near_reach * 4.0;
    float shade = 0.0, weight = 1.0, total = 0.0;
    for (int i = 1; i <= 3; ++i) {
        float h = reach * (float(i) / 3.0);
        float d = distance_at(p + n * h);
        shade = max((h - d) / h, 0.0) * weight + shade;
        total += weight;
        weight *= 0.6;
    }
    return clamp(1.0 - shade * (1.0 / total), 0.0, 1.0);
}

// Penumbra from the closest approach of a ray towards the light.
float cast_shadow(vec3 origin)
{
    vec3 dir = u_light_direction;
    float min_step = u_bound_radius * 0.004 * u_near_scale, max_step = u_bound_radius * 0.25;
    vec3 oc = origin - u_bound_center;
    float b = dot(oc, dir);
    float disc = b * b - (dot(oc, oc) - u_bound_radius * u_bound_radius);
    float root = sqrt(max(disc, 0.0));
    float exit_t = root - b;
    float t = max(-b - root, min_step);
    if (!(0.0 < disc && t < exit_t)) return 1.0;
    float lit = 1.0, taken = 0.0;
    bool going = true;
    while (going) {
        float d = distance_at(origin + dir * t);
        lit = min(lit, u_shadow_sharpness * d / t);
        t += clamp(d, min_step, max_step);
        taken += 1.0;
        going = 0.02 < lit && t < exit_t && taken < float(u_shadow_steps);
    }
    float f = clamp(lit, 0.0, 1.0);
    return f * f * (3.0 - 2.0 * f);
}

void main()
{
    ivec2 pixel = picture_pixel();
    vec3 dir = unit_ray(float(pixel.x) + 0.5, float(pixel.y) + 0.5);
    float end;
    float entry = sphere_entry(u_eye, dir, end);
    float beam = texelFetch(u_starts, ivec2(gl_FragCoord.xy) / kTileSize, 0).r;
    float t = max(entry, beam);
    float t_floor = -1.0;
    if (u_has_floor && dir.y < 0.0) {
        float tf = (u_floor_y - u_eye.y) / dir.y;
        if (tf > 0.0 && tf < u_floor_extent) {
            t_floor = tf;
            end = min(end, tf);
        }
    }
    float pixel_reach = u_pixel_angle * u_hit_pixels;
    float loosening = kCrawlLoosening * u_near_scale;
    float hit_d = 0.0, trap = 0.0;
    bool going = t < end, hit = false, plain = false;
    float safe = 0.0, taken = 0.0;
    for (int step = 0; step < u_max_steps && going; ++step) {
        float step_trap;
        float d = estimate(u_eye + dir * t, step_trap);
        float radius = d * u_step_factor;
        // Only a relaxed step can overshoot: then step back to the safe distance.
        if (safe < taken && safe + radius < taken) {
            t = t - taken + safe;
            plain = true;
            taken = 0.0;
            safe = 0.0;
        } else {
            hit_d = d;
            trap = step_trap;
            if (d < t * pixel_reach * (1.0 + float(step) * loosening)) {
                hit = true;
                break;
            }
            float relaxed = plain ? radius : radius * kRelaxation;
            float len = t + relaxed < end ? relaxed : radius;
            t += len;
            taken = len;
            safe = radius;
        }
        going = t < end;
    }
    // Rays that ran out of steps crawl along a surface at a grazing angle.
    if (!hit && going && hit_d < t * pixel_reach * 16.0) hit = true;
    bool on_floor = !hit && 0.0 < t_floor;
    bool lit_surface = hit || on_floor;
    if (!hit) t = t_floor;
    vec3 p = u_eye + dir * t;
    vec3 n = vec3(0.0, 1.0, 0.0);
    if (hit) n = surface_normal(p, hit_d, normal_step(p, t * u_pixel_angle));
    float occlusion = 1.0, shadow = 1.0;
    if (lit_surface && u_ao_distance > 0.0) occlusion = ambient_occlusion(p, n, hit);
    if (lit_surface && u_shadow_steps > 0) {
        if (dot(n, u_light_direction) <= 0.0) {
            shadow = 0.0;
        } else {
            float lift = t * u_pixel_angle * 2.0;
            shadow = cast_shadow(p + n * lift);
        }
    }
    vec3 colour = shade(pixel, hit ? 1 : (on_floor ? 2 : 0), t, n, occlusion, shadow, trap);
    o_colour = vec4(channel_bytes(colour) / 255.0, !u_mark_coverage || hit ? 1.0 : 0.0);
}
