#pragma once

#include <cstdint>
#include <vector>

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
    // A frame of the next size has been drawn. At full size, `pixels` is one
    // more sample, replaced by the average of all samples so far, whose count
    // is returned (0 below full size).
    int add(std::vector<std::uint32_t>& pixels);
    // Gives back the memory of the sums.
    void release();

private:
    int level_ = 0;
    int samples_ = 0;
    std::vector<std::uint16_t> sums_;  // red, green, blue of each pixel
};

}  // namespace fractals
