#pragma once

#include <cstdint>
#include <vector>

#include "frame_view.h"

namespace fractals {

// Sharpens a picture that holds still: frames two size steps larger each
// time up to the full size, then four samples a pixel on a rotated grid,
// averaged. Knows nothing of rendering; the frame loop asks it what to draw
// next and hands it the full-size frames.
class StillRefinement {
public:
    static constexpr int kSamples = 4;

    // A new still picture whose last frame was drawn at size `level` (see
    // ResolutionController).
    void restart(int level);
    // Nothing left to draw: the picture is as sharp as it gets.
    bool done() const { return samples_ >= kSamples; }
    int level() const { return level_; }
    // Where the next frame's rays go within each pixel, from its centre.
    float sample_x() const;
    float sample_y() const;
    // Marks `frame` as the next frame: where its rays go, and which sample
    // it is at full size.
    void mark(FrameView& frame) const;
    // A frame of the next size has been drawn. At full size, `pixels` is one
    // more sample, replaced by the average of all samples so far, whose count
    // is returned (0 below full size). When the renderer `averaged` them
    // itself, `pixels` already holds that average and is only counted; a
    // plain sample after averaged ones (the GPU gave up) starts the sums
    // again, the earlier samples being out of reach.
    int add(std::vector<std::uint32_t>& pixels, bool averaged = false);
    // Gives back the memory of the sums.
    void release();

private:
    int level_ = 0;
    int samples_ = 0;
    bool averaged_ = false;            // the samples so far were summed by the renderer
    std::vector<std::uint16_t> sums_;  // red, green, blue of each pixel
};

}  // namespace fractals
