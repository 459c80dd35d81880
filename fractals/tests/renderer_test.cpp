// Whole frames through the public renderer: every pixel drawn, a picture
// rather than a flat colour, the same picture for the same moment, motion
// over time, and the fractal framed by its camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "catalog.h"
#include "march.h"
#include "ray_scenes.h"
#include "renderer.h"
#include "scene_test_name.h"

namespace {

// Every pixel starts as this value, so any pixel the renderer did not write can be told apart.
constexpr std::uint32_t kUnwritten = 0x12345678u;

struct Picture {
    int width, height, stride;
    std::vector<std::uint32_t> pixels;
    // Holds stride times height words; the columns from width up to stride stand for row padding
    // the renderer must leave alone.
    Picture(int w, int h, int s)
        : width(w), height(h), stride(s), pixels(static_cast<std::size_t>(s * h), kUnwritten)
    {}
    // The view points into pixels, so it is valid only while this Picture lives and pixels is not
    // resized.
    fractals::FrameView view() { return {pixels.data(), width, height, stride}; }
    std::uint32_t at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y * stride + x)];
    }
};

// Share of pixels that differ from the most common colour.
double detail(const Picture& p)
{
    std::map<std::uint32_t, int> counts;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) ++counts[p.at(x, y)];
    int most = 0;
    for (const auto& [color, n] : counts) most = std::max(most, n);
    // For example, 100 pixels with 70 of one colour give 0.3.
    return 1.0 - static_cast<double>(most) / (p.width * p.height);
}

class EveryScene : public testing::TestWithParam<fractals::Scene> {
protected:
    // A function-local static, built on first use and shared by every parameterised test, so it
    // serves many scenes in turn.
    static fractals::Renderer& renderer()
    {
        static fractals::Renderer shared(2);
        return shared;
    }
};

TEST_P(EveryScene, DrawsEveryPixelAndNothingOutsideTheFrame)
{
    // An awkward size: not a multiple of the tile, rows longer than the frame.
    Picture picture(77, 53, 80);
    renderer().render(GetParam(), 1.0, picture.view());
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.stride; ++x) {
            if (x < picture.width) {
                ASSERT_NE(picture.at(x, y), kUnwritten) << x << "," << y;
                // The top byte of every drawn pixel must be 0xff, which the test calls opaque.
                ASSERT_EQ(picture.at(x, y) >> 24, 0xffu) << "opaque";
            } else {
                ASSERT_EQ(picture.at(x, y), kUnwritten)
                    << "wrote past the row at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(detail(picture), 0.2) << "a flat picture";
}

TEST_P(EveryScene, SameMomentSamePictureAndTheCameraMoves)
{
    Picture first(64, 48, 64), again(64, 48, 64), later(64, 48, 64);
    // Two renders at the same time on the shared renderer must match word for word, while a later
    // time must give a different picture.
    renderer().render(GetParam(), 2.0, first.view());
    renderer().render(GetParam(), 2.0, again.view());
    renderer().render(GetParam(), 6.0, later.view());
    EXPECT_EQ(first.pixels, again.pixels);
    EXPECT_NE(first.pixels, later.pixels);
}

// One test instance per scene from all_scenes(), each named by scene_test_name.
INSTANTIATE_TEST_SUITE_P(Scenes, EveryScene, testing::ValuesIn(fractals::all_scenes()),
                         scene_test_name);

TEST(Scenes, AllLookDifferent)
{
    fractals::Renderer renderer(2);
    std::vector<std::vector<std::uint32_t>> pictures;
    for (const fractals::Scene scene : fractals::all_scenes()) {
        Picture picture(48, 36, 48);
        renderer.render(scene, 1.0, picture.view());
        // Each picture is compared with every earlier one, so two scenes that draw the same
        // picture fail under the later scene's name.
        for (const auto& other : pictures)
            EXPECT_NE(other, picture.pixels) << fractals::scene_info(scene).name;
        pictures.push_back(picture.pixels);
    }
}

TEST(Renderer, AnAbandonedFrameStopsEarly)
{
    fractals::Renderer renderer(2);
    Picture picture(160, 120, 160);
    // The flag is already set when the call starts: render returns false and not one pixel may be
    // written.
    const std::atomic<bool> abandon{true};
    EXPECT_FALSE(renderer.render(fractals::Scene{}, 1.0, picture.view(), &abandon));
    EXPECT_EQ(std::count(picture.pixels.begin(), picture.pixels.end(), kUnwritten), 160 * 120);
    // The same renderer with a clear flag then draws the whole frame and returns true, so an
    // abandoned call leaves it usable.
    const std::atomic<bool> keep_going{false};
    EXPECT_TRUE(renderer.render(fractals::Scene{}, 1.0, picture.view(), &keep_going));
    EXPECT_EQ(std::count(picture.pixels.begin(), picture.pixels.end(), kUnwritten), 0);
}

// With the camera at its start, each marched fractal fills a fair part of the
// frame: neither missed nor swallowing the camera.
class Framing : public testing::TestWithParam<fractals::Scene> {};

TEST_P(Framing, CoverageWithinRange)
{
    const int w = 160, h = 120;
    // Settings at time 0.0, with the camera where it starts.
    const auto settings = fractals::settings_at(fractals::ray_scene(GetParam()), 0.0, w, h);
    const auto kernel = fractals::march_tile_kernel(true);
    fractals::SurfaceSample tile[fractals::kTileSize * fractals::kTileSize];
    int covered = 0;
    for (int y0 = 0; y0 < h; y0 += fractals::kTileSize)
        for (int x0 = 0; x0 < w; x0 += fractals::kTileSize) {
            kernel(settings, x0, y0, tile);
            // Counts only samples of kind kFractal; every other kind counts as uncovered.
            for (const auto& s : tile) covered += s.kind == fractals::SurfaceSample::kFractal;
        }
    const double share = static_cast<double>(covered) / (w * h);
    EXPECT_GT(share, 0.04);
    // The fractal must fill between 4% and 75% of the frame.
    EXPECT_LT(share, 0.75);
}

INSTANTIATE_TEST_SUITE_P(
    RayScenes, Framing,
    testing::ValuesIn(fractals::scenes_drawn_by(fractals::SceneRenderer::kMarched)),
    scene_test_name);

}  // namespace
