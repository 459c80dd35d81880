#pragma once

#include <cstdint>
#include <vector>

#include "renderer.h"

namespace fractals {

// How much a picture shows: the mean brightness step between neighbouring
// pixels (zero for one flat colour) and how many of the 256 brightness levels
// hold a noticeable share of its pixels (few when banded, one when flat).
struct PictureMeasure {
    double edge_energy = 0.0;
    int histogram_width = 0;
};

PictureMeasure measure_picture(const std::vector<std::uint32_t>& pixels, int width, int height);

// The wheel turned `clicks` notches towards the pixel at (x_share * width,
// y_share * height) of the scene's starting view, then as many back, through
// the same camera the windows drive; each end seen as a finished still.
struct CloseUpRun {
    PictureMeasure start, closest, back;
    int refused_at_limit = 0;  // notches the camera declined at the precision limit
    float start_clearance = 0.0f, closest_clearance = 0.0f;
};

CloseUpRun run_close_up(Renderer& renderer, int scene, float x_share, float y_share, int clicks,
                        int width, int height);

// A still's measure is acceptable when it keeps this share of the starting
// view's edge energy and histogram width.
inline constexpr double kEdgeFloorShare = 0.25;
inline constexpr double kHistogramFloorShare = 0.2;
bool acceptable(const PictureMeasure& still, const PictureMeasure& start);

}  // namespace fractals
