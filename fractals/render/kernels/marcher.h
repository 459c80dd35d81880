// The tile marcher over the kernel's Pack type: a cone through the whole tile
// (many tiles' cones side by side in the lanes when a frame is marched in two
// passes) first skips the empty space all its rays share, then each packet of rays
// marches on by the distance estimate, and hits get a normal, occlusion,
// shadow and trap value.

namespace fractals::FRACTALS_KERNEL_NS {

// Lanes of a packet cover a small rectangle of pixels.
inline constexpr int kPacketWidth = Pack::lanes >= 32  ? 8
                                    : Pack::lanes >= 4 ? 4
                                                       : 1;  // 4x4 for sixteen, 8x4 for 32
inline constexpr int kPacketHeight = Pack::lanes / kPacketWidth;

// Plain-float helpers of this kernel's own: shared inline functions compiled
// with AVX2 could otherwise be picked by the linker for the portable path.
inline float smaller(float a, float b)
{
    return a < b ? a : b;
}
inline float larger(float a, float b)
{
    return a > b ? a : b;
}
inline int lanes_set(std::uint32_t bits)
{
    int n = 0;
    for (; bits != 0; bits &= bits - 1) ++n;
    return n;
}
inline float dot3(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 sub3(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 along(Vec3 origin, Vec3 dir, float t)
{
    return {origin.x + dir.x * t, origin.y + dir.y * t, origin.z + dir.z * t};
}
inline Vec3 unit_ray(const Camera& cam, float px, float py)
{
    const float u = px - cam.center_x, v = py - cam.center_y;
    const Vec3 d = {cam.forward.x + cam.right.x * u + cam.down.x * v,
                    cam.forward.y + cam.right.y * u + cam.down.y * v,
                    cam.forward.z + cam.right.z * u + cam.down.z * v};
    const float inv = 1.0f / std::sqrt(dot3(d, d));
    return {d.x * inv, d.y * inv, d.z * inv};
}

inline float sphere_entry(Vec3 origin, Vec3 dir, Vec3 center, float radius, float* exit)
{
    const Vec3 oc = sub3(origin, center);
    const float b = dot3(oc, dir);
    const float c = dot3(oc, oc) - radius * radius;
    const float disc = b * b - c;
    if (disc < 0.0f) {
        *exit = -1.0f;
        return 0.0f;
    }
    const float root = std::sqrt(disc);
    *exit = -b + root;
    return larger(0.0f, -b - root);
}

// The marching loop with the estimate inlined into it: the compiler's own
// choice differs from kernel to kernel and costs the portable one a tenth.
#if defined(__GNUC__)
#define FRACTALS_INLINE_CALLS [[gnu::flatten]]
#else
#define FRACTALS_INLINE_CALLS
#endif

// Rays that need many steps are crawling along a surface at a grazing angle;
// they settle for a coarser hit, a little more with every step.
inline constexpr float kCrawlLoosening = 0.02f;

// Most tiles marched side by side in a row, their shadow rays in one batch.
inline constexpr int kMaxRun = kMaxTileRun;

// Least step of the normal's differences, relative to the position.
inline constexpr float kLeastNormalStep = 2e-6f;

// How much further than the estimate a relaxed step goes.
inline constexpr float kRelaxation = 1.3f;

template <class Estimator>
class TileMarcher {
public:
    TileMarcher(const MarchSettings& settings, const Estimator& estimator)
        : s_(settings), de_(estimator)
    {}

    void march(int x0, int y0, SurfaceSample* out) const
    {
        float start = 0.0f;
        cones(
            1,
            [&](int) {
                return TileOrigin{x0, y0};
            },
            &start);
        march_from(x0, y0, start, out);
    }

    // The tiles numbered first_tile.. first_tile + count - 1, row by row in
    // rows of tiles_x, get the distance their rays start at.
    void march_cones(int tiles_x, int first_tile, int count, float* starts) const
    {
        cones(
            count,
            [&](int i) {
                const int tile = first_tile + i;
                return TileOrigin{(tile % tiles_x) * kTileSize, (tile / tiles_x) * kTileSize};
            },
            starts);
    }

    void march_from(int x0, int y0, float start, SurfaceSample* out) const
    {
        march_run(x0, y0, 1, &start, out);
    }

    // `count` tiles side by side from (x0, y0) rightwards, each from its own
    // start; their shadow rays go in one batch so that they fill the lanes.
    void march_run(int x0, int y0, int count, const float* starts, SurfaceSample* out) const
    {
        constexpr int kPixels = kTileSize * kTileSize;
        for (int tile = 0; tile < count; ++tile) {
            for (int py = 0; py < kTileSize; py += kPacketHeight) {
                for (int px = 0; px < kTileSize; px += kPacketWidth) {
                    march_packet(x0 + tile * kTileSize + px, y0 + py, starts[tile],
                                 out + tile * kPixels + py * kTileSize + px);
                }
            }
        }
        if (s_.shadow_steps <= 0) return;
        int shared_from[kMaxRun * kPixels];  // the pixel whose shadow ray serves this one, or -1
        ShadowBatch batch;
        for (int tile = 0; tile < count; ++tile)
            gather_shadow_rays(x0 + tile * kTileSize, y0, out, tile * kPixels, shared_from, batch);
        run_shadows(batch, out);
        for (int at = 0; at < count * kPixels; ++at) {
            if (shared_from[at] >= 0) out[at].shadow = out[shared_from[at]].shadow;
        }
    }

private:
    Pack distance(V3 p) const
    {
        Pack trap;
        return de_(p, trap);
    }

    struct TileOrigin {
        int x0, y0;
    };

    // Distance along every ray of a tile that is certainly empty, from a
    // cone through the whole tile; the cones of many tiles go side by side
    // in the lanes.
    template <class OriginOf>
    void cones(int count, const OriginOf& origin_of, float* starts) const
    {
        const Camera& cam = s_.camera;
        // Half the tile diagonal in pixels, a little more for the longer corner rays.
        const float spread = cam.pixel_angle * kTileSize * 0.75f;
        const V3 eye = splat(cam.eye.x, cam.eye.y, cam.eye.z);
        for (int first = 0; first < count; first += Pack::lanes) {
            alignas(32) float dx[Pack::lanes], dy[Pack::lanes], dz[Pack::lanes],
                t_start[Pack::lanes], t_exit[Pack::lanes], t_found[Pack::lanes];
            for (int lane = 0; lane < Pack::lanes; ++lane) {
                const TileOrigin tile = origin_of(first + lane < count ? first + lane : first);
                const Vec3 dir = unit_ray(cam, static_cast<float>(tile.x0) + kTileSize * 0.5f,
                                          static_cast<float>(tile.y0) + kTileSize * 0.5f);
                dx[lane] = dir.x;
                dy[lane] = dir.y;
                dz[lane] = dir.z;
                float exit = 0.0f;
                const float entry =
                    sphere_entry(cam.eye, dir, s_.bound_center, s_.bound_radius, &exit);
                t_start[lane] = exit < 0.0f ? 0.0f : larger(0.0f, entry - entry * spread);
                t_exit[lane] = exit;
            }
            const V3 dir = {Pack::load(dx), Pack::load(dy), Pack::load(dz)};
            const Pack exit = Pack::load(t_exit);
            Pack t = Pack::load(t_start);
            Mask active = t < exit;
            for (int i = 0; i < 64 && any(active) && s_.near_scale >= 1.0f; ++i) {
                const Pack d = distance(eye + dir * t) * s_.step_factor;
                const Pack cone = t * spread;
                active = and_not(active, d < 2.0f * cone);
                t = select(active, t + (d - cone), t);
                active = active & (t < exit);
            }
            t.store(t_found);
            for (int lane = 0; lane < Pack::lanes && first + lane < count; ++lane)
                starts[first + lane] = t_found[lane];
        }
    }

    FRACTALS_INLINE_CALLS void march_packet(int x, int y, float beam, SurfaceSample* out) const
    {
        const Camera& cam = s_.camera;
        alignas(32) float dx[Pack::lanes], dy[Pack::lanes], dz[Pack::lanes];
        alignas(32) float t_start[Pack::lanes], t_end[Pack::lanes], t_floor[Pack::lanes];
        for (int lane = 0; lane < Pack::lanes; ++lane) {
            const Vec3 d = unit_ray(cam, static_cast<float>(x + lane % kPacketWidth) + 0.5f,
                                    static_cast<float>(y + lane / kPacketWidth) + 0.5f);
            dx[lane] = d.x;
            dy[lane] = d.y;
            dz[lane] = d.z;
            float exit = 0.0f;
            const float entry = sphere_entry(cam.eye, d, s_.bound_center, s_.bound_radius, &exit);
            t_start[lane] = larger(entry, beam);
            t_end[lane] = exit;
            t_floor[lane] = -1.0f;
            if (s_.has_floor && d.y < 0.0f) {
                const float tf = (s_.floor_y - cam.eye.y) / d.y;
                if (tf > 0.0f && tf < s_.floor_extent) {
                    t_floor[lane] = tf;
                    t_end[lane] = smaller(t_end[lane], tf);
                }
            }
        }
        const V3 eye = splat(cam.eye.x, cam.eye.y, cam.eye.z);
        const V3 dir = {Pack::load(dx), Pack::load(dy), Pack::load(dz)};
        const Pack end = Pack::load(t_end);
        const Pack pixel = cam.pixel_angle * s_.hit_pixels;
        // Close up, the whole picture grazes the surface; loosened hits
        // would show as rings of equal step counts.
        const float loosening = kCrawlLoosening * s_.near_scale;
        Pack t = Pack::load(t_start);
        Pack hit_d = 0.0f, trap = 0.0f;  // estimate and trap where the ray stopped
        Mask active = t < end;
        Mask hit = no_lanes();
        // Over-relaxed sphere tracing: each step goes further than the empty
        // sphere around the ray, as long as that sphere and the next one
        // overlap; when they do not, the ray steps back to the safe distance
        // and marches on plainly.
        Mask plain = no_lanes();         // rays that fell back to plain steps
        Pack safe = 0.0f, taken = 0.0f;  // the last step's safe radius and actual length
        for (int step = 0; step < s_.max_steps && any(active); ++step) {
            Pack step_trap;
            const Pack d = de_(eye + dir * t, step_trap);
            const Pack radius = d * s_.step_factor;
            // Only a relaxed step can overshoot; after a plain one a negative
            // estimate (inside the set) is a hit like any small one.
            const Mask overshot = active & (safe < taken) & (safe + radius < taken);
            const Mask fresh = and_not(active, overshot);
            hit_d = select(fresh, d, hit_d);
            trap = select(fresh, step_trap, trap);
            const Mask arrived =
                fresh & (d < t * pixel * (1.0f + static_cast<float>(step) * loosening));
            hit = hit | arrived;
            active = and_not(active, arrived);
            const Mask marching = and_not(fresh, arrived);
            // Past the bound the ray ends, so only a plain step may leave it.
            const Pack relaxed = select(plain, radius, radius * kRelaxation);
            const Pack length = select(t + relaxed < end, relaxed, radius);
            t = select(marching, t + length, select(overshot, t - taken + safe, t));
            plain = plain | overshot;
            taken = select(marching, length, select(overshot, Pack(0.0f), taken));
            safe = select(marching, radius, select(overshot, Pack(0.0f), safe));
            active = active & (t < end);
        }
        // Rays that ran out of steps crawl along a surface at a grazing angle.
        hit = hit | (active & (hit_d < t * pixel * 16.0f));

        const Pack floor_t = Pack::load(t_floor);
        const Mask on_floor = and_not(Pack(0.0f) < floor_t, hit);
        const Mask lit = hit | on_floor;
        t = select(hit, t, floor_t);
        const V3 p = eye + dir * t;

        V3 n = splat(0, 1, 0);
        if (any(hit)) n = select(hit, normal(p, hit_d, normal_step(p, t * cam.pixel_angle)), n);
        Pack occlusion = 1.0f;
        const Pack shadow = 1.0f;  // cast shadows come later, for the whole tile
        if (any(lit) && s_.ao_distance > 0.0f)
            occlusion = select(lit, ambient_occlusion(p, n, hit), occlusion);

        alignas(32) float ot[Pack::lanes], onx[Pack::lanes], ony[Pack::lanes], onz[Pack::lanes];
        alignas(32) float oao[Pack::lanes], osh[Pack::lanes], otrap[Pack::lanes];
        t.store(ot);
        n.x.store(onx);
        n.y.store(ony);
        n.z.store(onz);
        occlusion.store(oao);
        shadow.store(osh);
        trap.store(otrap);
        const auto hit_bits = lane_bits(hit), floor_bits = lane_bits(on_floor);
        for (int lane = 0; lane < Pack::lanes; ++lane) {
            SurfaceSample& sample = out[(lane / kPacketWidth) * kTileSize + lane % kPacketWidth];
            sample.kind = (hit_bits >> lane) & 1     ? SurfaceSample::kFractal
                          : (floor_bits >> lane) & 1 ? SurfaceSample::kFloor
                                                     : SurfaceSample::kSky;
            sample.t = ot[lane];
            sample.nx = onx[lane];
            sample.ny = ony[lane];
            sample.nz = onz[lane];
            sample.occlusion = oao[lane];
            sample.shadow = osh[lane];
            sample.trap = otrap[lane];
        }
    }

    // A pixel's footprint, but never so small that the differences of the
    // estimate are float rounding: a few hundred thousandths of the position.
    static Pack normal_step(V3 p, Pack footprint)
    {
        const Pack scale = max(Pack(1.0f), max(abs(p.x), max(abs(p.y), abs(p.z))));
        return max(footprint, scale * kLeastNormalStep);
    }

    // Gradient of the estimate by forward differences from the value at p,
    // which the march already has.
    V3 normal(V3 p, Pack d, Pack h) const
    {
        const V3 g = {distance({p.x + h, p.y, p.z}) - d, distance({p.x, p.y + h, p.z}) - d,
                      distance({p.x, p.y, p.z + h}) - d};
        return normalize({g.x + 1e-20f, g.y, g.z});
    }

    // How much the surroundings fall short of open space along the normal. The
    // floor looks further out, so objects leave a soft pool of shade on it.
    Pack ambient_occlusion(V3 p, V3 n, Mask on_fractal) const
    {
        const float near = s_.ao_distance * s_.near_scale;
        const Pack reach = select(on_fractal, Pack(near), Pack(near * 4.0f));
        Pack shade = 0.0f;
        float weight = 1.0f, total = 0.0f;
        for (int i = 1; i <= 3; ++i) {
            const Pack h = reach * (static_cast<float>(i) / 3.0f);
            const Pack d = distance(p + n * h);
            shade = fmadd(max((h - d) / h, Pack(0.0f)), Pack(weight), shade);
            total += weight;
            weight *= 0.6f;
        }
        return clamp(1.0f - shade * (1.0f / total), Pack(0.0f), Pack(1.0f));
    }

    struct ShadowBatch {
        // Whole packets past the last ray, so that they load as packets.
        static constexpr int kCapacity =
            (kMaxRun * kTileSize * kTileSize + Pack::lanes - 1) / Pack::lanes * Pack::lanes;
        alignas(32) float x[kCapacity], y[kCapacity], z[kCapacity];
        float start[kCapacity], exit[kCapacity];
        int pixel[kCapacity];
        int count = 0;
        void add(Vec3 origin, int at)
        {
            x[count] = origin.x;
            y[count] = origin.y;
            z[count] = origin.z;
            pixel[count++] = at;
        }
        void pad()
        {
            for (int i = count; i % Pack::lanes != 0; ++i) x[i] = y[i] = z[i] = 0.0f;
        }
    };

    // Shadows are soft and change slowly across a surface: one shadow ray per
    // 2x2 pixels serves the pixels of the quad that lie on the same surface
    // nearby; the others, at edges, get rays of their own. Which pixels share
    // a ray is known from the geometry alone, so all rays go in one batch
    // and fill the packets. The tile's samples start at out[first].
    void gather_shadow_rays(int x0, int y0, SurfaceSample* out, int first, int* shared_from,
                            ShadowBatch& batch) const
    {
        constexpr int kQuads = (kTileSize / 2) * (kTileSize / 2);
        const Vec3 light = s_.light_direction;
        for (int q = 0; q < kQuads; ++q) {
            const int qx = (q % (kTileSize / 2)) * 2, qy = (q / (kTileSize / 2)) * 2;
            int representative = -1;
            for (int k = 0; k < 4; ++k) {
                const int in_tile = (qy + k / 2) * kTileSize + qx + k % 2;
                const int at = first + in_tile;
                shared_from[at] = -1;
                SurfaceSample& sample = out[at];
                if (sample.kind == SurfaceSample::kSky) continue;
                // A surface turned away from the light is in its own shadow.
                if (sample.nx * light.x + sample.ny * light.y + sample.nz * light.z <= 0.0f) {
                    sample.shadow = 0.0f;
                    continue;
                }
                if (representative < 0) {
                    representative = at;
                    batch.add(shadow_origin(x0, y0, in_tile, sample), at);
                    continue;
                }
                const SurfaceSample& rep = out[representative];
                const bool same_surface =
                    sample.kind == rep.kind && std::fabs(sample.t - rep.t) < 0.02f * rep.t &&
                    sample.nx * rep.nx + sample.ny * rep.ny + sample.nz * rep.nz > 0.9f;
                if (same_surface)
                    shared_from[at] = representative;
                else
                    batch.add(shadow_origin(x0, y0, in_tile, sample), at);
            }
        }
    }

    Vec3 shadow_origin(int x0, int y0, int at, const SurfaceSample& sample) const
    {
        const Camera& cam = s_.camera;
        const Vec3 dir = unit_ray(cam, static_cast<float>(x0 + at % kTileSize) + 0.5f,
                                  static_cast<float>(y0 + at / kTileSize) + 0.5f);
        const Vec3 p = along(cam.eye, dir, sample.t);
        const float lift = sample.t * cam.pixel_angle * 2.0f;
        return {p.x + sample.nx * lift, p.y + sample.ny * lift, p.z + sample.nz * lift};
    }

    // Penumbra estimate from the closest approach of each ray towards the
    // light. Once half the lanes are done, they take the next rays of the
    // batch, so that a few long rays do not hold up the rest.
    void run_shadows(ShadowBatch& batch, SurfaceSample* out) const
    {
        const Vec3 l = s_.light_direction;
        const V3 dir = splat(l.x, l.y, l.z);
        const float min_step = s_.bound_radius * 0.004f * s_.near_scale,
                    max_step = s_.bound_radius * 0.25f;
        batch.pad();
        // Where each ray enters and leaves the bound, a packet of rays at a time.
        for (int first = 0; first < batch.count; first += Pack::lanes) {
            const V3 origin = {Pack::load(batch.x + first), Pack::load(batch.y + first),
                               Pack::load(batch.z + first)};
            const V3 oc = origin - splat(s_.bound_center.x, s_.bound_center.y, s_.bound_center.z);
            const Pack b = dot(oc, dir);
            const Pack disc = b * b - (dot(oc, oc) - s_.bound_radius * s_.bound_radius);
            const Pack root = sqrt(max(disc, Pack(0.0f)));
            const Pack exit = root - b;
            const Pack t = max(-b - root, Pack(min_step));
            t.store(batch.start + first);
            select((Pack(0.0f) < disc) & (t < exit), exit, Pack(-1.0f)).store(batch.exit + first);
        }
        alignas(32) float ox[Pack::lanes], oy[Pack::lanes], oz[Pack::lanes], t[Pack::lanes],
            exit[Pack::lanes], light[Pack::lanes], steps[Pack::lanes];
        int ray[Pack::lanes];
        int next = 0;
        const auto finish = [&](int lane) {
            if (ray[lane] < 0) return;
            const float f = smaller(larger(light[lane], 0.0f), 1.0f);
            out[batch.pixel[ray[lane]]].shadow = f * f * (3.0f - 2.0f * f);
        };
        const auto refill = [&](int lane) {
            while (next < batch.count) {
                const int r = next++;
                if (batch.start[r] < batch.exit[r]) {
                    ox[lane] = batch.x[r];
                    oy[lane] = batch.y[r];
                    oz[lane] = batch.z[r];
                    t[lane] = batch.start[r];
                    exit[lane] = batch.exit[r];
                    light[lane] = 1.0f;
                    steps[lane] = 0.0f;
                    ray[lane] = r;
                    return;
                }
                out[batch.pixel[r]].shadow = 1.0f;  // leaves the bound at once
            }
            ox[lane] = oy[lane] = oz[lane] = steps[lane] = 0.0f;
            t[lane] = light[lane] = 1.0f;
            exit[lane] = -1.0f;
            ray[lane] = -1;
        };
        for (int lane = 0; lane < Pack::lanes; ++lane) refill(lane);
        V3 origin = {Pack::load(ox), Pack::load(oy), Pack::load(oz)};
        Pack along = Pack::load(t), end = Pack::load(exit), lit = Pack::load(light),
             taken = Pack::load(steps);
        Mask active = along < end;
        const Pack limit = static_cast<float>(s_.shadow_steps);
        for (;;) {
            if (next < batch.count &&
                2 * lanes_set(static_cast<std::uint32_t>(lane_bits(active))) <= Pack::lanes) {
                along.store(t);
                lit.store(light);
                taken.store(steps);
                const auto going = static_cast<std::uint32_t>(lane_bits(active));
                for (int lane = 0; lane < Pack::lanes; ++lane) {
                    if ((going >> lane) & 1u) continue;
                    finish(lane);
                    refill(lane);
                }
                origin = {Pack::load(ox), Pack::load(oy), Pack::load(oz)};
                along = Pack::load(t);
                end = Pack::load(exit);
                lit = Pack::load(light);
                taken = Pack::load(steps);
                active = along < end;
            }
            if (!any(active)) break;
            const Pack d = distance(origin + dir * along);
            lit = select(active, min(lit, s_.shadow_sharpness * d / along), lit);
            along = along + clamp(d, Pack(min_step), Pack(max_step));
            taken = taken + select(active, Pack(1.0f), Pack(0.0f));
            active = active & (Pack(0.02f) < lit) & (along < end) & (taken < limit);
        }
        lit.store(light);
        for (int lane = 0; lane < Pack::lanes; ++lane) finish(lane);
    }

    const MarchSettings& s_;
    const Estimator& de_;
};

// Calls fn with the estimator the parameters describe: the catalog's
// estimator column of the formula's row.
template <class Fn>
decltype(auto) with_estimator(const FormulaParams& f, Fn&& fn)
{
    switch (f.formula) {
#define FRACTALS_ESTIMATOR_marched(scene, estimator) \
    case Formula::scene:                             \
        return fn(estimator::from(f));
#define FRACTALS_ESTIMATOR_points(scene, estimator)
#define FRACTALS_ESTIMATOR_landscape(scene, estimator)
#define FRACTAL(item, caption, program, title, scene, renderer, estimator, shows) \
    FRACTALS_ESTIMATOR_##renderer(scene, estimator)
#include "../catalog.def"
#undef FRACTALS_ESTIMATOR_marched
#undef FRACTALS_ESTIMATOR_points
#undef FRACTALS_ESTIMATOR_landscape
    }
    throw std::out_of_range("no estimator for this formula");
}

// Calls fn with the tile marcher of the settings' formula.
template <class Fn>
void with_marcher(const MarchSettings& settings, Fn&& fn)
{
    with_estimator(settings.formula, [&](const auto& estimator) {
        fn(TileMarcher<std::decay_t<decltype(estimator)>>(settings, estimator));
    });
}

inline void march_tile(const MarchSettings& settings, int x0, int y0, SurfaceSample* out)
{
    with_marcher(settings, [&](const auto& marcher) { marcher.march(x0, y0, out); });
}

inline void march_cones(const MarchSettings& settings, int tiles_x, int first_tile, int count,
                        float* starts)
{
    with_marcher(settings, [&](const auto& marcher) {
        marcher.march_cones(tiles_x, first_tile, count, starts);
    });
}

inline void march_run(const MarchSettings& settings, int x0, int y0, int count, const float* starts,
                      SurfaceSample* out)
{
    with_marcher(settings,
                 [&](const auto& marcher) { marcher.march_run(x0, y0, count, starts, out); });
}

}  // namespace fractals::FRACTALS_KERNEL_NS
