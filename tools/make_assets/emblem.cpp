// emblem.bmp: a light, watermark-like emblem on white for the About card,
// whose black labels are drawn over it. In the upper right a ring of pale
// yellow, ruled in slate blue and marked with ticks, holds a Sierpinski
// triangle; faint slate-blue ripples spread from it over the card, and a
// fine double rule frames the whole. Shapes are anti-aliased by 4 x 4
// supersampling before the palette reduction.

#include <cstdint>

#include "assets.h"
#include "canvas.h"
#include "dmath.h"
#include "formats.h"

namespace rivaroz::assets {

namespace {

constexpr int width = 400;
constexpr int height = 466;

constexpr Colour white = hex(0xFFFFFF);
constexpr Colour yellow = hex(0xF4E9A0);
constexpr Colour slate = hex(0x6A7FA8);

// Centre and size of the emblem.
constexpr double cx = 270.0;
constexpr double cy = 130.0;
constexpr double ring_inner = 88.0;
constexpr double ring_outer = 101.0;
constexpr double triangle_radius = 80.0;  // circumradius of the Sierpinski triangle
constexpr int sierpinski_depth = 4;

// Opacity of a line of half-width `half` at distance `d` from its centre.
double line(double d, double half)
{
    return (d < 0.0 ? -d : d) <= half ? 1.0 : 0.0;
}

// Sierpinski triangle: 0 outside, 1 on a kept small triangle (with a thin
// white seam between neighbours).
double sierpinski(double x, double y)
{
    const double s = triangle_radius;
    const double h = s * 0.8660254037844386;  // s * sin 60
    // Corners: a bottom left, b bottom right, c top.
    const double ax = cx - h;
    const double ay = cy + s / 2.0;
    const double bx = cx + h;
    const double by = ay;
    const double cx_top = cx;
    const double cy_top = cy - s;
    // Solve p = a + u (b - a) + v (c - a).
    const double e1x = bx - ax, e1y = by - ay, e2x = cx_top - ax, e2y = cy_top - ay;
    const double det = e1x * e2y - e1y * e2x;
    const double px = x - ax, py = y - ay;
    const double u = (px * e2y - py * e2x) / det;
    const double v = (e1x * py - e1y * px) / det;
    if (u < 0.0 || v < 0.0 || u + v > 1.0) return 0.0;
    const double cells = static_cast<double>(1 << sierpinski_depth);
    const double gu = u * cells, gv = v * cells;
    const double fu = dm::floor(gu), fv = dm::floor(gv);
    const auto iu = static_cast<unsigned>(fu), iv = static_cast<unsigned>(fv);
    const double ru = gu - fu, rv = gv - fv;
    if (ru + rv >= 1.0) return 0.0;   // an upside-down cell: always a hole
    if ((iu & iv) != 0u) return 0.0;  // Pascal's triangle mod 2
    constexpr double seam = 0.07;
    if (ru < seam || rv < seam || ru + rv > 1.0 - seam) return 0.0;
    return 1.0;
}

// The colour of one sample point.
Colour sample(double x, double y)
{
    Colour c = white;
    const double dx = x - cx, dy = y - cy;
    const double r = dm::hypot(dx, dy);
    const double ex = x < width - x ? x : width - x;
    const double ey = y < height - y ? y : height - y;
    const double edge = ex < ey ? ex : ey;  // distance to the nearest side

    // Ripples: faint circles spreading from the emblem inside the frame,
    // fading with distance.
    if (r > ring_outer + 14.0 && edge > 13.0) {
        const double spacing = 26.0;
        const double k = (r - ring_outer) / spacing;
        const double off = (k - dm::floor(k) - 0.5) * spacing;
        const double fade = 0.42 * dm::exp(-(r - ring_outer) / 170.0);
        c = lerp(c, slate, fade * line(off, 0.55));
    }

    // A faint cream disc behind the triangle.
    if (r < ring_inner) c = hex(0xFDFAE8);

    // The ring: a pale yellow band between two slate hairlines, with ticks.
    if (r >= ring_inner && r <= ring_outer) {
        c = yellow;
        const double angle = dm::atan2(dy, dx);
        const double ticks = 60.0;
        const double t = angle / (2.0 * dm::pi) * ticks;
        const double across =
            (t - dm::floor(t + 0.5)) * (2.0 * dm::pi * r / ticks);  // px from nearest tick
        const bool major = static_cast<long>(dm::floor(t + 0.5)) % 5 == 0;
        const double mid = (ring_inner + ring_outer) / 2.0;
        const double reach = major ? 4.5 : 2.5;
        if ((r - mid < reach && mid - r < reach) && line(across, major ? 0.7 : 0.45) > 0.0)
            c = lerp(c, slate, 0.75);
    }
    c = lerp(c, slate, line(r - ring_outer, 0.6));
    c = lerp(c, slate, line(r - ring_inner, 0.5));
    c = lerp(c, slate, 0.5 * line(r - (ring_outer + 6.0), 0.45));

    // The Sierpinski triangle, shaded from a warm top to a paler foot.
    if (r < ring_inner) {
        const double in = sierpinski(x, y);
        if (in > 0.0) {
            const double t = dm::clamp01((y - (cy - triangle_radius)) / (1.5 * triangle_radius));
            const Colour fill = lerp(hex(0xEBDA7E), yellow, t);
            c = lerp(c, fill, in);
        }
        // A slate hairline triangle around it, inscribed in the ring.
        const double nx = 0.8660254037844386;
        const double plane = [&] {
            const double down = dy;
            const double left = -nx * dx - 0.5 * dy;
            const double right = nx * dx - 0.5 * dy;
            const double m = down > left ? down : left;
            return m > right ? m : right;
        }();
        c = lerp(c, slate, 0.6 * line(plane - ring_inner / 2.0, 0.5));
    }

    // A double frame: slate hairline outside, yellow rule inside, and a
    // small slate diamond on each corner of the rule.
    c = lerp(c, slate, 0.8 * line(edge - 7.0, 0.5));
    c = lerp(c, yellow, line(edge - 11.0, 1.0));
    const double kx = ex - 11.0, ky = ey - 11.0;
    if ((kx < 0.0 ? -kx : kx) + (ky < 0.0 ? -ky : ky) <= 4.0) c = slate;
    return c;
}

}  // namespace

std::vector<std::uint8_t> make_emblem()
{
    Canvas canvas(width, height);
    constexpr int n = 4;  // samples per pixel along each axis
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Colour sum;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx)
                    sum = sum + sample(x + (sx + 0.5) / n, y + (sy + 0.5) / n);
            canvas.at(x, y) = sum * (1.0 / (n * n));
        }
    const IndexedImage image =
        quantise(canvas, 256, {to_rgb8(white), to_rgb8(yellow), to_rgb8(slate), {0, 0, 0}}, 0.85);
    return encode_bmp8(image);
}

}  // namespace rivaroz::assets
