#pragma once

#include <cstdint>
#include <vector>

#include "fly_view.h"
#include "frame_view.h"
#include "look.h"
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

// Towards the island's sun (not unit: it stands low over +x), and the sky
// and light of the island.
inline constexpr Vec3 kLandscapeSun{0.8f, 0.45f, 0.0f};
Look landscape_look();

// How fast the animation's camera circles the middle of the island, radians a second.
constexpr float kIslandTurnRate = 0.06f;

// Where the animation's camera is `seconds` in: gliding round the peak.
FlyView island_path(const Landscape& land, double seconds);

// The camera of a frame of the island, each pixel's ray through the frame's
// sample point within the pixel.
FlyProjection island_projection(const FlyView& view, const FrameView& frame);

// Draws the island column by column, front to back, from the animation's
// camera or from `view` when the user has moved it.
void render_landscape(const Landscape& land, double seconds, FrameView frame, ThreadPool& pool,
                      const FlyView* view = nullptr);

}  // namespace fractals
