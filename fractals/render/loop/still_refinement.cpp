/*
 * Sharpens a still picture: each add() below full size moves two levels up, and at full size each
 * frame is one of four jittered samples whose channels are summed and averaged in place. mark()
 * tells the renderer where the next frame's rays go and which sample it is, restart() begins a new
 * picture and release() frees the sums.
 */
#include "still_refinement.h"

#include <algorithm>
#include <array>

#include "scratch.h"

namespace fractals {

namespace {

struct Offset {
    float x, y;
};
// One sample in each row and column of a 4x4 grid of the pixel.
constexpr std::array<Offset, StillRefinement::kSamples> kPattern{
    {{-0.125f, -0.375f}, {0.375f, -0.125f}, {0.125f, 0.375f}, {-0.375f, 0.125f}}};

}  // namespace

void StillRefinement::restart(int level)
{
    level_ = std::max(0, level);
    samples_ = 0;
    averaged_ = false;
}

float StillRefinement::sample_x() const
{
    return level_ == 0 ? kPattern[static_cast<std::size_t>(samples_ % kSamples)].x : 0.0f;
}

float StillRefinement::sample_y() const
{
    return level_ == 0 ? kPattern[static_cast<std::size_t>(samples_ % kSamples)].y : 0.0f;
}

void StillRefinement::mark(FrameView& frame) const
{
    frame.sample_x = sample_x();
    frame.sample_y = sample_y();
    // Sample numbers count from 1; a frame below full size, or one drawn after all samples are in,
    // is marked as no sample.
    frame.sample = level_ == 0 && !done() ? samples_ + 1 : 0;
    frame.sample_count = level_ == 0 ? kSamples : 0;
}

int StillRefinement::add(std::vector<std::uint32_t>& pixels, bool averaged)
{
    if (level_ > 0) {
        // Two levels a frame: a picture left at level 5 gets frames at 3, then 1, then 0.
        level_ = std::max(0, level_ - 2);
        return 0;
    }
    if (done()) return samples_;
    if (averaged) {
        averaged_ = true;
        return ++samples_;
    }
    if (averaged_) samples_ = 0;
    averaged_ = false;
    // The sums are sized only at the first plain sample, three for each pixel, so every later
    // sample must have the same pixel count.
    if (samples_ == 0) fit_scratch(sums_, pixels.size() * 3);
    ++samples_;
    const auto count = static_cast<std::uint32_t>(samples_);
    std::uint16_t* sum = sums_.data();
    for (std::uint32_t& pixel : pixels) {
        std::uint32_t average = 0xff000000u;
        for (int shift = 16; shift >= 0; shift -= 8, ++sum) {
            const auto channel = static_cast<std::uint16_t>((pixel >> shift) & 0xffu);
            *sum = static_cast<std::uint16_t>(samples_ == 1 ? channel : *sum + channel);
            // Rounds to the nearest value: channel sums of 255, 255 and 254 give (764 + 1) / 3 =
            // 255. Four samples sum to at most 1020, well within 16 bits.
            average |= ((*sum + count / 2) / count) << shift;
        }
        pixel = average;
    }
    return samples_;
}

void StillRefinement::release()
{
    fit_scratch(sums_, 0);
    samples_ = 0;
}

}  // namespace fractals
