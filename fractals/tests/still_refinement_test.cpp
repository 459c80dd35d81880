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
