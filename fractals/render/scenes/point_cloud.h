#pragma once

#include <cstdint>
#include <vector>

#include "camera.h"
#include "frame_view.h"
#include "orbit_view.h"
#include "look.h"
#include "thread_pool.h"

namespace fractals {

// Points of a strange attractor (Lorenz's three equations), in a box of about
// +-1.3 round the origin, each with a colour coordinate from its speed. Stored
// as 16-bit fixed point, one array per coordinate: little memory to build and
// to stream every frame, and eight points to a vector load.
struct PointCloud {
    static constexpr float kUnit = 1.0f / 16384.0f;  // coordinate of one step of x, y, z
    std::vector<std::int16_t> x, y, z;
    std::vector<std::uint16_t> hue;  // 0..65535 for 0..1
    std::size_t size() const { return x.size(); }
};

// Integrates many short trajectories in parallel; the same count gives the same cloud.
PointCloud make_attractor(std::size_t count, ThreadPool& pool);

// Splats the cloud as glowing dust seen `seconds` into the camera's orbit.
// Returns the number of points projected.
std::size_t render_point_cloud(const PointCloud& cloud, double seconds, FrameView frame,
                               ThreadPool& pool);

// A thread's sums a pixel, reused across frames: the points' weight and
// weight times hue, in fixed point so that the sums do not depend on which
// thread drew which points, side by side so that a point touches one cache
// line. All zero between frames: the pass that reads them clears them.
struct SplatBuffers {
    std::vector<std::vector<std::uint32_t>> sums;
};

// From `view` instead of the path when the user has moved the camera.
std::size_t render_point_cloud(const PointCloud& cloud, double seconds, FrameView frame,
                               ThreadPool& pool, SplatBuffers& buffers, bool allow_simd = true,
                               const OrbitView* view = nullptr);

// The camera's path round the cloud.
OrbitPath cloud_orbit();

// The camera of a frame of the cloud seen from `seen`: every point lands
// where it would be were the frame's sample point the pixel's centre.
Camera cloud_camera(const OrbitView& seen, const FrameView& frame);

// The dust's colours and the sky behind it.
Look attractor_look();

}  // namespace fractals
