#include "still_picture.h"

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
        frame.sample_x = samples.sample_x();
        frame.sample_y = samples.sample_y();
        if (!renderer.render(scene_at(scene), seconds, frame, abandon, view) ||
            (abandon != nullptr && abandon->load()))
            return {};
        const int done = samples.add(pixels);
        progress(static_cast<double>(done) / StillRefinement::kSamples);
    }
    return pixels;
}

}  // namespace fractals
