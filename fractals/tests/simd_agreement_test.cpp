// The vector kernels (AVX2, AVX-512) and the portable one must find the same surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "catalog.h"
#include "march.h"
#include "ray_renderer.h"
#include "ray_scenes.h"
#include "scene_test_name.h"

namespace {

using fractals::SurfaceSample;

// Lists the scenes drawn by the marching renderer. The parameterized suite and each loop test
// below go over this list, so a scene moved to that renderer is covered with no change here.
std::vector<fractals::Scene> marched_scenes()
{
    return fractals::scenes_drawn_by(fractals::SceneRenderer::kMarched);
}

// Builds a frame by calling the kernel once per tile, moving across each row of tiles and then
// down, and copying each tile's samples into the frame, which is indexed y * w + x. Every tile is
// copied whole, so w and h must be multiples of kTileSize, or the copy writes beyond the frame.
std::vector<SurfaceSample> march_frame(fractals::MarchTileFn kernel,
                                       const fractals::MarchSettings& settings, int w, int h)
{
    std::vector<SurfaceSample> frame(static_cast<std::size_t>(w * h));
    // One tile buffer is reused for every kernel call.
    SurfaceSample tile[fractals::kTileSize * fractals::kTileSize];
    for (int y0 = 0; y0 < h; y0 += fractals::kTileSize) {
        for (int x0 = 0; x0 < w; x0 += fractals::kTileSize) {
            // The kernel gets the tile's top-left pixel; the copy below reads the tile row by row,
            // index y * kTileSize + x.
            kernel(settings, x0, y0, tile);
            for (int y = 0; y < fractals::kTileSize; ++y)
                for (int x = 0; x < fractals::kTileSize; ++x)
                    frame[static_cast<std::size_t>((y0 + y) * w + x0 + x)] =
                        tile[y * fractals::kTileSize + x];
        }
    }
    return frame;
}

// Pairs an instruction set's tile marcher with its batch distance estimator and a processor check.
// march may be null when the build lacks that kernel; estimate writes one distance for each point
// it is given, and SameDistanceEstimates passes eight.
struct VectorKernel {
    const char* name;
    fractals::MarchTileFn march;
    void (*estimate)(const fractals::FormulaParams&, const fractals::Vec3*, float*);
    bool (*cpu_has)();
};

// The first test parameter indexes this table, so the Range(0, 2) in the instantiation must match
// its two entries.
const VectorKernel kVectorKernels[] = {
    {"AVX2", fractals::march_tile_avx2, &fractals::estimate_distance_avx2, &fractals::cpu_has_avx2},
    {"AVX512", fractals::march_tile_avx512, &fractals::estimate_distance_avx512,
     &fractals::cpu_has_avx512},
};

// Parameters: the kernel, the ray scene.
class SimdAgreement : public testing::TestWithParam<std::tuple<int, fractals::Scene>> {
protected:
    // Skips instead of failing when the kernel is not built or the processor lacks its
    // instructions, so the suite can run anywhere. The build is checked before cpu_has is called.
    void SetUp() override
    {
        kernel_ = kVectorKernels[std::get<0>(GetParam())];
        scene_ = std::get<1>(GetParam());
        if (!kernel_.march) GTEST_SKIP() << "no " << kernel_.name << " kernel in this build";
        if (!kernel_.cpu_has()) GTEST_SKIP() << "this processor lacks " << kernel_.name;
    }
    VectorKernel kernel_{};
    fractals::Scene scene_{};
};

// Marches one 96×64 frame with the portable kernel and with the vector one, then counts the pixels
// where they disagree on what was hit. Where both hit the fractal, it also counts disagreements on
// depth, normal and lighting.
TEST_P(SimdAgreement, SameSurfacesNormalsAndLight)
{
    const int w = 96, h = 64;
    const auto settings = fractals::settings_at(fractals::ray_scene(scene_), 2.0, w, h);
    const auto scalar = march_frame(&fractals::march_tile_scalar, settings, w, h);
    const auto simd = march_frame(kernel_.march, settings, w, h);
    int kind_differs = 0, both_hit = 0, depth_differs = 0, normal_differs = 0, light_differs = 0;
    for (std::size_t i = 0; i < scalar.size(); ++i) {
        const SurfaceSample &a = scalar[i], &b = simd[i];
        // A pixel whose kind differs is counted once and compared no further, because its other
        // fields describe different things.
        if (a.kind != b.kind) {
            ++kind_differs;
            continue;
        }
        // Pixels of other kinds are compared only through kind_differs.
        if (a.kind != SurfaceSample::kFractal) continue;
        ++both_hit;
        // The depth tolerance is relative: at t = 5, the two depths may differ by up to 0.05. Each
        // comparison adds 0 or 1.
        depth_differs += std::abs(a.t - b.t) > 0.01f * a.t;
        // For unit normals, a dot product below 0.95 means they are more than about 18 degrees
        // apart.
        normal_differs += a.nx * b.nx + a.ny * b.ny + a.nz * b.nz < 0.95f;
        // Occlusion may differ by 0.1 and shadow by 0.2; exceeding either counts the pixel once.
        light_differs +=
            std::abs(a.occlusion - b.occlusion) > 0.1f || std::abs(a.shadow - b.shadow) > 0.2f;
    }
    // Rounding differs (fused multiply-add), so a ray grazing an edge may
    // go either way; whole regions may not.
    const int pixels = w * h;
    // Of 96 × 64 = 6144 pixels, at most 122 may differ in kind. More than 122 must be fractal hits
    // in both kernels, so the depth and normal limits are not met by comparing almost nothing.
    EXPECT_LE(kind_differs, pixels / 50);
    EXPECT_GT(both_hit, pixels / 50);
    // With 3000 shared hits, for example, up to 100 depths may differ.
    EXPECT_LE(depth_differs, both_hit / 30);
    EXPECT_LE(normal_differs, both_hit / 20);
    EXPECT_LE(light_differs, both_hit / 20);
}

// Compares the two estimators on 50 rounds of eight random points. The fixed seed of 1 gives the
// same points on every run.
TEST_P(SimdAgreement, SameDistanceEstimates)
{
    const auto params = fractals::ray_scene(scene_).march.formula;
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> coord(-1.5f, 1.5f);
    for (int round = 0; round < 50; ++round) {
        fractals::Vec3 points[8];
        float simd[8];
        // y is shifted by 1, so the points span -1.5 to 1.5 in x and z, and -0.5 to 2.5 in y.
        for (auto& p : points) p = {coord(rng), coord(rng) + 1.0f, coord(rng)};
        kernel_.estimate(params, points, simd);
        for (int i = 0; i < 8; ++i) {
            const float scalar = fractals::estimate_distance(params, points[i]);
            // The tolerance is an absolute 1e-4 plus 0.2 percent: at a scalar estimate of 0.5, it
            // is 1.1e-3.
            EXPECT_NEAR(simd[i], scalar, 1e-4f + 2e-3f * std::abs(scalar))
                << "point " << i << " of round " << round;
        }
    }
}

// A ray that starts inside a solid, where the estimate is negative, hits at
// once in every kernel: the relaxed march must not take the negative
// estimate for an overshoot and step back and forth in place.
TEST(MarchKernels, RaysStartingInsideASolidHitAtOnce)
{
    // The portable kernel is always tested. A vector kernel is added only when it is built and the
    // processor supports it.
    std::vector<std::pair<const char*, fractals::MarchTileFn>> kernels = {
        {"portable", &fractals::march_tile_scalar}};
    for (const VectorKernel& kernel : kVectorKernels) {
        if (kernel.march && kernel.cpu_has()) kernels.emplace_back(kernel.name, kernel.march);
    }
    int solids = 0;
    // For each marched scene, tries up to 20000 random points in the cube of half-side
    // bound_radius around bound_center. The first point whose estimate is clearly negative becomes
    // the camera's eye.
    for (const fractals::Scene marched : marched_scenes()) {
        const std::string scene(fractals::scene_info(marched).name);
        auto settings = fractals::settings_at(fractals::ray_scene(marched), 2.0, 64, 48);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> coord(-1.0f, 1.0f);
        const fractals::Vec3 c = settings.bound_center;
        const float r = settings.bound_radius;
        bool inside = false;
        for (int i = 0; i < 20000 && !inside; ++i) {
            const fractals::Vec3 p = {c.x + r * coord(rng), c.y + r * coord(rng),
                                      c.z + r * coord(rng)};
            // The threshold scales with r, so points that only round below zero on the surface are
            // not taken as inside.
            if (fractals::estimate_distance(settings.formula, p) < -1e-4f * r) {
                settings.camera.eye = p;
                inside = true;
            }
        }
        // The solids counter, checked at the end, keeps this test from passing when no scene
        // yields a point inside.
        if (!inside) continue;  // an escape-time set whose estimate stays positive
        ++solids;
        for (const auto& [name, march] : kernels) {
            SurfaceSample tile[fractals::kTileSize * fractals::kTileSize];
            // Marches one tile whose corner is at pixel (24, 16) of the 64×48 frame. Every one of
            // its samples must hit the fractal closer than 1e-3 r.
            march(settings, 24, 16, tile);
            int hits = 0;
            for (const SurfaceSample& sample : tile)
                hits += sample.kind == SurfaceSample::kFractal && sample.t < 1e-3f * r;
            EXPECT_EQ(hits, fractals::kTileSize * fractals::kTileSize)
                << name << " kernel, scene " << scene;
        }
    }
    EXPECT_GE(solids, 3);
}

// A frame marched in passes, the cones of many tiles side by side in the
// lanes and then runs of tiles along a row from their cones, their shadow
// rays in one batch, finds what each tile marched on its own finds, in every
// kernel (to within rounding: the compiler may fuse the arithmetic of a lone
// cone differently).
TEST(MarchKernels, FramePassesFindWhatEachTileFindsAlone)
{
    std::vector<std::pair<const char*, fractals::MarchTileFn>> kernels = {
        {"portable", &fractals::march_tile_scalar}};
    for (const VectorKernel& kernel : kVectorKernels) {
        if (kernel.march && kernel.cpu_has()) kernels.emplace_back(kernel.name, kernel.march);
    }
    // Rows that end in a shorter run.
    constexpr int kTilesX = 2 * fractals::kMaxTileRun + 3, kTilesY = 9;
    constexpr int kTiles = kTilesX * kTilesY,
                  kTilePixels = fractals::kTileSize * fractals::kTileSize;
    for (const fractals::Scene marched : marched_scenes()) {
        const std::string scene(fractals::scene_info(marched).name);
        const auto settings =
            fractals::settings_at(fractals::ray_scene(marched), 0.5, kTilesX * fractals::kTileSize,
                                  kTilesY * fractals::kTileSize);
        for (const auto& [name, march] : kernels) {
            const fractals::MarchPasses& passes = fractals::march_passes(march);
            // Runs of tiles that do not fill the lanes evenly, as at a frame's end.
            std::vector<float> starts(kTiles, -1.0f);
            // Computes cones in batches of 37 tiles. The batches cross row boundaries, and the
            // last one takes only the tiles that remain.
            for (int first = 0; first < kTiles; first += 37)
                passes.cones(settings, kTilesX, first, std::min(37, kTiles - first),
                             starts.data() + first);
            std::vector<SurfaceSample> in_passes(kTiles * kTilePixels);
            for (int row = 0; row < kTilesY; ++row) {
                for (int column = 0; column < kTilesX; column += fractals::kMaxTileRun) {
                    // Each call marches up to kMaxTileRun tiles along one row from their starts.
                    // It writes kTilePixels samples per tile, back to back, at tile index row *
                    // kTilesX + column.
                    passes.run(settings, column * fractals::kTileSize, row * fractals::kTileSize,
                               std::min(fractals::kMaxTileRun, kTilesX - column),
                               starts.data() + row * kTilesX + column,
                               in_passes.data() + (row * kTilesX + column) * kTilePixels);
                }
            }
            int kind_differs = 0, hits = 0, depth_differs = 0, shadow_differs = 0, shaded = 0,
                skipped = 0;
            for (int tile = 0; tile < kTiles; ++tile) {
                const int x0 = (tile % kTilesX) * fractals::kTileSize,
                          y0 = (tile / kTilesX) * fractals::kTileSize;
                float lone_start = -1.0f;
                // Recomputes this tile's start on its own; the batched value must match it within
                // 1e-5 relative plus 1e-6 absolute.
                passes.cones(settings, kTilesX, tile, 1, &lone_start);
                ASSERT_NEAR(starts[tile], lone_start, 1e-5f * lone_start + 1e-6f)
                    << name << " kernel, scene " << scene << ", tile " << tile;
                // Tiles with a positive start are counted; more than a quarter must have one, so
                // the passes' use of starts is actually exercised.
                skipped += starts[tile] > 0.0f;
                SurfaceSample alone[kTilePixels];
                // The reference: the plain kernel marching this tile alone.
                march(settings, x0, y0, alone);
                for (int i = 0; i < kTilePixels; ++i) {
                    const SurfaceSample &a = alone[i], &b = in_passes[tile * kTilePixels + i];
                    if (a.kind != b.kind) {
                        ++kind_differs;
                        continue;
                    }
                    // Sky pixels skip the rest. Other kinds still have their shadow compared, and
                    // only fractal hits have their depth compared.
                    if (a.kind == SurfaceSample::kSky) continue;
                    shadow_differs += std::abs(a.shadow - b.shadow) > 0.02f;
                    // Counts pixels with shadow below 0.5. More than 1 percent must be in shade,
                    // so the shadow comparison covers shadowed pixels.
                    shaded += a.shadow < 0.5f;
                    if (a.kind != SurfaceSample::kFractal) continue;
                    ++hits;
                    depth_differs += std::abs(a.t - b.t) > 1e-3f * a.t;
                }
            }
            const int pixels = kTiles * kTilePixels;
            EXPECT_GT(skipped, kTiles / 4) << name << " kernel, scene " << scene;
            EXPECT_GT(hits, pixels / 50) << name << " kernel, scene " << scene;
            EXPECT_GT(shaded, pixels / 100) << name << " kernel, scene " << scene;
            EXPECT_LE(kind_differs, pixels / 500) << name << " kernel, scene " << scene;
            EXPECT_LE(depth_differs, hits / 200) << name << " kernel, scene " << scene;
            EXPECT_LE(shadow_differs, pixels / 500) << name << " kernel, scene " << scene;
        }
    }
}

// Every kernel's shading of a tile gives the pixels shade_sample and to_pixel
// give one at a time, to within rounding: sky, floor, fractal, haze and halo
// alike. Tiles are taken all over the frame of every scene.
TEST(ShadeKernels, LightTilesAsEachPixelIsLit)
{
    std::vector<std::pair<const char*, fractals::MarchTileFn>> kernels = {
        {"portable", &fractals::march_tile_scalar}};
    for (const VectorKernel& kernel : kVectorKernels) {
        if (kernel.march && kernel.cpu_has()) kernels.emplace_back(kernel.name, kernel.march);
    }
    constexpr int kWidth = 96, kHeight = 72;
    for (const fractals::Scene marched : marched_scenes()) {
        const std::string scene(fractals::scene_info(marched).name);
        const fractals::RayScene ray_scene = fractals::ray_scene(marched);
        const fractals::MarchSettings settings =
            fractals::settings_at(ray_scene, 1.5, kWidth, kHeight);
        const fractals::ShadeLook look = fractals::shade_look(ray_scene.look);
        for (const auto& [name, march] : kernels) {
            // Maps the march kernel to its matching tile shader; a null result fails the test for
            // that kernel.
            const fractals::ShadeTileFn shade = fractals::shade_tile_kernel(march);
            ASSERT_NE(shade, nullptr) << name;
            // Indexed by each sample's kind, so every kind value must be below 3.
            int kinds[3] = {0, 0, 0};
            for (int y0 = 0; y0 < kHeight; y0 += fractals::kTileSize) {
                for (int x0 = 0; x0 < kWidth; x0 += fractals::kTileSize) {
                    SurfaceSample tile[fractals::kTileSize * fractals::kTileSize];
                    std::uint32_t pixels[fractals::kTileSize * fractals::kTileSize];
                    march(settings, x0, y0, tile);
                    shade(settings, look, x0, y0, tile, pixels);
                    for (int i = 0; i < fractals::kTileSize * fractals::kTileSize; ++i) {
                        ++kinds[tile[i].kind];
                        // The ray through the centre of the pixel at tile index i, that is, row i
                        // / kTileSize and column i % kTileSize.
                        const fractals::Vec3 dir =
                            fractals::normalize(settings.camera.ray_direction(
                                static_cast<float>(x0 + i % fractals::kTileSize) + 0.5f,
                                static_cast<float>(y0 + i / fractals::kTileSize) + 0.5f));
                        const std::uint32_t expected = fractals::to_pixel(
                            fractals::shade_sample(tile[i], dir, settings, ray_scene.look));
                        // Compares each of the four bytes on its own, allowing a difference of one
                        // step per channel for rounding.
                        for (int shift : {0, 8, 16, 24}) {
                            const int got = static_cast<int>((pixels[i] >> shift) & 0xff);
                            const int want = static_cast<int>((expected >> shift) & 0xff);
                            ASSERT_NEAR(got, want, 1)
                                << name << " kernel, scene " << scene << ", tile " << x0 << ","
                                << y0 << ", pixel " << i << ", bits from " << shift;
                        }
                    }
                }
            }
            EXPECT_GT(kinds[SurfaceSample::kSky], 0) << name << " kernel, scene " << scene;
            EXPECT_GT(kinds[SurfaceSample::kFractal], 0) << name << " kernel, scene " << scene;
        }
    }
}

// Names each case as the kernel's name, an underscore and the scene's name, such as "AVX2_"
// followed by the scene.
INSTANTIATE_TEST_SUITE_P(
    RayScenes, SimdAgreement,
    testing::Combine(testing::Range(0, 2), testing::ValuesIn(marched_scenes())),
    [](const testing::TestParamInfo<std::tuple<int, fractals::Scene>>& kernel_and_scene) {
        return std::string(kVectorKernels[std::get<0>(kernel_and_scene.param)].name) + "_" +
               std::string(fractals::scene_info(std::get<1>(kernel_and_scene.param)).name);
    });

}  // namespace
