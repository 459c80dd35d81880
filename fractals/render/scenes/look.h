#pragma once

#include <array>
#include <cstdint>

#include "vec3.h"

namespace fractals {

// A colour ramp through evenly spaced stops.
struct Palette {
    std::array<Vec3, 4> stops;

    Vec3 at(float x) const;
};

// Colours and light of one scene.
struct Look {
    Palette palette;
    float trap_scale = 1.0f;  // palette position = trap * scale + offset
    float trap_offset = 0.0f;
    Vec3 sky_top, sky_horizon;
    Vec3 glow;  // halo round the silhouette; black for none
    Vec3 light{1.0f, 0.95f, 0.85f};
    Vec3 fill{0.35f, 0.4f, 0.5f};
    Vec3 floor_color{0.5f, 0.5f, 0.5f};
    float fog = 0.0f;  // per scene unit
    float specular = 0.4f;
};

// A colour written as 0xRRGGBB, authored in display space, lit in linear space.
inline Vec3 rgb(int hex)
{
    const auto channel = [&](int shift) {
        const float v = static_cast<float>((hex >> shift) & 0xff) / 255.0f;
        return v * v;
    };
    return {channel(16), channel(8), channel(0)};
}

// Linear colour to a pixel, with a gamma of two.
std::uint32_t to_pixel(Vec3 linear);

Vec3 sky_color(const Look& look, Vec3 dir, Vec3 light_direction);

}  // namespace fractals
