// Close-ups through the real camera and renderer: the wheel turned many
// notches towards the surface and as many back, at the middle of the picture
// and off it. Every finished still keeps much of the starting view's detail
// (never one flat colour, black or banded), the camera never ends inside the
// fractal, and zooming back shows the fractal again.
#include <gtest/gtest.h>

#include <string>

#include "catalog.h"
#include "close_up_probe.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;
constexpr int kClicks = 60;

struct Point {
    float x, y;  // share of the width and height
};
// The middle, and three points on each fractal's starting picture.
constexpr Point kPoints[] = {{0.5f, 0.5f}, {0.42f, 0.42f}, {0.58f, 0.56f}, {0.46f, 0.62f}};

fractals::Renderer& renderer()
{
    static fractals::Renderer shared(2);
    return shared;
}

class CloseUp : public testing::TestWithParam<int> {};

TEST_P(CloseUp, StaysDetailedAndComesBack)
{
    const int scene = GetParam();
    const auto describe = [](const fractals::PictureMeasure& m) {
        return "edge energy " + std::to_string(m.edge_energy) + ", histogram width " +
               std::to_string(m.histogram_width);
    };
    for (const Point& at : kPoints) {
        SCOPED_TRACE("at " + std::to_string(at.x) + ", " + std::to_string(at.y));
        const fractals::CloseUpRun run =
            fractals::run_close_up(renderer(), scene, at.x, at.y, kClicks, kWidth, kHeight);
        ASSERT_GT(run.start.edge_energy, 0.5) << "the starting view itself shows nothing";
        EXPECT_LT(run.closest_clearance, run.start_clearance * 0.5f) << "the wheel went nowhere";
        EXPECT_GT(run.closest_clearance, 0.0f) << "inside the fractal";
        EXPECT_TRUE(fractals::acceptable(run.closest, run.start))
            << "close-up: " << describe(run.closest) << "; start: " << describe(run.start);
        EXPECT_TRUE(fractals::acceptable(run.back, run.start))
            << "back: " << describe(run.back) << "; start: " << describe(run.start);
    }
}

std::string name(const testing::TestParamInfo<int>& info)
{
    return std::string(fractals::scene_info(info.param).name);
}

INSTANTIATE_TEST_SUITE_P(EveryFractal, CloseUp, testing::Range(0, fractals::kSceneCount), name);

}  // namespace
