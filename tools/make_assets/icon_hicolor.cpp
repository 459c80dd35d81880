// The desktop icons: the design of app.ico ("DO" over "DA" in bevelled grey
// blocks on a purple-to-red diagonal ground with a rim, rounded corners)
// redrawn as shapes at each size, antialiased, in true colour with alpha.
// Lengths are in the 32-unit grid of app.ico, so every size shows the same
// letters, bevels and shadow in proportion.

#include <algorithm>
#include <array>

#include "assets.h"
#include "dmath.h"
#include "icon_design.h"
#include "png.h"

namespace rivaroz::assets {

namespace {

constexpr double kGrid = 32.0;

struct Point {
    double x;
    double y;
};

struct Corners {
    double top_left, top_right, bottom_right, bottom_left;
};

// Signed distance to the box [x0, x1] x [y0, y1] with its own radius at each
// corner (y grows downwards); negative inside.
double rounded_box(Point p, double x0, double y0, double x1, double y1, Corners r)
{
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    const double px = p.x - cx, py = p.y - cy;
    const double radius =
        px < 0 ? (py < 0 ? r.top_left : r.bottom_left) : (py < 0 ? r.top_right : r.bottom_right);
    const double qx = (px < 0 ? -px : px) - hx + radius;
    const double qy = (py < 0 ? -py : py) - hy + radius;
    const double outside = dm::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return std::min(std::max(qx, qy), 0.0) + outside - radius;
}

// The three letters in their 11 x 11 cells, traced from app.ico's blocks.
double letter_d(Point p)
{
    const double outer = rounded_box(p, 0, 0, 11, 11, {0, 3.5, 3.5, 0});
    const double counter = rounded_box(p, 3, 2, 8, 9, {0, 2.5, 2.5, 0});
    return std::max(outer, -counter);
}

double letter_o(Point p)
{
    const double outer = rounded_box(p, 0, 0, 11, 11, {3, 3, 3, 3});
    const double counter = rounded_box(p, 3, 2, 8, 9, {1.5, 1.5, 1.5, 1.5});
    return std::max(outer, -counter);
}

double letter_a(Point p)
{
    const double outer = rounded_box(p, 0, 0, 11, 11, {3, 3, 0, 0});
    const double counter = rounded_box(p, 3, 2, 8, 5, {1.5, 1.5, 0, 0});
    const double legs = rounded_box(p, 3, 7, 8, 12, {0, 0, 0, 0});
    return std::max(outer, -std::min(counter, legs));
}

struct PlacedLetter {
    double (*shape)(Point);
    double left;
    double top;
};
constexpr std::array<PlacedLetter, 4> kLetters{
    {{&letter_d, 4, 4}, {&letter_o, 17, 4}, {&letter_d, 4, 17}, {&letter_a, 17, 17}}};

double letters(Point p)
{
    double d = 1e9;
    for (const PlacedLetter& l : kLetters) d = std::min(d, l.shape({p.x - l.left, p.y - l.top}));
    return d;
}

// The top of the face of whichever letter row p is in.
double letter_row_top(Point p)
{
    return p.y < 15.5 ? 4 : 17;
}

double ground_shape(Point p)
{
    return rounded_box(p, 0, 0, kGrid, kGrid, {5.5, 5.5, 5.5, 5.5});
}

Point outward_normal(double (*field)(Point), Point p)
{
    constexpr double e = 0.02;
    const double gx = field({p.x + e, p.y}) - field({p.x - e, p.y});
    const double gy = field({p.x, p.y + e}) - field({p.x, p.y - e});
    const double length = dm::hypot(gx, gy);
    if (length == 0) return {0, 0};
    return {gx / length, gy / length};
}

Colour ink(Ink i)
{
    const Rgb8& c = icon_palette[i];
    return {c.r / 255.0, c.g / 255.0, c.b / 255.0};
}

// How much an edge with outward normal n faces the light from the top left:
// +1 fully lit, -1 fully shaded.
double facing_light(Point n)
{
    return -(n.x + n.y) / dm::sqrt(2.0);
}

// Lit and shaded bands along an edge; a corner between them keeps `middle`.
Colour bevelled(Colour middle, Colour lit, Colour shaded, Point normal)
{
    const double s = facing_light(normal);
    Colour c = lerp(middle, lit, dm::smoothstep(0.15, 0.45, s));
    return lerp(c, shaded, dm::smoothstep(0.15, 0.45, -s));
}

// The colour of the design at p, which lies inside the ground.
Colour design_colour(Point p, double rim_width, double bevel_width)
{
    const double inside_letters = -letters(p);
    if (inside_letters >= 0) {
        const Colour face = p.y - letter_row_top(p) < 6 ? ink(kFace) : ink(kFaceLow);
        if (inside_letters >= bevel_width) return face;
        return bevelled(face, ink(kLight), ink(kDark), outward_normal(&letters, p));
    }
    // A hard shadow cast down and to the right: the letters swept two units
    // along the diagonal and widened by half a unit's diagonal.
    for (int k = 0; k <= 8; ++k) {
        const double shift = k * 0.25;
        if (letters({p.x - shift, p.y - shift}) < 0.7) return ink(kOutline);
    }
    const double inside_ground = -ground_shape(p);
    if (inside_ground < rim_width) {
        const Point n = outward_normal(&ground_shape, p);
        return facing_light(n) > 0 ? ink(kRim) : ink(kRimDark);
    }
    // The ground: a diagonal ramp through the eight shades.
    const double t = dm::clamp01((p.x + p.y) / (2 * kGrid)) * (kGround7 - kGround0);
    const int lower = std::min(static_cast<int>(dm::floor(t)), kGround7 - kGround0 - 1);
    return lerp(ink(static_cast<Ink>(kGround0 + lower)),
                ink(static_cast<Ink>(kGround0 + lower + 1)), t - lower);
}

std::uint8_t to_byte(double v)
{
    return static_cast<std::uint8_t>(dm::floor(dm::clamp01(v) * 255.0 + 0.5));
}

}  // namespace

std::vector<std::uint8_t> make_desktop_icon(int size)
{
    // Samples per pixel side: enough for smooth edges at every size.
    const int samples = size <= 32 ? 8 : 4;
    const double unit = kGrid / size;  // grid units per pixel
    // Rims and bevels keep their 32-pixel width in grid units, but never
    // grow thinner than a pixel or wider than a few.
    const double rim_width = std::clamp(0.75, unit, 3 * unit);
    const double bevel_width = std::clamp(1.0, unit, 4 * unit);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) *
                                   4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Colour sum{};
            int covered = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const Point p{(x + (sx + 0.5) / samples) * unit,
                                  (y + (sy + 0.5) / samples) * unit};
                    if (ground_shape(p) >= 0) continue;
                    sum = sum + design_colour(p, rim_width, bevel_width);
                    ++covered;
                }
            std::uint8_t* out =
                rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                               static_cast<std::size_t>(x)) *
                                  4;
            if (covered == 0) continue;  // transparent black
            const Colour c = sum * (1.0 / covered);
            out[0] = to_byte(c.r);
            out[1] = to_byte(c.g);
            out[2] = to_byte(c.b);
            out[3] = to_byte(static_cast<double>(covered) / (samples * samples));
        }
    return encode_png_rgba(size, size, rgba);
}

}  // namespace rivaroz::assets
