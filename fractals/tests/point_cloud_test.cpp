// The attractor's points, their projection on both paths, and the landscape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "landscape.h"
#include "march.h"
#include "point_cloud.h"
#include "point_projection.h"
#include "thread_pool.h"

namespace {

TEST(Attractor, PointsFillBothWingsWithinTheirBox)
{
    fractals::ThreadPool pool(2);
    const auto cloud = fractals::make_attractor(20000, pool);
    ASSERT_EQ(cloud.size(), 20000u);
    const float unit = fractals::PointCloud::kUnit;
    int left = 0, right = 0;
    for (std::size_t i = 0; i < cloud.size(); ++i) {
        const float x = cloud.x[i] * unit, y = cloud.y[i] * unit, z = cloud.z[i] * unit;
        ASSERT_LT(std::max({std::abs(x), std::abs(y), std::abs(z)}), 1.6f) << "point " << i;
        left += x < -0.2f;
        right += x > 0.2f;
    }
    // The trajectories visit both wings, neither far more than the other.
    EXPECT_GT(left, 5000);
    EXPECT_GT(right, 5000);
    EXPECT_EQ(make_attractor(20000, pool).x, cloud.x) << "the same count gives the same cloud";
}

// The dust is handed out to the threads as they come for it: the picture
// must not depend on how many threads drew it or on which drew what, and
// the sums a frame leaves behind must not show in the next.
TEST(PointCloud, SamePictureOnAnyNumberOfThreadsFrameAfterFrame)
{
    fractals::ThreadPool builder(2);
    const auto cloud = fractals::make_attractor(300000, builder);
    constexpr int kWidth = 96, kHeight = 64;
    const auto draw = [&](fractals::ThreadPool& pool, fractals::SplatBuffers& buffers,
                          double seconds) {
        std::vector<std::uint32_t> pixels(kWidth * kHeight);
        fractals::render_point_cloud(cloud, seconds, {pixels.data(), kWidth, kHeight, kWidth}, pool,
                                     buffers);
        return pixels;
    };
    fractals::ThreadPool one(1);
    fractals::SplatBuffers one_buffers;
    const std::vector<std::uint32_t> reference = draw(one, one_buffers, 1.0);
    for (const unsigned threads : {2u, 3u, 5u}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        fractals::ThreadPool pool(threads);
        fractals::SplatBuffers buffers;
        EXPECT_EQ(draw(pool, buffers, 1.0), reference);
        EXPECT_NE(draw(pool, buffers, 4.0), reference) << "the camera did not move";
        EXPECT_EQ(draw(pool, buffers, 1.0), reference) << "the frame before shows through";
    }
}

TEST(PointProjection, Avx2AndPortableAgree)
{
    if (!fractals::project_points_avx2 || !fractals::cpu_has_avx2()) GTEST_SKIP() << "no AVX2 here";
    fractals::ThreadPool pool(2);
    const auto cloud =
        fractals::make_attractor(4099, pool);  // not a multiple of eight: the tail too
    const float u = fractals::PointCloud::kUnit;
    // Looking along -z from z = 3 at a 200x150 frame.
    const fractals::Projection p{0, 0,        -u, -3.0f, 100 * u, 0,  0,   0,
                                 0, -100 * u, 0,  0,     100,     75, 200, 150};
    const int n = static_cast<int>(cloud.size());
    std::vector<std::int32_t> index_a(cloud.size()), index_b(cloud.size());
    std::vector<float> weight_a(cloud.size()), weight_b(cloud.size()), hue_a(cloud.size()),
        hue_b(cloud.size());
    fractals::project_points_scalar(p, cloud.x.data(), cloud.y.data(), cloud.z.data(),
                                    cloud.hue.data(), n, index_a.data(), weight_a.data(),
                                    hue_a.data());
    fractals::project_points_avx2(p, cloud.x.data(), cloud.y.data(), cloud.z.data(),
                                  cloud.hue.data(), n, index_b.data(), weight_b.data(),
                                  hue_b.data());
    int visible = 0, differ = 0;
    for (int i = 0; i < n; ++i) {
        visible += index_a[static_cast<std::size_t>(i)] >= 0;
        // A point right on a pixel border may round either way.
        differ += index_a[static_cast<std::size_t>(i)] != index_b[static_cast<std::size_t>(i)];
        ASSERT_NEAR(weight_a[static_cast<std::size_t>(i)], weight_b[static_cast<std::size_t>(i)],
                    1e-5f);
        ASSERT_NEAR(hue_a[static_cast<std::size_t>(i)], hue_b[static_cast<std::size_t>(i)], 1e-5f);
    }
    EXPECT_GT(visible, n / 2);
    EXPECT_LE(differ, n / 500);
}

TEST(Landscape, AnIslandWithAPeakInTheMiddle)
{
    fractals::ThreadPool pool(2);
    const auto land = fractals::make_landscape(128, pool);
    const float middle = land.height_at(64, 64);
    EXPECT_GT(middle, land.sea_level + 20.0f);
    for (float edge : {land.height_at(2, 2), land.height_at(125, 64), land.height_at(64, 125)}) {
        EXPECT_LT(edge, land.sea_level);
    }
    EXPECT_LT(land.height_at(-5, 10), land.sea_level) << "outside the grid is open sea";
}

}  // namespace
