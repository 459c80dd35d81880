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

// Takes the rows [first_row, first_row + rows) of a picture to keep, `width`
// pixels each, once they are complete; false to stop drawing.
using StillBand = std::function<bool(const std::uint32_t* pixels, int first_row, int rows)>;

// Rows in each band of a picture drawn band by band: a third of it, whole
// tiles. Smaller bands take less memory but more time: each band of a
// fractal with a halo marches the rows its blur reaches, above and below.
int still_band_rows(int height);

// The same picture drawn a band of `band_rows` rows at a time, top first,
// each band handed to `band`: the same pixels in a fraction of the memory.
// False when `abandon` was set or `band` said to stop.
bool render_still_picture_in_bands(Renderer& renderer, int scene, double seconds,
                                   const OrbitView* view, int width, int height, int band_rows,
                                   const std::function<void(double)>& progress,
                                   const StillBand& band,
                                   const std::atomic<bool>* abandon = nullptr);

}  // namespace fractals
