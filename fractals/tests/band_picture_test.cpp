// A picture to keep drawn a band of rows at a time: the same pixels as the
// whole picture for every fractal, whatever the bands' height, with the
// bands' rows written only inside the band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "catalog.h"
#include "renderer.h"
#include "still_picture.h"

namespace {

constexpr int kWidth = 96, kHeight = 76;

// Largest difference of one channel between two pictures, and how many
// pixels differ at all.
struct Difference {
    int largest = 0;
    int pixels = 0;
};

Difference compare(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    Difference difference;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        ++difference.pixels;
        for (int shift = 0; shift < 32; shift += 8) {
            const int one = static_cast<int>((a[i] >> shift) & 0xffu),
                      other = static_cast<int>((b[i] >> shift) & 0xffu);
            difference.largest = std::max(difference.largest, std::abs(one - other));
        }
    }
    return difference;
}

class BandPicture : public testing::TestWithParam<int> {
protected:
    static fractals::Renderer& renderer()
    {
        static fractals::Renderer shared;
        return shared;
    }
};

// The halo's blur adds its rows up in another order in a band (its running
// sums start at the band's margin), so a glow may round to one step more or
// less in a channel; everything else is the same to the bit.
constexpr int kHaloRounding = 1;

TEST_P(BandPicture, BandsOfAnyHeightGiveTheWholePicture)
{
    const int scene = GetParam();
    const std::vector<std::uint32_t> whole = fractals::render_still_picture(
        renderer(), scene, 3.0, nullptr, kWidth, kHeight, [](double) {});
    ASSERT_EQ(whole.size(), static_cast<std::size_t>(kWidth * kHeight));
    // Bands of whole tiles, one that does not divide the height, a single
    // row, and the whole picture as one band.
    for (const int band_rows : {16, 24, 1, kHeight}) {
        SCOPED_TRACE(testing::Message() << "bands of " << band_rows << " rows");
        std::vector<std::uint32_t> joined(whole.size(), 0x12345678u);
        int next_row = 0;
        double last_share = 0.0;
        const bool drawn = fractals::render_still_picture_in_bands(
            renderer(), scene, 3.0, nullptr, kWidth, kHeight, band_rows,
            [&](double share) {
                EXPECT_GE(share, last_share);
                last_share = share;
            },
            [&](const std::uint32_t* pixels, int first_row, int rows) {
                EXPECT_EQ(first_row, next_row);
                EXPECT_LE(rows, band_rows);
                std::copy(pixels, pixels + static_cast<std::ptrdiff_t>(rows) * kWidth,
                          joined.begin() + static_cast<std::ptrdiff_t>(first_row) * kWidth);
                next_row = first_row + rows;
                return true;
            });
        ASSERT_TRUE(drawn);
        EXPECT_EQ(next_row, kHeight);
        EXPECT_DOUBLE_EQ(last_share, 1.0);
        const Difference difference = compare(whole, joined);
        EXPECT_LE(difference.largest, kHaloRounding);
        EXPECT_LE(difference.pixels, kWidth * kHeight / 100) << "pixels off by one";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFractal, BandPicture, testing::Range(0, fractals::kSceneCount));

TEST(BandTaker, CanStopTheDrawing)
{
    static fractals::Renderer renderer;
    int bands = 0;
    const bool drawn = fractals::render_still_picture_in_bands(
        renderer, 0, 3.0, nullptr, kWidth, kHeight, 16, [](double) {},
        [&](const std::uint32_t*, int, int) { return ++bands < 2; });
    EXPECT_FALSE(drawn);
    EXPECT_EQ(bands, 2);
}

}  // namespace
