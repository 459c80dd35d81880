// The GPU and the CPU draw the same frame: every marched fractal at three
// moments of its animation and from one user camera, at 320x240, through a
// real OpenGL context made the way the program makes it. Runs under an X
// server (gpu_test_session.sh), where Mesa's llvmpipe gives a 3.3 core context.
//
// Tolerance: at most 1 % of pixels may differ by more than 16 in a channel,
// and the channels by at most 1 (of 255) on average.
// The two languages round differently (llvmpipe's sqrt, log and fused
// multiply-adds are not the CPU's), which moves a ray's hit along a grazing
// surface by a step or flips a pixel on a silhouette or at the edge of a
// shadow: a few isolated pixels, some far off. Shadows on the CPU are shared
// by the pixels of a 2x2 quad on one surface, on the GPU each pixel casts its
// own: soft shadows differ there by a level or two. A slip in a constant or a
// formula changes whole surfaces: either many pixels far off, or most pixels
// off by a few levels (measured: 0.5 at most on average when right, 4 and
// more for a light 20 % too dim).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "gpu_picture_difference.h"
#include "gpu_renderer.h"
#include "gpu_test_context.h"
#include "landscape.h"
#include "point_cloud.h"
#include "fly_view.h"
#include "renderer.h"
#include "scene_test_name.h"

namespace {

using fractals::FrameView;
using fractals::GpuRenderer;
using fractals::Scene;
using gpu_pictures::Difference;

constexpr int kWidth = 320, kHeight = 240;
struct Picture {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, 0x12345678u);
    FrameView view() { return {pixels.data(), kWidth, kHeight, kWidth}; }
};

Difference difference(const Picture& a, const Picture& b)
{
    return gpu_pictures::difference(a.pixels, b.pixels);
}

std::unique_ptr<GpuRenderer> make_gpu(fractals::ShaderEdit edit = {})
{
    std::unique_ptr<fractals::GlContext> context = test_gl_context();
    if (!context) return nullptr;
    return std::make_unique<GpuRenderer>(std::move(context), std::move(edit));
}

fractals::Renderer& cpu()
{
    static fractals::Renderer shared(2);
    return shared;
}

// The island's ground and the cloud's points, the CPU renderer's own.
fractals::SceneData scene_data()
{
    return {&cpu().landscape(), &cpu().attractor()};
}

// A user camera: for a marched fractal nearer than the path, turned and
// raised; over the island turned and looking down a little more.
fractals::OrbitView user_camera(Scene scene)
{
    if (fractals::renderer_of(scene) == fractals::SceneRenderer::kPointCloud) {
        fractals::OrbitView view = fractals::cloud_orbit().at(3.0);
        view.distance *= 0.8f;
        view.azimuth += 0.8f;
        view.elevation += 0.2f;
        return view;
    }
    if (fractals::renderer_of(scene) == fractals::SceneRenderer::kLandscape) {
        fractals::FlyView flight = fractals::island_path(cpu().landscape(), 3.0);
        flight.heading += 0.6f;
        flight.pitch -= 0.1f;
        return fractals::as_orbit_view(flight);
    }
    const fractals::RayScene s = fractals::ray_scene(scene);
    return {s.target, s.distance * 0.8f, s.azimuth + 1.1f, s.elevation + 0.25f};
}

struct Moment {
    double seconds;
    bool user_camera;
};
constexpr Moment kMoments[] = {{0.0, false}, {6.5, false}, {23.0, false}, {3.0, true}};

// One renderer for the agreement cases, let go before the application ends.
std::unique_ptr<GpuRenderer>& shared_gpu()
{
    static std::unique_ptr<GpuRenderer> shared;
    return shared;
}

class LetGoOfTheSharedGpu : public testing::Environment {
public:
    void TearDown() override { shared_gpu().reset(); }
};
const testing::Environment* const let_go =
    testing::AddGlobalTestEnvironment(new LetGoOfTheSharedGpu);

class GpuAgreement : public testing::TestWithParam<Scene> {
protected:
    static GpuRenderer* gpu()
    {
        if (!shared_gpu()) shared_gpu() = make_gpu();
        return shared_gpu().get();
    }

    static void agree(GpuRenderer& renderer, Scene scene)
    {
        for (const Moment& m : kMoments) {
            const fractals::OrbitView view = user_camera(scene);
            const fractals::OrbitView* seen = m.user_camera ? &view : nullptr;
            Picture on_cpu, on_gpu;
            cpu().render(scene, m.seconds, on_cpu.view(), nullptr, seen);
            renderer.render(scene, m.seconds, on_gpu.view(), seen, scene_data());
            const Difference d = difference(on_cpu, on_gpu);
            EXPECT_TRUE(d.agrees()) << d << " at " << m.seconds << " s"
                                    << (m.user_camera ? " from the user's camera" : "");
        }
    }
};

TEST_P(GpuAgreement, DrawsWhatTheCpuDraws)
{
    ASSERT_NE(gpu(), nullptr);
    agree(*gpu(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Marched, GpuAgreement,
    testing::ValuesIn(fractals::scenes_drawn_by(fractals::SceneRenderer::kMarched)),
    scene_test_name);
INSTANTIATE_TEST_SUITE_P(IslandAndCloud, GpuAgreement,
                         testing::Values(Scene::kLandscape, Scene::kAttractor), scene_test_name);

// A slip in one language: a constant of the lighting, of an estimator, of
// the halo, of the island, of the cloud. Each must break the agreement on a fractal that uses it.
struct Slip {
    const char* what;
    Scene scene;
    fractals::ShaderEdit edit;
};

TEST(GpuAgreementCatches, AChangedConstant)
{
    const Slip slips[] = {
        {"sky light", Scene::kSponge, {"(n.y * 0.45 + 0.55)", "(n.y * 0.45 + 0.35)"}},
        {"bulb bailout",
         Scene::kBulb,
         {"const float bailout2 = 16.0;", "const float bailout2 = 4.0;"}},
        {"fold limit", Scene::kBoxFold, {"clamp(w, -1.0, 1.0) * 2.0", "clamp(w, -0.8, 0.8) * 2.0"}},
        {"halo strength", Scene::kBulb, {"glow * 255.0", "glow * 128.0"}},
        {"island fog", Scene::kLandscape, {"0.9 / far_away", "1.8 / far_away"}},
        {"dust weight", Scene::kAttractor, {"2.2 - 0.4 * depth", "2.2 - 0.6 * depth"}},
    };
    for (const Slip& slip : slips) {
        SCOPED_TRACE(slip.what);
        std::unique_ptr<GpuRenderer> slipped = make_gpu(slip.edit);
        ASSERT_NE(slipped, nullptr);
        Difference most;
        for (const Moment& m : kMoments) {
            const fractals::OrbitView view = user_camera(slip.scene);
            Picture on_cpu, on_gpu;
            cpu().render(slip.scene, m.seconds, on_cpu.view(), nullptr,
                         m.user_camera ? &view : nullptr);
            slipped->render(slip.scene, m.seconds, on_gpu.view(), m.user_camera ? &view : nullptr,
                            scene_data());
            most = most.worse(difference(on_cpu, on_gpu));
        }
        EXPECT_FALSE(most.agrees()) << most;
    }
}

// A sample off the pixels' centres, as a still's are: the GPU moves the
// island and the cloud by the fraction of a pixel the CPU moves them.
TEST(GpuSamplesOffCentre, AreDrawnWhereTheCpuDrawsThem)
{
    std::unique_ptr<GpuRenderer> gpu = make_gpu();
    ASSERT_NE(gpu, nullptr);
    for (const Scene scene : {Scene::kLandscape, Scene::kAttractor}) {
        SCOPED_TRACE(fractals::scene_info(scene).name);
        Picture centred_on_cpu, on_cpu, on_gpu;
        cpu().render(scene, 3.0, centred_on_cpu.view());
        FrameView cpu_frame = on_cpu.view(), gpu_frame = on_gpu.view();
        for (FrameView* frame : {&cpu_frame, &gpu_frame}) {
            frame->sample_x = 0.375f;
            frame->sample_y = -0.375f;
        }
        cpu().render(scene, 3.0, cpu_frame);
        gpu->render(scene, 3.0, gpu_frame, nullptr, scene_data());
        const Difference d = difference(on_cpu, on_gpu);
        EXPECT_TRUE(d.agrees()) << d;
        EXPECT_LT(d.mean, difference(centred_on_cpu, on_gpu).mean)
            << "nearer the CPU's picture at the pixels' centres";
    }
}

// A band of a taller picture is the same rows of the whole picture, a
// sample off the pixels' centres too.
TEST(GpuBands, AreRowsOfTheWholePicture)
{
    std::unique_ptr<GpuRenderer> gpu = make_gpu();
    ASSERT_NE(gpu, nullptr);
    struct Case {
        Scene scene;
        float sample_x, sample_y;
    };
    for (const Case& c :
         {Case{Scene::kBulb, 0.0f, 0.0f}, Case{Scene::kSponge, 0.0f, 0.0f},
          Case{Scene::kLandscape, 0.375f, -0.375f}, Case{Scene::kAttractor, -0.125f, 0.375f}}) {
        Picture whole;
        FrameView whole_view = whole.view();
        std::vector<std::uint32_t> band(kWidth * 50);
        FrameView view{band.data(), kWidth, 50, kWidth};
        view.picture_height = kHeight;
        view.first_row = 100;
        for (FrameView* frame : {&whole_view, &view}) {
            frame->sample_x = c.sample_x;
            frame->sample_y = c.sample_y;
        }
        gpu->render(c.scene, 2.0, whole_view, nullptr, scene_data());
        gpu->render(c.scene, 2.0, view, nullptr, scene_data());
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                ASSERT_EQ(band[static_cast<std::size_t>(y * kWidth + x)],
                          whole.pixels[static_cast<std::size_t>((y + 100) * kWidth + x)])
                    << "at " << x << ", " << y << " of " << fractals::scene_info(c.scene).name;
            }
        }
    }
}

}  // namespace
