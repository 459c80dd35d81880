#include "frame_stretch.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fractals {
namespace {

Frame frame_of(int width, int height, std::vector<std::uint32_t> pixels)
{
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels = std::move(pixels);
    return frame;
}

int channel(std::uint32_t pixel, int shift)
{
    return static_cast<int>((pixel >> shift) & 0xFFu);
}

// Two pixels, A then B, stretched to four along a row and along a column:
// pixel centres on pixel centres put the middle two at a quarter and three
// quarters of the way, the outer two on A and B; each channel on its own.
TEST(FrameStretch, BlendsNeighboursByWhereEachPixelCentreFalls)
{
    const std::uint32_t a = 0xFF2000F0u, b = 0x40E0FF10u;
    const double along[] = {0.0, 0.25, 0.75, 1.0};
    for (const bool across : {true, false}) {
        SCOPED_TRACE(across ? "along a row" : "down a column");
        const Frame two = across ? frame_of(2, 1, {a, b}) : frame_of(1, 2, {a, b});
        std::vector<std::uint32_t> four;
        const int width = across ? 4 : 1, height = across ? 1 : 4;
        stretch_frame(two, width, height, {0, 0, width, height}, four);
        ASSERT_EQ(four.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            for (const int shift : {0, 8, 16, 24}) {
                const double expected =
                    channel(a, shift) + (channel(b, shift) - channel(a, shift)) * along[i];
                EXPECT_LE(std::abs(channel(four[static_cast<std::size_t>(i)], shift) - expected),
                          0.5 + 1e-9)
                    << "pixel " << i << ", bits from " << shift;
            }
        }
    }
}

TEST(FrameStretch, KeepsAFrameOfTheSameSizeAndAnEvenColourExactly)
{
    const Frame small = frame_of(
        3, 2, {0xFF010203u, 0xFF102030u, 0xFFFFFFFFu, 0xFF000000u, 0x80808080u, 0xFF7F7F7Fu});
    std::vector<std::uint32_t> same;
    stretch_frame(small, 3, 2, {0, 0, 3, 2}, same);
    EXPECT_EQ(same, small.pixels);

    const Frame even = frame_of(7, 5, std::vector<std::uint32_t>(35, 0xFF3C7BE1u));
    std::vector<std::uint32_t> large;
    stretch_frame(even, 1920, 1080, {0, 0, 1920, 1080}, large);
    ASSERT_EQ(large.size(), 1920u * 1080u);
    for (const std::uint32_t pixel : large) ASSERT_EQ(pixel, 0xFF3C7BE1u);
}

// Only the part asked for is made, clipped to the picture: a window far
// larger than the screen stretches no more than the screen shows.
TEST(FrameStretch, MakesOnlyThePartAskedForAsTheWholeWouldHaveIt)
{
    std::vector<std::uint32_t> pixels(5 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x0B1D2F);
    const Frame frame = frame_of(5, 4, pixels);
    std::vector<std::uint32_t> whole, part;
    stretch_frame(frame, 23, 17, {0, 0, 23, 17}, whole);
    const PixelRect made = stretch_frame(frame, 23, 17, {6, 9, 10, 5}, part);
    ASSERT_EQ(part.size(), 50u);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(part[static_cast<std::size_t>(y * 10 + x)],
                      whole[static_cast<std::size_t>((y + 9) * 23 + x + 6)])
                << x << ", " << y;
    EXPECT_EQ(made.width, 10);

    const PixelRect clipped = stretch_frame(frame, 23, 17, {-100, 12, 100000, 100000}, part);
    EXPECT_EQ(clipped.x, 0);
    EXPECT_EQ(clipped.y, 12);
    EXPECT_EQ(clipped.width, 23);
    EXPECT_EQ(clipped.height, 5);
    EXPECT_EQ(part.size(), 23u * 5u);
}

// A window shows a frame of its own size as it is, whole, whatever part is
// painted; any other frame stretched, the part only.
TEST(FrameStretch, AWindowShowsAFrameOfItsSizeAsItIsAndStretchesAnyOther)
{
    const Frame frame = frame_of(4, 2, std::vector<std::uint32_t>(8, 0xFF204060u));
    std::vector<std::uint32_t> scratch;
    const WindowPixels own = window_pixels(frame, 4, 2, {1, 1, 2, 1}, scratch);
    EXPECT_EQ(own.pixels, frame.pixels.data());
    EXPECT_EQ(own.rect.width, 4);
    EXPECT_EQ(own.rect.height, 2);

    const WindowPixels stretched = window_pixels(frame, 8, 4, {2, 1, 3, 2}, scratch);
    EXPECT_EQ(stretched.pixels, scratch.data());
    EXPECT_EQ(stretched.rect.x, 2);
    EXPECT_EQ(stretched.rect.y, 1);
    EXPECT_EQ(scratch, std::vector<std::uint32_t>(6, 0xFF204060u));
}

TEST(FrameStretch, AFrameWithNothingYetIsBlack)
{
    std::vector<std::uint32_t> target(5, 0x12345678u);
    stretch_frame(Frame{}, 4, 3, {0, 0, 4, 3}, target);
    EXPECT_EQ(target, std::vector<std::uint32_t>(12, 0xFF000000u));
}

}  // namespace
}  // namespace fractals
