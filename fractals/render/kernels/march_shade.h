// Lighting of a marched tile over the kernel's Pack type: the same sums as
// shade_sample, a packet of pixels at a time, without any call out of the
// kernel's own instruction set.

namespace fractals::FRACTALS_KERNEL_NS {

inline V3 colour(Vec3 c)
{
    return splat(c.x, c.y, c.z);
}
inline V3 mix_colours(V3 a, V3 b, Pack t)
{
    // a + (b - a) * t on each channel: t = 0 gives a, t = 1 gives b.
    return {fmadd(b.x - a.x, t, a.x), fmadd(b.y - a.y, t, a.y), fmadd(b.z - a.z, t, a.z)};
}
inline V3 times(V3 a, V3 b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline Pack to_the_32nd(Pack x)
{
    // Five squarings give x^2, x^4, x^8, x^16, then x^32.
    x = x * x;
    x = x * x;
    x = x * x;
    x = x * x;
    return x * x;
}
inline Pack to_the_8th(Pack x)
{
    // Three squarings give x^8.
    x = x * x;
    x = x * x;
    return x * x;
}
inline V3 unit(V3 v)
{
    return v * reciprocal_sqrt(dot(v, v));
}

// e^-x for x >= 0: a short series on x / 256, squared eight times.
inline Pack exp_negative(Pack x)
{
    // e^-x = (e^-(x/256))^256: the four-term Taylor series is accurate for small y, and eight
    // squarings raise it to the 256th power. Clamping x to 60 keeps the series argument under
    // 0.24.
    const Pack y = min(x, Pack(60.0f)) * (1.0f / 256.0f);
    Pack e = fmadd(
        fmadd(fmadd(fmadd(y, 1.0f / 24.0f, Pack(-1.0f / 6.0f)), y, Pack(0.5f)), y, Pack(-1.0f)), y,
        Pack(1.0f));
    for (int i = 0; i < 8; ++i) e = e * e;
    return e;
}

inline V3 palette_at(const ShadeLook& look, Pack x)
{
    // x is clamped to 0..1 and spread over the three gaps between the four stops. The index is
    // capped at 2, so x = 1 gives index 2, f = 1 and exactly stop 3. For example, x = 0.5 gives
    // scaled 1.5, index 1 and f 0.5: halfway from stop 1 to stop 2.
    const Pack scaled = clamp(x, Pack(0.0f), Pack(1.0f)) * 3.0f;
    const Pack index = min(floor(scaled), Pack(2.0f));
    const Pack f = scaled - index;
    // The float index is compared against half-way values, so no exact float equality is needed.
    const Mask first = index < 0.5f, second = index < 1.5f;
    const V3 s0 = colour(look.palette[0]), s1 = colour(look.palette[1]),
             s2 = colour(look.palette[2]), s3 = colour(look.palette[3]);
    const V3 from = select(first, s0, select(second, s1, s2));
    const V3 to = select(first, s1, select(second, s2, s3));
    return mix_colours(from, to, f);
}

inline V3 sky(const ShadeLook& look, V3 dir, V3 light_dir)
{
    // up = 0.3 + 0.7 * dir.y, clamped: a level ray gets 0.3, straight up gets 1, and a ray below
    // about dir.y = -0.43 gets the plain horizon colour.
    const Pack up = clamp(fmadd(dir.y, Pack(0.7f), Pack(0.3f)), Pack(0.0f), Pack(1.0f));
    const V3 gradient = mix_colours(colour(look.sky_horizon), colour(look.sky_top), up);
    // A sun glow: the cosine to the light raised to the 8th power, added at a quarter of the light
    // colour.
    const Pack sun = to_the_8th(clamp(dot(dir, light_dir), Pack(0.0f), Pack(1.0f)));
    return gradient + colour(look.light) * (sun * 0.25f);
}

// Linear colour to 0..255 with a gamma of two, rounded.
inline Pack channel(Pack linear)
{
    // The square root applies a gamma of two, and the +0.5 rounds when the later cast truncates:
    // linear 0.25 gives 0.5 * 255 + 0.5 = 128.
    return fmadd(sqrt(clamp(linear, Pack(0.0f), Pack(1.0f))), Pack(255.0f), Pack(0.5f));
}

inline void shade_tile(const MarchSettings& s, const ShadeLook& look, int x0, int y0,
                       const SurfaceSample* samples, std::uint32_t* pixels)
{
    constexpr int kPixels = kTileSize * kTileSize;
    const Camera& cam = s.camera;
    const V3 light_dir = splat(s.light_direction.x, s.light_direction.y, s.light_direction.z);
    for (int first = 0; first < kPixels; first += Pack::lanes) {
        alignas(32) float u[Pack::lanes], v[Pack::lanes], t[Pack::lanes], nx[Pack::lanes],
            ny[Pack::lanes], nz[Pack::lanes], occlusion[Pack::lanes], shadow[Pack::lanes],
            trap[Pack::lanes], kind[Pack::lanes];
        for (int lane = 0; lane < Pack::lanes; ++lane) {
            const int i = first + lane;
            const SurfaceSample& sample = samples[i];
            // Pixel centres relative to the camera centre; sample i of the row-by-row tile sits at
            // column i % 8 and row i / 8.
            u[lane] = static_cast<float>(x0 + i % kTileSize) + 0.5f - cam.center_x;
            v[lane] = static_cast<float>(y0 + i / kTileSize) + 0.5f - cam.center_y;
            t[lane] = sample.t;
            nx[lane] = sample.nx;
            ny[lane] = sample.ny;
            nz[lane] = sample.nz;
            occlusion[lane] = sample.occlusion;
            shadow[lane] = sample.shadow;
            trap[lane] = sample.trap;
            kind[lane] = static_cast<float>(sample.kind);
        }
        const Pack pu = Pack::load(u), pv = Pack::load(v);
        // Each lane's ray is forward + right * u + down * v, normalised, built with fused
        // multiply-adds.
        const V3 dir =
            unit({fmadd(Pack(cam.down.x), pv, fmadd(Pack(cam.right.x), pu, cam.forward.x)),
                  fmadd(Pack(cam.down.y), pv, fmadd(Pack(cam.right.y), pu, cam.forward.y)),
                  fmadd(Pack(cam.down.z), pv, fmadd(Pack(cam.right.z), pu, cam.forward.z))});
        const V3 background = sky(look, dir, light_dir);
        V3 result = background;
        const Pack kinds = Pack::load(kind);
        // The kind arrives as a float: sky 0 is below 0.5 and stays unlit, fractal 1 is lit, and
        // floor 2 is also above 1.5.
        const Mask lit = Pack(0.5f) < kinds;
        // A packet that is all sky skips the lighting sums entirely.
        if (any(lit)) {
            const Mask on_floor = Pack(1.5f) < kinds;
            const V3 n = {Pack::load(nx), Pack::load(ny), Pack::load(nz)};
            const Pack ao = Pack::load(occlusion), in_light = Pack::load(shadow);
            // The floor takes its flat colour; the fractal takes the palette at trap * trap_scale
            // + trap_offset.
            const V3 albedo = select(on_floor, colour(look.floor_color),
                                     palette_at(look, fmadd(Pack::load(trap), Pack(look.trap_scale),
                                                            Pack(look.trap_offset))));
            const Pack diffuse = max(dot(n, light_dir), Pack(0.0f)) * in_light;
            // Sky fill is 0.55 + 0.45 * n.y, from 1 facing up to 0.1 facing down, darkened by
            // occlusion.
            const Pack sky_light = fmadd(n.y, Pack(0.45f), Pack(0.55f)) * ao;
            const Pack bounce = max(-n.y, Pack(0.0f)) * 0.15f * ao;
            // The half vector between the light and the eye; dir points away from the eye, hence
            // the minus.
            const V3 half_way = unit(light_dir - dir);
            const Pack specular =
                select(on_floor, Pack(0.0f),
                       to_the_32nd(max(dot(n, half_way), Pack(0.0f))) * in_light * look.specular);
            // The rim grows as the normal turns perpendicular to the view; the floor gets none.
            const Pack rim =
                select(on_floor, Pack(0.0f), to_the_32nd(1.0f - abs(dot(n, dir))) * 8.0f * ao);
            const V3 light = colour(look.light) * (diffuse * 1.1f) + colour(look.fill) * sky_light +
                             colour(look.floor_color) * bounce;
            const V3 surface = times(albedo, light) + colour(look.light) * specular +
                               colour(look.fill) * (rim * 0.25f);
            // haze = 1 - e^(-t * fog): with fog 0 there is no haze, and far hits fade towards the
            // sky.
            const Pack haze = 1.0f - exp_negative(Pack::load(t) * look.fog);
            // Sky lanes keep the background even though the sums above ran for them too.
            result = select(lit, mix_colours(surface, background, haze), background);
        }
        alignas(32) float r[Pack::lanes], g[Pack::lanes], b[Pack::lanes];
        channel(result.x).store(r);
        channel(result.y).store(g);
        channel(result.z).store(b);
        for (int lane = 0; lane < Pack::lanes; ++lane) {
            // Opaque alpha, with the red, green and blue channels packed as 0xAARRGGBB.
            pixels[first + lane] = 0xff000000u | (static_cast<std::uint32_t>(r[lane]) << 16) |
                                   (static_cast<std::uint32_t>(g[lane]) << 8) |
                                   static_cast<std::uint32_t>(b[lane]);
        }
    }
}

}  // namespace fractals::FRACTALS_KERNEL_NS
