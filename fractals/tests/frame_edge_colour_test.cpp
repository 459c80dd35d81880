#include "frame_edge_colour.h"

#include <gtest/gtest.h>

namespace fractals {
namespace {

// A frame of one colour inside, with its own colours on the right column and
// the bottom row.
Frame framed(int width, int height, std::uint32_t inside, std::uint32_t right, std::uint32_t bottom)
{
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(static_cast<std::size_t>(width) * height, inside);
    for (int y = 0; y < height; ++y)
        frame.pixels[static_cast<std::size_t>(y) * width + width - 1] = right;
    for (int x = 0; x + 1 < width; ++x)
        frame.pixels[static_cast<std::size_t>(height - 1) * width + x] = bottom;
    return frame;
}

TEST(FrameEdgeColour, IsTheMeanOfTheRightColumnAndTheBottomRowOnly)
{
    struct Case {
        const char* what;
        Frame frame;
        std::uint32_t expected;
    };
    const Case cases[] = {
        // 4 right + 3 bottom pixels: red 7*0x10/7, green 4*0x70/7 = 0x40, blue 3*0x70/7 = 0x30.
        {"two edge colours, weighted by their pixels",
         framed(4, 4, 0xffffff, 0xff107000, 0xff100070), 0x104030},
        {"the alpha byte and the inside are left out",
         framed(3, 2, 0xff00ff00, 0x00204060, 0xff204060), 0x204060},
        {"a single pixel", framed(1, 1, 0x123456, 0x123456, 0x123456), 0x123456},
        {"no frame yet is black", Frame{}, 0x000000},
    };
    for (const Case& c : cases) EXPECT_EQ(frame_edge_colour(c.frame), c.expected) << c.what;
}

TEST(FrameEdgeColour, AFrameShorterThanItsSizeIsBlackNotARead)
{
    Frame frame = framed(4, 4, 0, 0xffffff, 0xffffff);
    frame.pixels.resize(10);
    EXPECT_EQ(frame_edge_colour(frame), 0u);
}

}  // namespace
}  // namespace fractals
