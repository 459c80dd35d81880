#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "orbit_view.h"
#include "renderer.h"

namespace fractals {

// A picture to keep: `scene` at `seconds`, from `view` if the user moved the
// camera, drawn with four samples a pixel. Calls `progress` with the share
// done (0..1) after each sample; returns nothing when `abandon` was set.
std::vector<std::uint32_t> render_still_picture(Renderer& renderer, int scene, double seconds,
                                                const OrbitView* view, int width, int height,
                                                const std::function<void(double)>& progress,
                                                const std::atomic<bool>* abandon = nullptr);

}  // namespace fractals
