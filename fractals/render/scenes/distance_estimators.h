// Distance estimators, one per formula, over the kernel's Pack type. Each
// returns a lower bound (or close to one) of the distance to the set and an
// orbit trap value in roughly [0, 1] for colouring, is made from a formula's
// parameters by from(), says how its detail grows in a close-up, and
// describes its fractal as shown (scene()): a new ray-marched fractal is its
// catalog row, its estimator here and its reference test.

#include "ray_scenes.h"

namespace fractals::FRACTALS_KERNEL_NS {

// One step of z -> z^8 in triplex algebra written as polynomials: the same as
// the spherical-coordinate power (y is the pole) without any trig call.
inline V3 triplex_power8(V3 w)
{
    const Pack x = w.x, y = w.y, z = w.z;
    const Pack x2 = x * x, y2 = y * y, z2 = z * z;
    const Pack x4 = x2 * x2, y4 = y2 * y2, z4 = z2 * z2;
    const Pack k3 = max(x2 + z2, Pack(1e-5f));
    const Pack k3_2 = k3 * k3;
    const Pack k3_7 = k3_2 * k3_2 * k3_2 * k3;
    const Pack k2 = reciprocal_sqrt(k3_7);
    const Pack k1 = x4 + y4 + z4 - 6.0f * y2 * z2 - 6.0f * x2 * y2 + 2.0f * z2 * x2;
    const Pack k4 = x2 - y2 + z2;
    const Pack k1k2 = k1 * k2;
    return {
        64.0f * x * y * z * (x2 - z2) * k4 * (x4 - 6.0f * x2 * z2 + z4) * k1k2,
        -16.0f * y2 * k3 * k4 * k4 + k1 * k1,
        -8.0f * y * k4 *
            (x4 * x4 - 28.0f * x4 * x2 * z2 + 70.0f * x4 * z4 - 28.0f * x2 * z2 * z4 + z4 * z4) *
            k1k2,
    };
}

// z -> z^8 + p.
struct Power8 {
    int iterations;

    static constexpr DetailGrowth kDetailGrowth{0.5f, 20};
    static Power8 from(const FormulaParams& f) { return {f.iterations}; }

    // How the fractal is shown: its formula's parameters, where the marcher
    // looks for it, its light, colours and camera path.
    static RayScene scene()
    {
        RayScene s;
        s.march.formula.iterations = 7;
        s.march.bound_radius = 1.2f;
        s.march.step_factor = 0.9f;
        s.march.light_direction = normalize(Vec3{0.5f, 0.8f, -0.3f});
        s.march.shadow_steps = 16;
        s.march.ao_distance = 0.08f;
        s.look.palette = {{rgb(0x2b1055), rgb(0xd4472c), rgb(0xf5b041), rgb(0xfff3d6)}};
        s.look.trap_scale = 1.6f;
        s.look.trap_offset = -0.55f;
        s.look.sky_top = rgb(0x05060f);
        s.look.sky_horizon = rgb(0x1c2340);
        s.look.glow = rgb(0x6a4a9a);
        s.look.fog = 0.05f;
        s.distance = 3.3f;
        s.elevation = 0.45f;
        return s;
    }

    Pack operator()(V3 p, Pack& trap) const
    {
        constexpr float bailout2 = 16.0f;
        V3 w = p;
        Pack m = dot(w, w);
        Pack dr = 1.0f;
        trap = m;
        Mask alive = m < bailout2;
        for (int i = 0; i < iterations && any(alive); ++i) {
            const Pack r = sqrt(m);
            const Pack m3 = m * m * m;
            const Pack next_dr = fmadd(8.0f * m3 * r, dr, 1.0f);
            const V3 next = triplex_power8(w) + p;
            w = select(alive, next, w);
            dr = select(alive, next_dr, dr);
            m = select(alive, dot(w, w), m);
            trap = select(alive, min(trap, m), trap);
            alive = alive & (m < bailout2);
        }
        trap = sqrt(trap);
        // Points that never escaped are inside, whatever the formula says.
        return select(alive, Pack(0.0f), 0.25f * log(m) * sqrt(m) / dr);
    }
};

struct BoxFold {
    int iterations;
    float scale, min_radius2, fixed_radius2;

    static constexpr DetailGrowth kDetailGrowth{0.7f, 24};
    static BoxFold from(const FormulaParams& f)
    {
        return {f.iterations, f.scale, f.min_radius2, f.fixed_radius2};
    }

    // How the fractal is shown: its formula's parameters, where the marcher
    // looks for it, its light, colours and camera path.
    static RayScene scene()
    {
        RayScene s;
        s.march.formula.iterations = 8;
        s.march.formula.scale = 3.0f;
        s.march.formula.min_radius2 = 0.25f;
        s.march.formula.fixed_radius2 = 1.0f;
        s.march.bound_radius = 7.0f;
        s.march.hit_pixels = 2.0f;
        s.march.step_factor = 0.9f;
        s.march.light_direction = normalize(Vec3{-0.4f, 0.85f, 0.35f});
        s.march.shadow_steps = 16;
        s.march.ao_distance = 0.3f;
        s.look.palette = {{rgb(0x0b3d4f), rgb(0x2a9d8f), rgb(0xe9c46a), rgb(0xf4f1de)}};
        s.look.trap_scale = 0.5f;
        s.look.sky_top = rgb(0x0a0f14);
        s.look.sky_horizon = rgb(0x263238);
        s.look.glow = rgb(0x2a9d8f);
        s.look.fog = 0.02f;
        s.distance = 17.0f;
        s.elevation = 0.5f;
        s.azimuth = 0.6f;
        return s;
    }

    Pack operator()(V3 p, Pack& trap) const
    {
        V3 w = p;
        Pack dr = 1.0f;
        trap = 1e9f;
        const Pack one = 1.0f, minus_one = -1.0f;
        for (int i = 0; i < iterations; ++i) {
            w = {clamp(w.x, minus_one, one) * 2.0f - w.x, clamp(w.y, minus_one, one) * 2.0f - w.y,
                 clamp(w.z, minus_one, one) * 2.0f - w.z};
            const Pack r2 = dot(w, w);
            // Sphere fold: inversion between the two radii, linear inside the inner one.
            const Pack factor =
                clamp(Pack(fixed_radius2) * reciprocal(r2), one, Pack(fixed_radius2 / min_radius2));
            trap = min(trap, r2);
            w = w * (factor * scale) + p;
            dr = fmadd(dr * factor, Pack(std::fabs(scale)), one);
        }
        trap = sqrt(trap);
        return length(w) / abs(dr);
    }
};

// q -> q^2 + c or q -> q^3 + c on the slice (x, y, z, 0) of quaternion space.
struct QuaternionJulia {
    int iterations;
    bool cubic;
    float c[4];

    static constexpr DetailGrowth kDetailGrowth{1.0f, 30};
    static QuaternionJulia from(const FormulaParams& f)
    {
        return {f.iterations, false, {f.c[0], f.c[1], f.c[2], f.c[3]}};
    }

    // How the fractal is shown: its formula's parameters, where the marcher
    // looks for it, its light, colours and camera path.
    static RayScene scene()
    {
        RayScene s;
        s.march.formula.iterations = 10;
        s.march.formula.c[0] = -0.2f;
        s.march.formula.c[1] = 0.4f;
        s.march.formula.c[2] = -0.4f;
        s.march.formula.c[3] = -0.4f;
        s.march.bound_radius = 1.6f;
        s.march.step_factor = 0.9f;
        s.march.light_direction = normalize(Vec3{0.3f, 0.9f, 0.4f});
        s.march.shadow_steps = 20;
        s.march.ao_distance = 0.1f;
        s.look.palette = {{rgb(0x1b1464), rgb(0x3f51b5), rgb(0x29b6f6), rgb(0xe0f7fa)}};
        s.look.trap_scale = 1.1f;
        s.look.trap_offset = -0.35f;
        s.look.sky_top = rgb(0x020308);
        s.look.sky_horizon = rgb(0x162447);
        s.look.glow = rgb(0x3f88c5);
        s.look.fog = 0.05f;
        s.distance = 3.2f;
        s.elevation = 0.3f;
        return s;
    }

    Pack operator()(V3 p, Pack& trap) const
    {
        constexpr float bailout2 = 64.0f;
        // The cubic set turns round its real axis; stand that axis upright.
        Pack a = cubic ? p.y : p.x, b = cubic ? p.x : p.y, cc = p.z, d = 0.0f;
        Pack m = fmadd(a, a, fmadd(b, b, cc * cc));
        Pack md2 = 1.0f;  // |dq|^2
        trap = m;
        Mask alive = m < bailout2;
        for (int i = 0; i < iterations && any(alive); ++i) {
            // With q = (a, v): q^2 = (a^2 - |v|^2, 2 a v), q^3 = (a^3 - 3 a |v|^2, (3 a^2 - |v|^2)
            // v).
            const Pack v2 = fmadd(b, b, fmadd(cc, cc, d * d));
            const Pack a2 = a * a;
            const Pack next_md2 = cubic ? 9.0f * m * m * md2 : 4.0f * m * md2;
            const Pack na = (cubic ? a * (a2 - 3.0f * v2) : a2 - v2) + c[0];
            const Pack k = cubic ? fmadd(a2, Pack(3.0f), -v2) : 2.0f * a;
            const Pack nb = fmadd(k, b, Pack(c[1]));
            const Pack nc = fmadd(k, cc, Pack(c[2]));
            const Pack nd = fmadd(k, d, Pack(c[3]));
            a = select(alive, na, a);
            b = select(alive, nb, b);
            cc = select(alive, nc, cc);
            d = select(alive, nd, d);
            md2 = select(alive, next_md2, md2);
            m = select(alive, fmadd(a, a, fmadd(b, b, fmadd(cc, cc, d * d))), m);
            trap = select(alive, min(trap, m), trap);
            alive = alive & (m < bailout2);
        }
        trap = sqrt(trap);
        return select(alive, Pack(0.0f), 0.25f * log(m) * sqrt(m / md2));
    }
};

// q -> q^3 + c, the same estimate with the cubic step.
struct CubicJulia : QuaternionJulia {
    static constexpr DetailGrowth kDetailGrowth{0.7f, 24};
    static CubicJulia from(const FormulaParams& f)
    {
        return {{f.iterations, true, {f.c[0], f.c[1], f.c[2], f.c[3]}}};
    }

    // How the fractal is shown: its formula's parameters, where the marcher
    // looks for it, its light, colours and camera path.
    static RayScene scene()
    {
        RayScene s;
        s.march.formula.iterations = 9;
        s.march.formula.c[0] = -0.3f;
        s.march.formula.c[1] = -0.5f;
        s.march.formula.c[2] = 0.4f;
        s.march.formula.c[3] = 0.1f;
        s.march.bound_radius = 1.4f;
        s.march.step_factor = 0.8f;
        s.march.light_direction = normalize(Vec3{-0.5f, 0.7f, 0.5f});
        s.march.shadow_steps = 20;
        s.march.ao_distance = 0.08f;
        s.look.palette = {{rgb(0x3d0f1f), rgb(0xc44569), rgb(0xf8a5c2), rgb(0xfff0e6)}};
        s.look.trap_scale = 1.2f;
        s.look.trap_offset = -0.3f;
        s.look.sky_top = rgb(0x0b0710);
        s.look.sky_horizon = rgb(0x3a2440);
        s.look.glow = rgb(0xc44569);
        s.look.fog = 0.05f;
        s.distance = 2.8f;
        s.elevation = 0.35f;
        return s;
    }
};

// Solid cube with ever finer crosses removed.
struct Sponge {
    int iterations;

    static constexpr DetailGrowth kDetailGrowth{0.65f, 13};
    static Sponge from(const FormulaParams& f) { return {f.iterations}; }

    // How the fractal is shown: its formula's parameters, where the marcher
    // looks for it, its light, colours and camera path.
    static RayScene scene()
    {
        RayScene s;
        s.march.formula.iterations = 5;
        s.march.bound_radius = 1.75f;
        s.march.has_floor = true;
        s.march.floor_y = -1.0f;
        s.march.floor_extent = 60.0f;
        s.march.light_direction = normalize(Vec3{0.55f, 0.75f, 0.35f});
        s.march.shadow_steps = 32;
        s.march.shadow_sharpness = 16.0f;
        s.march.ao_distance = 0.12f;
        s.look.palette = {{rgb(0x8d6e63), rgb(0xd7ccc8), rgb(0xc0392b), rgb(0xf39c12)}};
        s.look.trap_scale = 1.0f;
        s.look.sky_top = rgb(0x4a6fa5);
        s.look.sky_horizon = rgb(0xc9d6e3);
        s.look.glow = rgb(0x000000);
        s.look.floor_color = rgb(0xb0a89e);
        s.look.fog = 0.03f;
        s.distance = 4.2f;
        s.elevation = 0.38f;
        s.target = {0, -0.15f, 0};
        return s;
    }

    Pack operator()(V3 p, Pack& trap) const
    {
        const V3 q = abs(p) - splat(1, 1, 1);
        const Pack outside = length({max(q.x, 0.0f), max(q.y, 0.0f), max(q.z, 0.0f)});
        Pack d = outside + min(max(q.x, max(q.y, q.z)), 0.0f);
        trap = 0.0f;
        float s = 1.0f;
        for (int i = 0; i < iterations; ++i) {
            // Position inside the current sub-cube, in [-1, 1).
            const V3 ps = p * s;
            const V3 a = {ps.x - 2.0f * floor(ps.x * 0.5f) - 1.0f,
                          ps.y - 2.0f * floor(ps.y * 0.5f) - 1.0f,
                          ps.z - 2.0f * floor(ps.z * 0.5f) - 1.0f};
            s *= 3.0f;
            const V3 r = {abs(1.0f - 3.0f * abs(a.x)), abs(1.0f - 3.0f * abs(a.y)),
                          abs(1.0f - 3.0f * abs(a.z))};
            const Pack da = max(r.x, r.y), db = max(r.y, r.z), dc = max(r.z, r.x);
            const Pack cut = (min(da, min(db, dc)) - 1.0f) / s;
            const Mask deeper = cut > d;
            d = select(deeper, cut, d);
            trap = select(deeper, Pack(static_cast<float>(i + 1) / static_cast<float>(iterations)),
                          trap);
        }
        return d;
    }
};

// Folds into the region of one vertex, then scales about it by two.
struct Tetrahedron {
    int iterations;

    static constexpr DetailGrowth kDetailGrowth{1.0f, 22};
    static Tetrahedron from(const FormulaParams& f) { return {f.iterations}; }

    // How the fractal is shown: its formula's parameters, where the marcher
    // looks for it, its light, colours and camera path.
    static RayScene scene()
    {
        RayScene s;
        s.march.formula.iterations = 9;
        s.march.bound_radius = 2.05f;
        s.march.bound_center = {0, 0.58f, 0};
        s.march.has_floor = true;
        s.march.floor_y = -0.578f;
        s.march.floor_extent = 60.0f;
        s.march.light_direction = normalize(Vec3{-0.5f, 0.8f, 0.3f});
        s.march.shadow_steps = 32;
        s.march.shadow_sharpness = 12.0f;
        s.march.ao_distance = 0.08f;
        s.look.palette = {{rgb(0xffd166), rgb(0xef476f), rgb(0x7b2cbf), rgb(0x3a0ca3)}};
        s.look.trap_scale = 1.0f;
        s.look.sky_top = rgb(0x14213d);
        s.look.sky_horizon = rgb(0x8d99ae);
        s.look.glow = rgb(0x000000);
        s.look.floor_color = rgb(0x6c7a89);
        s.look.fog = 0.03f;
        s.distance = 3.7f;
        s.elevation = 0.3f;
        s.target = {0, 0.4f, 0};
        return s;
    }

    Pack operator()(V3 p, Pack& trap) const
    {
        // Stand the tetrahedron on a face: the vertex (1, 1, 1) points up.
        constexpr float r2 = 0.70710678f, r3 = 0.57735027f, r6 = 0.40824829f;
        V3 w = {fmadd(p.x, r2, fmadd(p.y, r3, -p.z * r6)),
                fmadd(p.x, -r2, fmadd(p.y, r3, -p.z * r6)), fmadd(p.y, r3, p.z * (2.0f * r6))};
        trap = 1e9f;
        for (int i = 0; i < iterations; ++i) {
            Mask m = (w.x + w.y) < 0.0f;
            Pack nx = select(m, -w.y, w.x), ny = select(m, -w.x, w.y);
            w.x = nx;
            w.y = ny;
            m = (w.x + w.z) < 0.0f;
            nx = select(m, -w.z, w.x);
            Pack nz = select(m, -w.x, w.z);
            w.x = nx;
            w.z = nz;
            m = (w.y + w.z) < 0.0f;
            ny = select(m, -w.z, w.y);
            nz = select(m, -w.y, w.z);
            w.y = ny;
            w.z = nz;
            w = w * 2.0f - splat(1, 1, 1);
            trap = min(trap, dot(w, w));
        }
        const Pack planes =
            max(max(-w.x - w.y - w.z, -w.x + w.y + w.z), max(w.x - w.y + w.z, w.x + w.y - w.z));
        trap = sqrt(trap) * 0.25f;
        return (planes - 1.0f) * (0.57735027f / static_cast<float>(1 << iterations));
    }
};

// Folds to the octant and to the axis of the nearest vertex, then scales by two.
struct Octahedron {
    int iterations;

    static constexpr DetailGrowth kDetailGrowth{1.0f, 22};
    static Octahedron from(const FormulaParams& f) { return {f.iterations}; }

    // How the fractal is shown: its formula's parameters, where the marcher
    // looks for it, its light, colours and camera path.
    static RayScene scene()
    {
        RayScene s;
        s.march.formula.iterations = 8;
        s.march.bound_radius = 1.05f;
        s.march.has_floor = true;
        s.march.floor_y = -1.0f;
        s.march.floor_extent = 60.0f;
        s.march.light_direction = normalize(Vec3{0.4f, 0.85f, -0.4f});
        s.march.shadow_steps = 32;
        s.march.shadow_sharpness = 12.0f;
        s.march.ao_distance = 0.06f;
        s.look.palette = {{rgb(0x0d1b2a), rgb(0x1b998b), rgb(0x9ef01a), rgb(0xe0ffe0)}};
        s.look.trap_scale = 1.0f;
        s.look.sky_top = rgb(0x0b132b);
        s.look.sky_horizon = rgb(0x5bc0be);
        s.look.glow = rgb(0x000000);
        s.look.floor_color = rgb(0x3a506b);
        s.look.fog = 0.04f;
        s.distance = 3.2f;
        s.elevation = 0.35f;
        s.target = {0, -0.1f, 0};
        return s;
    }

    Pack operator()(V3 p, Pack& trap) const
    {
        V3 w = abs(p);
        trap = 1e9f;
        for (int i = 0; i < iterations; ++i) {
            w = abs(w);
            Mask m = w.x < w.y;
            Pack nx = select(m, w.y, w.x), ny = select(m, w.x, w.y);
            w.x = nx;
            w.y = ny;
            m = w.x < w.z;
            nx = select(m, w.z, w.x);
            const Pack nz = select(m, w.x, w.z);
            w.x = nx;
            w.z = nz;
            w = {w.x * 2.0f - 1.0f, w.y * 2.0f, w.z * 2.0f};
            trap = min(trap, w.y * w.y + w.z * w.z);
        }
        trap = sqrt(trap) * 0.5f;
        w = abs(w);
        return (w.x + w.y + w.z - 1.0f) * (0.57735027f / static_cast<float>(1 << iterations));
    }
};

// Repeat space in cells and invert in a sphere, over and over: spheres packed
// between spheres, cut to a ball.
struct Inversion {
    int iterations;
    float strength, clip_radius;

    static constexpr DetailGrowth kDetailGrowth{1.0f, 20};
    static Inversion from(const FormulaParams& f) { return {f.iterations, f.scale, f.clip_radius}; }

    // How the fractal is shown: its formula's parameters, where the marcher
    // looks for it, its light, colours and camera path.
    static RayScene scene()
    {
        RayScene s;
        s.march.formula.iterations = 8;
        s.march.formula.scale = 1.2f;
        s.march.formula.clip_radius = 1.6f;
        s.march.bound_radius = 1.62f;  // just outside the clipping ball
        s.march.step_factor = 0.9f;
        s.march.light_direction = normalize(Vec3{0.4f, 0.8f, 0.45f});
        s.march.shadow_steps = 24;
        s.march.ao_distance = 0.06f;
        s.look.palette = {{rgb(0x3d0c02), rgb(0xb5651d), rgb(0xf2d0a4), rgb(0xffffff)}};
        s.look.trap_scale = 1.0f;
        s.look.sky_top = rgb(0x0c0a09);
        s.look.sky_horizon = rgb(0x3e2c23);
        s.look.glow = rgb(0xb5651d);
        s.look.fog = 0.05f;
        s.distance = 3.7f;
        s.elevation = 0.35f;
        return s;
    }

    Pack operator()(V3 p, Pack& trap) const
    {
        V3 w = p;
        Pack scale = 1.0f;
        trap = 1e9f;
        for (int i = 0; i < iterations; ++i) {
            w = {fmadd(floor(fmadd(w.x, 0.5f, 0.5f)), -2.0f, w.x),
                 fmadd(floor(fmadd(w.y, 0.5f, 0.5f)), -2.0f, w.y),
                 fmadd(floor(fmadd(w.z, 0.5f, 0.5f)), -2.0f, w.z)};
            const Pack r2 = dot(w, w);
            trap = min(trap, r2);
            const Pack k = Pack(strength) / r2;
            w = w * k;
            scale = scale * k;
        }
        const Pack d = 0.25f * (length(w) - 0.5f) / scale;
        trap = sqrt(trap);
        return max(d, length(p) - clip_radius);
    }
};

// A tapered trunk; at its top the space folds in two, turns and shrinks, so
// every branch carries two smaller copies of the tree. Blossoms at the tips.
struct Tree {
    int levels;
    float ratio, radius, taper;
    float cos_b, sin_b, cos_t, sin_t;  // of the branch angle and of the twist

    Tree(int levels_, float ratio_, float branch_angle, float twist, float radius_, float taper_)
        : levels(levels_),
          ratio(ratio_),
          radius(radius_),
          taper(taper_),
          cos_b(std::cos(branch_angle)),
          sin_b(std::sin(branch_angle)),
          cos_t(std::cos(twist)),
          sin_t(std::sin(twist))
    {}

    // More levels would grow new branches, not finer ones.
    static constexpr DetailGrowth kDetailGrowth{0.0f, 0};
    static Tree from(const FormulaParams& f)
    {
        return {f.iterations, f.scale, f.c[0], f.c[1], f.c[2], f.c[3]};
    }

    // How the fractal is shown: its formula's parameters, where the marcher
    // looks for it, its light, colours and camera path.
    static RayScene scene()
    {
        RayScene s;
        // levels, length ratio; c: branch angle, twist per level, trunk radius, taper
        s.march.formula.iterations = 10;
        s.march.formula.scale = 0.72f;
        s.march.formula.c[0] = 0.55f;
        s.march.formula.c[1] = 1.75f;
        s.march.formula.c[2] = 0.12f;
        s.march.formula.c[3] = 0.92f;
        s.march.bound_center = {0, 2.2f, 0};
        s.march.bound_radius = 3.0f;
        s.march.has_floor = true;
        s.march.floor_y = 0.0f;
        s.march.floor_extent = 80.0f;
        s.march.step_factor = 0.8f;
        s.march.light_direction = normalize(Vec3{0.5f, 0.7f, 0.4f});
        s.march.shadow_steps = 32;
        s.march.shadow_sharpness = 10.0f;
        s.march.ao_distance = 0.15f;
        s.finest_detail = 0.4f;  // nearer, a branch fills the picture with bare wood
        s.look.palette = {{rgb(0x4e342e), rgb(0x6d4c41), rgb(0x8d6e63), rgb(0xf8bbd0)}};
        s.look.trap_scale = 1.0f;
        s.look.sky_top = rgb(0x5b86c5);
        s.look.sky_horizon = rgb(0xf5e6d3);
        s.look.glow = rgb(0x000000);
        s.look.floor_color = rgb(0x7cb342);
        s.look.fog = 0.025f;
        s.distance = 6.2f;
        s.elevation = 0.18f;
        s.target = {0, 2.1f, 0};
        return s;
    }

    Pack operator()(V3 p, Pack& trap) const
    {
        V3 w = p;
        Pack d = 1e9f;
        trap = 0.0f;
        float scale = 1.0f, r = radius;
        for (int i = 0; i < levels; ++i) {
            // Segment from the origin up to (0, 1, 0), thinner at the top.
            const Pack h = clamp(w.y, 0.0f, 1.0f);
            const Pack dy = w.y - h;
            const Pack seg =
                (sqrt(fmadd(w.x, w.x, fmadd(dy, dy, w.z * w.z))) - r * (1.0f - 0.3f * h)) * scale;
            const Mask closer = seg < d;
            d = select(closer, seg, d);
            trap = select(closer, Pack(static_cast<float>(i) / static_cast<float>(levels)), trap);
            // Move to the top, turn round the stem, fold, tilt the branch upright.
            w.y = w.y - 1.0f;
            const Pack tx = fmadd(w.x, cos_t, w.z * sin_t);
            const Pack tz = fmadd(w.z, cos_t, -w.x * sin_t);
            const Pack fx = abs(tx);
            w = {fmadd(fx, cos_b, -w.y * sin_b), fmadd(fx, sin_b, w.y * cos_b), tz};
            w = w * (1.0f / ratio);
            scale *= ratio;
            r *= taper;
        }
        // Blossom at every tip.
        const Pack blossom = (length(w - splat(0, 0.6f, 0)) - 0.9f) * scale;
        const Mask closer = blossom < d;
        trap = select(closer, Pack(1.0f), trap);
        return select(closer, blossom, d);
    }
};

}  // namespace fractals::FRACTALS_KERNEL_NS
