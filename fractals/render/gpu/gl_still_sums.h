#pragma once

#include "gl_api.h"
#include "gl_program.h"
#include "gl_target.h"

namespace fractals {

// The samples of a still picture added up on the GPU, in a float target, and
// their average so far drawn back in 8-bit levels: one read-back a sample, of
// the average. The sums are whole levels, exact in half floats up to
// kMostSamples samples of 255.
class GlStillSums {
public:
    static constexpr int kMostSamples = 8;

    // `add` and `average` live as long as this.
    GlStillSums(const GlFunctions& gl, const GlProgram& add, const GlProgram& average)
        : gl_(gl), add_(add), average_(average), sums_(gl, GL_RGBA16F)
    {}

    // Whether `sample` (from 1) can join the sums: the first, or the one
    // after those added so far.
    bool takes(int sample) const;
    // Adds the sample drawn in `source`, whose rows from `first_row` are the
    // frame's `width` x `height`, then draws the average so far over the
    // first rows of `source`. Returns how many samples it holds.
    int add(int sample, GlTarget& source, int first_row, int width, int height);
    // Gives back the memory: the still is done or given up.
    void release();
    // Drops the target without a GL call: the context it lived in is gone.
    void forget();

private:
    const GlFunctions& gl_;
    const GlProgram& add_;
    const GlProgram& average_;
    GlTarget sums_;
    int added_ = 0;
};

}  // namespace fractals
