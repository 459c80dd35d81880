/*
 * Draws a picture to keep through repeated renderer passes, combined by StillRefinement until it
 * reports done. The picture is drawn either whole, or as bands of rows handed one at a time to a
 * callback, so only one band's pixels are held.
 */
#include "still_picture.h"

#include <algorithm>

#include "march.h"
#include "still_refinement.h"

namespace fractals {

std::vector<std::uint32_t> render_still_picture(Renderer& renderer, int scene, double seconds,
                                                const OrbitView* view, int width, int height,
                                                const std::function<void(double)>& progress,
                                                const std::atomic<bool>* abandon)
{
    StillRefinement samples;
    samples.restart(0);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    while (!samples.done()) {
        FrameView frame{pixels.data(), width, height, width};
        samples.mark(frame);
        // A false return from the renderer or a set abandon flag drops the partial picture.
        if (!renderer.render(scene_at(scene), seconds, frame, abandon, view) ||
            (abandon != nullptr && abandon->load()))
            return {};
        const int done = samples.add(pixels, renderer.averaged());
        progress(static_cast<double>(done) / StillRefinement::kSamples);
    }
    return pixels;
}

int still_band_rows(int height)
{
    const int third = (height + 2) / 3;
    // A third of the height rounded up, then up to whole tiles and never under one tile: height
    // 1000 gives 334, rounded up to a multiple of kTileSize.
    return std::max(kTileSize, (third + kTileSize - 1) / kTileSize * kTileSize);
}

bool render_still_picture_in_bands(Renderer& renderer, int scene, double seconds,
                                   const OrbitView* view, int width, int height, int band_rows,
                                   const std::function<void(double)>& progress,
                                   const StillBand& band, const std::atomic<bool>* abandon)
{
    band_rows = std::clamp(band_rows, 1, std::max(height, 1));
    // The band count is rounded up and the last band is shorter: height 1000 in bands of 352 gives
    // three bands, of 352, 352 and 296 rows.
    const int bands = (height + band_rows - 1) / band_rows;
    std::vector<std::uint32_t> pixels;
    StillRefinement samples;
    for (int index = 0; index < bands; ++index) {
        const int first_row = index * band_rows;
        const int rows = std::min(band_rows, height - first_row);
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
        samples.restart(0);
        while (!samples.done()) {
            FrameView frame{pixels.data(), width, rows, width};
            samples.mark(frame);
            // Set after mark so each band is drawn as rows from first_row onward of a picture
            // height rows tall, not as a picture of its own.
            frame.picture_height = height;
            frame.first_row = first_row;
            if (!renderer.render(scene_at(scene), seconds, frame, abandon, view) ||
                (abandon != nullptr && abandon->load()))
                return false;
            const int done = samples.add(pixels, renderer.averaged());
            // Progress spans all bands: the samples finished so far over bands times kSamples.
            progress(static_cast<double>(index * StillRefinement::kSamples + done) /
                     (bands * StillRefinement::kSamples));
        }
        // The pixel buffer is reused for the next band, so the callback must take what it needs
        // before returning.
        if (!band(pixels.data(), first_row, rows)) return false;
    }
    return true;
}

}  // namespace fractals
