/*
 * Reduces a floating-point canvas to an indexed image with a palette of `colours` entries.
 * quantise counts each distinct 8-bit colour, splits those counts by median cut into boxes, and
 * adds each box's weighted mean after the caller's fixed colours. It then maps every pixel to its
 * nearest palette entry while dithering the error forward. ramp, an interpolation across colour
 * stops, sits alongside.
 */
#include <algorithm>
#include <array>
#include <cstddef>

#include "canvas.h"
#include "dmath.h"

namespace rivaroz::assets {

Colour ramp(const std::vector<Colour>& stops, double t)
{
    if (stops.empty()) return {};
    if (stops.size() == 1) return stops.front();
    const double pos = dm::clamp01(t) * static_cast<double>(stops.size() - 1);
    std::size_t i = static_cast<std::size_t>(dm::floor(pos));
    if (i >= stops.size() - 1) i = stops.size() - 2;
    return lerp(stops[i], stops[i + 1], pos - static_cast<double>(i));
}

namespace {

std::uint8_t channel8(double v)
{
    // Rounds to nearest, so 0.5 gives floor(128.0) = 128.
    return static_cast<std::uint8_t>(dm::floor(dm::clamp01(v) * 255.0 + 0.5));
}

// One distinct 8-bit colour and how many pixels have it.
struct Entry {
    std::array<int, 3> rgb;
    std::uint32_t count;
};

// A run [begin, end) of entries that becomes one palette colour.
struct Box {
    std::size_t begin;
    std::size_t end;
    double error;  // population-weighted squared spread
    int axis;      // channel of widest spread
};

Box make_box(const std::vector<Entry>& entries, std::size_t begin, std::size_t end)
{
    std::array<double, 3> sum{};
    std::array<double, 3> sq{};
    double n = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        const double c = static_cast<double>(entries[i].count);
        n += c;
        for (int k = 0; k < 3; ++k) {
            const double v = static_cast<double>(entries[i].rgb[static_cast<std::size_t>(k)]);
            sum[static_cast<std::size_t>(k)] += c * v;
            sq[static_cast<std::size_t>(k)] += c * v * v;
        }
    }
    Box box{begin, end, 0.0, 0};
    double widest = -1.0;
    for (std::size_t k = 0; k < 3; ++k) {
        // Sum of c·v² minus (Σc·v)²/n is the count-weighted squared deviation.
        const double spread = sq[k] - sum[k] * sum[k] / n;  // n * variance
        box.error += spread;
        if (spread > widest) {
            widest = spread;
            box.axis = static_cast<int>(k);
        }
    }
    // A box of one colour cannot be split, so its error is forced to 0; this also replaces the NaN
    // an empty range gives when n is 0.
    if (end - begin < 2) box.error = 0.0;
    return box;
}

// Channel weights for colour distance: the eye is kindest to blue errors.
constexpr std::array<double, 3> weight{3.0, 4.0, 2.0};

double distance(const std::array<double, 3>& a, const Rgb8& p)
{
    const double dr = a[0] - static_cast<double>(p.r);
    const double dg = a[1] - static_cast<double>(p.g);
    const double db = a[2] - static_cast<double>(p.b);
    return weight[0] * dr * dr + weight[1] * dg * dg + weight[2] * db * db;
}

}  // namespace

Rgb8 to_rgb8(Colour c)
{
    return {channel8(c.r), channel8(c.g), channel8(c.b)};
}

IndexedImage quantise(const Canvas& canvas, int colours, const std::vector<Rgb8>& fixed,
                      double diffusion)
{
    const std::size_t wanted = static_cast<std::size_t>(colours);

    // Histogram of the 8-bit colours, in a fixed (sorted) order.
    std::vector<std::uint32_t> keys;
    keys.reserve(canvas.pixels.size());
    for (const Colour& c : canvas.pixels) {
        const Rgb8 p = to_rgb8(c);
        // Packing r, g, b into one 24-bit key lets the sort group identical colours.
        keys.push_back((std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | std::uint32_t{p.b});
    }
    std::sort(keys.begin(), keys.end());
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t j = i;
        while (j < keys.size() && keys[j] == keys[i]) ++j;
        const std::uint32_t k = keys[i];
        entries.push_back({{static_cast<int>(k >> 16), static_cast<int>((k >> 8) & 0xFFu),
                            static_cast<int>(k & 0xFFu)},
                           static_cast<std::uint32_t>(j - i)});
        i = j;
    }

    // Median cut: split the box with the largest spread at its population median.
    const std::size_t free_slots = wanted > fixed.size() ? wanted - fixed.size() : 0;
    std::vector<Box> boxes;
    if (free_slots > 0) boxes.push_back(make_box(entries, 0, entries.size()));
    while (boxes.size() < free_slots) {
        std::size_t pick = 0;
        for (std::size_t i = 1; i < boxes.size(); ++i)
            if (boxes[i].error > boxes[pick].error) pick = i;
        const Box box = boxes[pick];
        // Stops when every box holds a single colour, leaving fewer boxes than slots.
        if (box.error <= 0.0) break;
        const std::size_t axis = static_cast<std::size_t>(box.axis);
        std::sort(entries.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  entries.begin() + static_cast<std::ptrdiff_t>(box.end),
                  [axis](const Entry& a, const Entry& b) {
                      if (a.rgb[axis] != b.rgb[axis]) return a.rgb[axis] < b.rgb[axis];
                      // Ties on the axis fall back to the whole colour, so the order does not
                      // depend on the sort algorithm.
                      return a.rgb < b.rgb;
                  });
        std::uint64_t total = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) total += entries[i].count;
        std::uint64_t running = 0;
        std::size_t cut = box.begin + 1;
        // Cuts after the first entry that brings the running count to half the total, leaving at
        // least one entry on each side. Counts 1, 1, 4 give total 6; half is never reached, so the
        // boxes hold {1, 1} and {4}.
        for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
            running += entries[i].count;
            cut = i + 1;
            if (2 * running >= total) break;
        }
        boxes[pick] = make_box(entries, box.begin, cut);
        boxes.push_back(make_box(entries, cut, box.end));
    }

    IndexedImage out;
    out.width = canvas.width;
    out.height = canvas.height;
    out.palette = fixed;
    if (out.palette.size() > wanted) out.palette.resize(wanted);
    for (const Box& box : boxes) {
        std::array<double, 3> sum{};
        double n = 0.0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            const double c = static_cast<double>(entries[i].count);
            n += c;
            for (std::size_t k = 0; k < 3; ++k)
                sum[k] += c * static_cast<double>(entries[i].rgb[k]);
        }
        const auto mean = [&](std::size_t k) {
            return static_cast<std::uint8_t>(dm::floor(sum[k] / n + 0.5));
        };
        const Rgb8 c{mean(0), mean(1), mean(2)};
        // A box mean equal to a colour already present is skipped, so the palette can end up
        // shorter than wanted.
        if (std::find(out.palette.begin(), out.palette.end(), c) == out.palette.end())
            out.palette.push_back(c);
    }
    const std::size_t used = out.palette.size();
    // Entries past `used` are placeholders that the search below never considers.
    out.palette.resize(wanted, Rgb8{});

    // Serpentine Floyd-Steinberg, carrying `diffusion` of each error onwards.
    const std::size_t w = static_cast<std::size_t>(canvas.width);
    // Error rows have a guard slot at each end, with pixel x at index x + 1, so spreading at a
    // row's edges stays in bounds and that error is dropped.
    std::vector<std::array<double, 3>> current(w + 2), next(w + 2);
    out.indices.assign(canvas.pixels.size(), 0);
    for (int y = 0; y < canvas.height; ++y) {
        const bool forward = (y % 2) == 0;
        // After the swap, next holds the spent row, so it must be cleared before collecting
        // errors.
        for (auto& e : next) e = {0.0, 0.0, 0.0};
        for (int step = 0; step < canvas.width; ++step) {
            const int x = forward ? step : canvas.width - 1 - step;
            const std::size_t xi = static_cast<std::size_t>(x) + 1;
            const Colour& c = canvas.at(x, y);
            std::array<double, 3> want{};
            const std::array<double, 3> src{c.r, c.g, c.b};
            for (std::size_t k = 0; k < 3; ++k)
                want[k] = dm::clamp(dm::clamp01(src[k]) * 255.0 + current[xi][k], 0.0, 255.0);
            std::size_t best = 0;
            double best_d = distance(want, out.palette[0]);
            for (std::size_t i = 1; i < used; ++i) {
                const double d = distance(want, out.palette[i]);
                if (d < best_d) {
                    best_d = d;
                    best = i;
                }
            }
            out.indices[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(best);
            const Rgb8& p = out.palette[best];
            const std::array<double, 3> got{static_cast<double>(p.r), static_cast<double>(p.g),
                                            static_cast<double>(p.b)};
            // Odd rows run right to left, so ahead and behind swap sides.
            const std::size_t ahead = forward ? xi + 1 : xi - 1;
            const std::size_t behind = forward ? xi - 1 : xi + 1;
            for (std::size_t k = 0; k < 3; ++k) {
                // Weights 7/16 ahead in this row, and 3/16, 5/16 and 1/16 below behind, below and
                // below ahead, all scaled by diffusion; diffusion 0 turns dithering off.
                const double err = (want[k] - got[k]) * diffusion;
                current[ahead][k] += err * 7.0 / 16.0;
                next[behind][k] += err * 3.0 / 16.0;
                next[xi][k] += err * 5.0 / 16.0;
                next[ahead][k] += err * 1.0 / 16.0;
            }
        }
        std::swap(current, next);
    }
    return out;
}

}  // namespace rivaroz::assets
