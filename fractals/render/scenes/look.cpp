/*
 * Shared colour helpers: palette lookup, linear-to-pixel conversion with a gamma of two, and a sky
 * gradient with a sun glow.
 */
#include "look.h"

#include <algorithm>
#include <cmath>

namespace fractals {

Vec3 Palette::at(float x) const
{
    const float scaled = clamp01(x) * static_cast<float>(stops.size() - 1);
    // With four stops, x = 0.5 scales to 1.5, giving index 1 and f 0.5; the cap puts x = 1 at f 1
    // of the last segment.
    const int index = std::min(static_cast<int>(scaled), static_cast<int>(stops.size()) - 2);
    const float f = scaled - static_cast<float>(index);
    return mix(stops[static_cast<std::size_t>(index)], stops[static_cast<std::size_t>(index) + 1],
               f);
}

std::uint32_t to_pixel(Vec3 linear)
{
    const auto channel = [](float v) {
        return static_cast<std::uint32_t>(std::sqrt(clamp01(v)) * 255.0f + 0.5f);
    };
    return 0xff000000u | (channel(linear.x) << 16) | (channel(linear.y) << 8) | channel(linear.z);
}

Vec3 sky_color(const Look& look, Vec3 dir, Vec3 light_direction)
{
    const float up = clamp01(dir.y * 0.7f + 0.3f);
    Vec3 sky = mix(look.sky_horizon, look.sky_top, up);
    float sun = clamp01(dot(dir, light_direction));
    // Three squarings give the eighth power, narrowing the glow.
    sun *= sun;
    sun *= sun;
    sun *= sun;
    return sky + look.light * (0.25f * sun);
}

}  // namespace fractals
