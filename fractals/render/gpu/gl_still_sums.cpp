/*
 * Adds a still picture's samples into a half-float target with additive blending, then draws their
 * running average back over the source so that only the average is read back. takes() decides
 * which sample may join, and add() does both draws in turn. release() and forget() reset the
 * count, so the next still starts again at sample 1.
 */
#include "gl_still_sums.h"

namespace fractals {

// Whole numbers up to 2048 are exact in a half float.
static_assert(GlStillSums::kMostSamples * 255 <= 2048);

bool GlStillSums::takes(int sample) const
{
    // For example, with 3 samples added, 4 and 1 are taken and 3 is refused; 1 always restarts the
    // sums.
    return sample >= 1 && sample <= kMostSamples && (sample == 1 || sample == added_ + 1);
}

int GlStillSums::add(int sample, GlTarget& source, int first_row, int width, int height)
{
    sums_.draw_into(width, height);
    if (sample == 1) {
        gl_.Disable(GL_BLEND);
    } else {
        gl_.Enable(GL_BLEND);
        gl_.BlendFunc(GL_ONE, GL_ONE);
    }
    add_.use();
    add_.set("u_sample", 0);
    add_.set("u_first_row", first_row);
    source.read_from(0);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    gl_.Disable(GL_BLEND);
    added_ = sample;

    // The average lands in rows 0 to height-1 of the source at its own width, whatever first_row
    // was.
    source.draw_over(height);
    average_.use();
    average_.set("u_sums", 0);
    average_.set("u_count", added_);
    sums_.read_from(0);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    return added_;
}

void GlStillSums::release()
{
    sums_.release();
    added_ = 0;
}

void GlStillSums::forget()
{
    sums_.forget();
    added_ = 0;
}

}  // namespace fractals
