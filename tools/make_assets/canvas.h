#pragma once

// A true-colour drawing surface, and the indexed picture it is reduced to.

#include <cstdint>
#include <vector>

namespace rivaroz::assets {

// Linear-ish display RGB, each channel 0..1 (values outside are clamped on output).
struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

inline Colour operator+(Colour a, Colour b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Colour operator-(Colour a, Colour b)
{
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Colour operator*(Colour a, double k)
{
    return {a.r * k, a.g * k, a.b * k};
}
inline Colour operator*(Colour a, Colour b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Colour lerp(Colour a, Colour b, double t)
{
    return a + (b - a) * t;
}

// A colour given as #RRGGBB.
constexpr Colour hex(std::uint32_t rgb)
{
    return {static_cast<double>((rgb >> 16) & 0xFFu) / 255.0,
            static_cast<double>((rgb >> 8) & 0xFFu) / 255.0,
            static_cast<double>(rgb & 0xFFu) / 255.0};
}

// Picks a colour from evenly spaced stops, t in 0..1.
Colour ramp(const std::vector<Colour>& stops, double t);

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;  // row-major, top row first

    Canvas(int w, int h, Colour fill = {})
        : width(w),
          height(h),
          pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill)
    {}

    Colour& at(int x, int y)
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    const Colour& at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Lays colour c over the pixel with opacity a (0..1).
    void blend(int x, int y, Colour c, double a)
    {
        if (contains(x, y)) at(x, y) = lerp(at(x, y), c, a);
    }
};

struct Rgb8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

Rgb8 to_rgb8(Colour c);

// A palette picture: top row first, one palette index per pixel.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb8> palette;
    std::vector<std::uint8_t> indices;

    std::uint8_t index(int x, int y) const
    {
        return indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
    }
};

// Reduces a canvas to at most `colours` palette entries by median cut, then
// maps every pixel to it with serpentine Floyd-Steinberg error diffusion.
// The `fixed` colours are placed first in the palette, exactly as given, so
// that flat areas of those colours stay flat. The palette is padded with
// black to `colours` entries.
IndexedImage quantise(const Canvas& canvas, int colours, const std::vector<Rgb8>& fixed,
                      double diffusion);

}  // namespace rivaroz::assets
