// splash.bmp: the word "DODA" as glowing neon tubes - white-hot cores
// fading through pink to a violet halo - over purple and magenta clouds
// (domain-warped fractal value noise) with a sprinkle of stars, and small
// pixel-font lines of text beneath. The window that shows the picture cuts
// it to its top 227 rows, so the word and the first two lines sit above
// that; a last line lies below, as on a printed splash card.

#include <array>
#include <cstdint>
#include <string_view>

#include "assets.h"
#include "canvas.h"
#include "dmath.h"
#include "formats.h"
#include "pixel_font.h"

namespace rivaroz::assets {

namespace {

constexpr int width = 600;
constexpr int height = 274;

// ---- clouds ---------------------------------------------------------------

std::uint32_t hash(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 0x8DA6B343u) ^
                      (static_cast<std::uint32_t>(y) * 0xD8163841u);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double unit(std::uint32_t h)
{
    return static_cast<double>(h >> 8) / 16777216.0;
}

double value_noise(double x, double y, std::uint32_t seed)
{
    const double fx = dm::floor(x);
    const double fy = dm::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double tx = x - fx;
    const double ty = y - fy;
    const double u = tx * tx * tx * (tx * (tx * 6.0 - 15.0) + 10.0);
    const double v = ty * ty * ty * (ty * (ty * 6.0 - 15.0) + 10.0);
    const double a = unit(hash(ix, iy, seed));
    const double b = unit(hash(ix + 1, iy, seed));
    const double c = unit(hash(ix, iy + 1, seed));
    const double d = unit(hash(ix + 1, iy + 1, seed));
    return dm::mix(dm::mix(a, b, u), dm::mix(c, d, u), v);
}

// Fractal Brownian motion: octaves of value noise, each twice as fine and
// half as strong, turned a little so the lattices do not line up.
double fbm(double x, double y, std::uint32_t seed, int octaves = 6)
{
    double sum = 0.0;
    double amp = 0.5;
    double norm = 0.0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * value_noise(x, y, seed + static_cast<std::uint32_t>(o) * 0x9E3779B9u);
        norm += amp;
        const double nx = 1.6 * x + 1.2 * y + 17.3;
        const double ny = -1.2 * x + 1.6 * y + 5.1;
        x = nx;
        y = ny;
        amp *= 0.5;
    }
    return sum / norm;
}

Colour cloud_colour(double x, double y)
{
    const double px = x / 150.0;
    const double py = y / 150.0;
    // Warp the domain by two other noise fields: billowing, swirled clouds.
    const double qx = fbm(px + 0.0, py + 0.0, 11u, 4);
    const double qy = fbm(px + 5.2, py + 1.3, 23u, 4);
    const double f = fbm(px + 2.2 * qx, py + 2.2 * qy, 37u);
    const double wisps = fbm(px * 2.0 + 4.0 * qy, py * 2.0 + 4.0 * qx, 53u, 5);

    static const std::vector<Colour> stops{hex(0x06020E), hex(0x150626), hex(0x2C0C4E),
                                           hex(0x4A1470), hex(0x70208A), hex(0x9A3096),
                                           hex(0xC2509E), hex(0xE488C0)};
    double t = dm::smoothstep(0.28, 0.78, f);
    t = t * 0.82 + 0.18 * dm::smoothstep(0.45, 0.8, wisps) * t;
    Colour c = ramp(stops, t);
    // A magenta tint where the second field runs high, violet where low.
    const Colour tint = lerp(hex(0x5020A0), hex(0xC02890), dm::smoothstep(0.35, 0.65, qx));
    c = lerp(c, c * tint * 2.0, 0.35 * t);

    // Vignette: darker towards the edges and the bottom.
    const double ex = (x - width * 0.5) / (width * 0.62);
    const double ey = (y - height * 0.42) / (height * 0.85);
    const double fall = 1.0 - 0.65 * dm::smoothstep(0.25, 1.0, ex * ex + ey * ey);
    return c * fall;
}

// Faint stars in the dark parts of the sky.
double star(int x, int y)
{
    const std::uint32_t h = hash(x, y, 0x5EEDu);
    if ((h & 0xFFFu) >= 5u) return 0.0;  // about one pixel in 800
    return 0.35 + 0.65 * unit(hash(y, x, 0xBEEFu));
}

// ---- the word -------------------------------------------------------------

struct Point {
    double x;
    double y;
};

double segment_distance(Point p, Point a, Point b)
{
    const double bx = b.x - a.x;
    const double by = b.y - a.y;
    const double px = p.x - a.x;
    const double py = p.y - a.y;
    const double t = dm::clamp01((px * bx + py * by) / (bx * bx + by * by));
    return dm::hypot(px - bx * t, py - by * t);
}

// Distance to the right half of a circle (the bowl of a D).
double right_arc_distance(Point p, Point c, double radius)
{
    if (p.x >= c.x) {
        const double r = dm::hypot(p.x - c.x, p.y - c.y);
        return r > radius ? r - radius : radius - r;
    }
    const double top = dm::hypot(p.x - c.x, p.y - (c.y - radius));
    const double bottom = dm::hypot(p.x - c.x, p.y - (c.y + radius));
    return top < bottom ? top : bottom;
}

double min(double a, double b)
{
    return a < b ? a : b;
}

// Centre-line geometry of the word: tubes of radius `tube` along it.
constexpr double tube = 10.0;
constexpr double top_line = 44.0;
constexpr double base_line = 134.0;
constexpr double mid_line = (top_line + base_line) / 2.0;
constexpr double bowl = (base_line - top_line) / 2.0;
constexpr double d_stem = 26.0;  // straight part of the D's top and bottom bars
constexpr double a_half = 44.0;  // half the spread of the A's feet
constexpr double gap = 28.0;     // between the tubes of neighbouring letters
constexpr double d_width = d_stem + bowl;
constexpr double o_width = 2.0 * bowl;
constexpr double a_width = 2.0 * a_half;
constexpr double word_width = 2.0 * d_width + o_width + a_width + 3.0 * (gap + 2.0 * tube);
constexpr double word_left = (width - word_width) / 2.0;

double letter_d(Point p, double x)
{
    double d = segment_distance(p, {x, top_line}, {x, base_line});
    d = min(d, segment_distance(p, {x, top_line}, {x + d_stem, top_line}));
    d = min(d, segment_distance(p, {x, base_line}, {x + d_stem, base_line}));
    return min(d, right_arc_distance(p, {x + d_stem, mid_line}, bowl));
}

double letter_o(Point p, double x)
{
    const double r = dm::hypot(p.x - (x + bowl), p.y - mid_line);
    return r > bowl ? r - bowl : bowl - r;
}

double letter_a(Point p, double x)
{
    const Point apex{x + a_half, top_line};
    double d = segment_distance(p, apex, {x, base_line});
    d = min(d, segment_distance(p, apex, {x + 2.0 * a_half, base_line}));
    const double bar_y = top_line + 0.63 * (base_line - top_line);
    const double bar_half = a_half * 0.63 - 2.0;
    return min(d,
               segment_distance(p, {x + a_half - bar_half, bar_y}, {x + a_half + bar_half, bar_y}));
}

// Distance from p to the nearest centre line of the word.
double word_distance(Point p)
{
    double x = word_left;
    double d = letter_d(p, x);
    x += d_width + gap + 2.0 * tube;
    d = min(d, letter_o(p, x));
    x += o_width + gap + 2.0 * tube;
    d = min(d, letter_d(p, x));
    x += d_width + gap + 2.0 * tube;
    return min(d, letter_a(p, x));
}

// Soft clip of overbright values, so the glow saturates gracefully.
double soft(double v)
{
    constexpr double knee = 0.82;
    if (v <= knee) return v;
    return knee + (1.0 - knee) * (1.0 - dm::exp(-(v - knee) / (1.0 - knee)));
}

Colour soft(Colour c)
{
    return {soft(c.r), soft(c.g), soft(c.b)};
}

// ---- text -----------------------------------------------------------------

// Lays a line of pixel text, centred, with a soft glow of `glow` around it.
void draw_line(Canvas& canvas, std::string_view text, int scale, int top, Colour ink, Colour glow,
               double glow_strength)
{
    const TextMask mask = render_text(text, scale, 1);
    const int left = (canvas.width - mask.width) / 2;
    constexpr int reach = 5;
    for (int y = -reach; y < mask.height + reach; ++y)
        for (int x = -reach; x < mask.width + reach; ++x) {
            const int cx = left + x;
            const int cy = top + y;
            if (!canvas.contains(cx, cy)) continue;
            if (mask.at(x, y)) {
                canvas.at(cx, cy) = ink;
                continue;
            }
            double nearest = 1e9;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (mask.at(x + dx, y + dy)) nearest = min(nearest, dx * dx + dy * dy);
            if (nearest > reach * reach) continue;
            const double dist = dm::sqrt(nearest);
            // A dark edge right at the letters, then a coloured glow.
            Colour& c = canvas.at(cx, cy);
            c = c * (1.0 - 0.55 * dm::exp(-(dist - 1.0) / 1.2));
            c = c + glow * (glow_strength * dm::exp(-dist / 2.2));
        }
}

// A thin rule with a small diamond in its middle, fading towards the ends.
void draw_rule(Canvas& canvas, int y, int half_length, Colour colour)
{
    const int cx = canvas.width / 2;
    for (int x = cx - half_length; x <= cx + half_length; ++x) {
        const double t = static_cast<double>(x - cx) / half_length;
        const double a = 1.0 - t * t;
        const int off = x - cx < 0 ? cx - x : x - cx;
        if (off < 5) {
            for (int dy = -(4 - off); dy <= 4 - off; ++dy) canvas.blend(x, y + dy, colour, 0.95);
        } else if (off > 8) {
            canvas.blend(x, y, colour, 0.85 * a);
            canvas.blend(x, y - 1, colour, 0.18 * a);
            canvas.blend(x, y + 1, colour, 0.18 * a);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> make_splash()
{
    Canvas canvas(width, height);

    const Colour core = hex(0xFFFFFF);
    const Colour tube_edge = hex(0xFF6EC8);
    const Colour halo_near = hex(0xFF4FB4);
    const Colour halo_far = hex(0x9A3CFF);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Point p{x + 0.5, y + 0.5};
            Colour c = cloud_colour(p.x, p.y);
            const double s = star(x, y);
            if (s > 0.0)
                c = c + hex(0xF0E0FF) * (s * (1.0 - dm::smoothstep(0.15, 0.45, c.r + c.g + c.b)));

            const double d = word_distance(p) - tube;  // < 0 inside a tube
            if (d > -tube - 1.0) {
                // Darken the sky around the tubes so the glow reads as light.
                const double out = d > 0.0 ? d : 0.0;
                c = c * (1.0 - 0.55 * dm::exp(-out / 26.0));
                c = c + halo_near * (0.85 * dm::exp(-out / 5.0)) +
                    halo_far * (0.55 * dm::exp(-out / 20.0));
                // The tube: a white-hot core fading to pink at its wall, anti-aliased.
                const double depth = dm::clamp01(-d / tube);
                const double coverage = dm::clamp01(0.5 - d);
                const Colour lit = lerp(tube_edge, core, dm::smoothstep(0.15, 0.9, depth));
                c = lerp(soft(c), lit, coverage);
            } else {
                c = soft(c);
            }
            canvas.at(x, y) = c;
        }

    draw_rule(canvas, 164, 150, hex(0xF2A0DC));
    draw_line(canvas, "Fractales en 3D", 2, 172, hex(0xFFF2FC), hex(0xE060C0), 0.9);
    draw_line(canvas, "Versi\xC3\xB3n 1.00", 2, 196, hex(0xE6CCF6), hex(0x9050E0), 0.7);
    draw_line(canvas, "Un viaje por los fractales tridimensionales", 1, 244, hex(0xC8A8E8),
              hex(0x6030B0), 0.6);

    const IndexedImage image =
        quantise(canvas, 256, {{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}}, 0.85);
    return encode_bmp8(image);
}

}  // namespace rivaroz::assets
