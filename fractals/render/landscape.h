#pragma once

#include <cstdint>
#include <vector>

#include "frame.h"
#include "thread_pool.h"

namespace fractals {

// A mountain island on a square grid: heights and lit colours per cell,
// one grid cell being one unit of length.
struct Landscape {
    int size = 0;
    float sea_level = 0.0f;
    std::vector<float> height;
    std::vector<std::uint32_t> color;  // lit colour, 0x00RRGGBB, linear light * 255

    float height_at(float x, float z) const;  // bilinear; sea level outside the grid
};

// Eroded-looking noise, shaped into an island and lit by a low sun with hard
// shadows and a little ambient occlusion.
Landscape make_landscape(int size, ThreadPool& pool);

// Draws the island from a camera circling it, column by column, front to back.
void render_landscape(const Landscape& land, double seconds, FrameView frame, ThreadPool& pool);

}  // namespace fractals
