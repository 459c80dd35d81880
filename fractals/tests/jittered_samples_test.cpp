// The island and the point cloud sharpened when still, through the CPU
// renderer: each sample sees the scene from its own point within every
// pixel, so that the still's average softens their edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "catalog.h"
#include "renderer.h"
#include "scene_test_name.h"
#include "still_picture.h"

namespace {

using fractals::FrameView;
using fractals::Scene;
using Pixels = std::vector<std::uint32_t>;

constexpr int kWidth = 160, kHeight = 120;
constexpr double kSeconds = 3.0;

fractals::Renderer& renderer()
{
    static fractals::Renderer shared(2);
    return shared;
}

Pixels drawn(Scene scene, float sample_x, float sample_y)
{
    Pixels pixels(static_cast<std::size_t>(kWidth * kHeight), 0x12345678u);
    FrameView frame{pixels.data(), kWidth, kHeight, kWidth};
    frame.sample_x = sample_x;
    frame.sample_y = sample_y;
    renderer().render(scene, kSeconds, frame);
    return pixels;
}

std::uint32_t at(const Pixels& pixels, int x, int y)
{
    return pixels[static_cast<std::size_t>(y * kWidth + x)];
}

// The largest difference of a colour channel.
int gap(std::uint32_t a, std::uint32_t b)
{
    int largest = 0;
    for (const int shift : {0, 8, 16}) {
        largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xffu) -
                                             static_cast<int>((b >> shift) & 0xffu)));
    }
    return largest;
}

// Colour steps between neighbouring pixels, all added up: less where edges are soft.
long long roughness(const Pixels& pixels)
{
    long long sum = 0;
    for (int y = 0; y + 1 < kHeight; ++y) {
        for (int x = 0; x + 1 < kWidth; ++x) {
            sum += gap(at(pixels, x, y), at(pixels, x + 1, y)) +
                   gap(at(pixels, x, y), at(pixels, x, y + 1));
        }
    }
    return sum;
}

class IslandAndCloudSamples : public testing::TestWithParam<Scene> {};

// A sample a whole pixel right and down sees what the pixel right of and
// below it sees at the centre: the shift is in pixels and goes the right way.
TEST_P(IslandAndCloudSamples, AWholePixelShiftShowsTheNextPixel)
{
    const Pixels centred = drawn(GetParam(), 0.0f, 0.0f);
    const Pixels shifted = drawn(GetParam(), 1.0f, 1.0f);
    EXPECT_NE(shifted, centred);
    // The cloud's sky shades by rows, not by rays, a few levels apart from
    // the top row to the next: compared from the second row.
    int elsewhere = 0;
    for (int y = 1; y + 1 < kHeight; ++y)
        for (int x = 0; x + 1 < kWidth; ++x)
            elsewhere += gap(at(shifted, x, y), at(centred, x + 1, y + 1)) > 1 ? 1 : 0;
    EXPECT_LE(elsewhere, kWidth * kHeight / 1000);
}

// Four samples at four points of each pixel, averaged: edges softer than a
// single sample's, but the same picture, neither moved nor blurred.
TEST_P(IslandAndCloudSamples, TheStillIsSofterThanOneSampleButNotBlurred)
{
    const Pixels one = drawn(GetParam(), 0.0f, 0.0f);
    const Pixels still =
        fractals::render_still_picture(renderer(), fractals::scene_number(GetParam()), kSeconds,
                                       nullptr, kWidth, kHeight, [](double) {});
    ASSERT_EQ(still.size(), one.size());
    int softened = 0;
    long long differences = 0;
    for (std::size_t i = 0; i < one.size(); ++i) {
        softened += gap(one[i], still[i]) > 0 ? 1 : 0;
        differences += gap(one[i], still[i]);
    }
    EXPECT_GT(softened, kWidth * kHeight / 20);
    const double rougher =
        static_cast<double>(roughness(still)) / static_cast<double>(roughness(one));
    EXPECT_LT(rougher, 0.95) << "the edges are no softer";
    EXPECT_GT(rougher, 0.7) << "blurred";
    const double mean_difference = static_cast<double>(differences) / (kWidth * kHeight);
    EXPECT_LT(mean_difference, 3.0) << "moved or blurred";
}

INSTANTIATE_TEST_SUITE_P(Scenes, IslandAndCloudSamples,
                         testing::Values(Scene::kLandscape, Scene::kAttractor), scene_test_name);

}  // namespace
