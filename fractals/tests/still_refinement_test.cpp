#include "still_refinement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

using fractals::StillRefinement;

TEST(StillRefinement, GrowsToFullSizeThenAveragesFourDistinctSamples)
{
    StillRefinement refinement;
    refinement.restart(5);
    std::vector<int> levels;
    std::vector<std::uint32_t> pixels(2);
    while (refinement.level() > 0) {
        levels.push_back(refinement.level());
        EXPECT_EQ(refinement.add(pixels), 0);
    }
    EXPECT_EQ(levels, (std::vector<int>{5, 3, 1}));

    // Two pixels whose samples differ: the average is rounded, per channel.
    const std::uint32_t samples[4][2] = {{0xff000000u, 0xff102030u},
                                         {0xff000001u, 0xff102030u},
                                         {0xff0000ffu, 0xff203040u},
                                         {0xff00ff00u, 0xff203040u}};
    std::set<std::pair<float, float>> offsets;
    for (int i = 0; i < StillRefinement::kSamples; ++i) {
        EXPECT_FALSE(refinement.done());
        offsets.insert({refinement.sample_x(), refinement.sample_y()});
        EXPECT_LT(std::abs(refinement.sample_x()), 0.5f);
        EXPECT_LT(std::abs(refinement.sample_y()), 0.5f);
        pixels = {samples[i][0], samples[i][1]};
        EXPECT_EQ(refinement.add(pixels), i + 1);
    }
    EXPECT_TRUE(refinement.done());
    EXPECT_EQ(offsets.size(), 4u);
    // Red 0, green 255 / 4 = 63.75 and blue 256 / 4 = 64 both round to 0x40.
    EXPECT_EQ(pixels[0], 0xff004040u);
    EXPECT_EQ(pixels[1], 0xff182838u);

    refinement.restart(0);
    EXPECT_FALSE(refinement.done());
}

}  // namespace

namespace {

// The GPU keeps a still's sums itself and hands back their average: the
// refinement only counts then, and starts again from a plain sample should
// the GPU give up halfway (its sums are out of reach).
TEST(StillRefinement, CountsSamplesTheRendererAveragedAndRestartsWhenItStops)
{
    StillRefinement refinement;
    refinement.restart(2);
    fractals::FrameView frame;
    refinement.mark(frame);
    EXPECT_EQ(frame.sample, 0) << "below full size no frame is a sample";
    std::vector<std::uint32_t> pixels{0x00123456u};
    refinement.add(pixels);

    struct Step {
        bool averaged;
        std::uint32_t drawn;
        int count;
        std::uint32_t shown;
    };
    const Step steps[] = {
        {true, 0xff101010u, 1, 0xff101010u},
        {true, 0xff202020u, 2, 0xff202020u},   // already the average: left as it is
        {false, 0x00404040u, 1, 0xff404040u},  // the GPU gave up: a first sample again
        {false, 0x00000000u, 2, 0xff202020u},
        {false, 0x00000000u, 3, 0xff151515u},
        {false, 0x00000000u, 4, 0xff101010u},
    };
    int expected_sample = 1;
    for (const Step& step : steps) {
        ASSERT_FALSE(refinement.done());
        refinement.mark(frame);
        EXPECT_EQ(frame.sample, expected_sample);
        EXPECT_EQ(frame.sample_count, StillRefinement::kSamples);
        pixels = {step.drawn};
        EXPECT_EQ(refinement.add(pixels, step.averaged), step.count);
        EXPECT_EQ(pixels[0], step.shown) << "after sample " << step.count;
        expected_sample = step.count + 1;
    }
    EXPECT_TRUE(refinement.done());
}

}  // namespace
