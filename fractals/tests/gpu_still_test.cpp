// A still picture sharpened on the GPU: its four jittered samples a pixel
// summed there in a float target, each frame their average so far. The GPU
// sums the samples the CPU would sum, so its averages are the CPU's own
// averaging of the same GPU samples, to the bit, and agree with the CPU
// renderer's four samples as a single frame does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <memory>
#include <vector>

#include "frame_loop.h"
#include "gpu_path.h"
#include "gpu_picture_difference.h"
#include "gpu_renderer.h"
#include "gpu_test_context.h"
#include "picture_saver.h"
#include "renderer.h"
#include "still_refinement.h"

namespace {

using fractals::FrameView;
using fractals::GpuRenderer;
using fractals::Scene;
using fractals::StillRefinement;
using Pixels = std::vector<std::uint32_t>;

constexpr int kWidth = 320, kHeight = 240;

std::unique_ptr<GpuRenderer>& shared_gpu()
{
    static std::unique_ptr<GpuRenderer> shared;
    return shared;
}

class LetGoOfTheStillGpu : public testing::Environment {
public:
    void TearDown() override { shared_gpu().reset(); }
};
const testing::Environment* const let_go =
    testing::AddGlobalTestEnvironment(new LetGoOfTheStillGpu);

GpuRenderer* gpu()
{
    if (!shared_gpu()) {
        if (auto context = test_gl_context())
            shared_gpu() = std::make_unique<GpuRenderer>(std::move(context));
    }
    return shared_gpu().get();
}

fractals::Renderer& cpu()
{
    static fractals::Renderer shared(2);
    return shared;
}

fractals::SceneData scene_data()
{
    return {&cpu().landscape(), &cpu().attractor()};
}

// A still: the whole picture, or a band of its rows as a saved picture is
// drawn.
struct Still {
    const char* what;
    Scene scene;
    double seconds;
    int first_row = 0;
    int rows = kHeight;
};

// What the still shows after each sample when `draw` draws them (saying
// whether it averaged them itself) and StillRefinement sharpens them, as the
// frame loop and the saver do.
template <class Draw>
std::vector<Pixels> sharpened(const Still& still, const Draw& draw)
{
    StillRefinement refinement;
    refinement.restart(0);
    Pixels pixels(static_cast<std::size_t>(kWidth * still.rows), 0x12345678u);
    std::vector<Pixels> shown;
    while (!refinement.done()) {
        FrameView frame{pixels.data(), kWidth, still.rows, kWidth};
        frame.picture_height = kHeight;
        frame.first_row = still.first_row;
        refinement.mark(frame);
        const bool averaged = draw(frame);
        refinement.add(pixels, averaged);
        shown.push_back(pixels);
    }
    return shown;
}

// In colour: the alpha of a single frame is the renderer's business.
int pixels_differing(const Pixels& a, const Pixels& b)
{
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differing += ((a[i] ^ b[i]) & 0x00ffffffu) != 0 ? 1 : 0;
    return differing;
}

TEST(GpuStillSamples, AreAveragedOnTheGpuAsTheCpuAveragesThem)
{
    ASSERT_NE(gpu(), nullptr);
    const Still stills[] = {
        {"bulb, with its halo", Scene::kBulb, 2.0},
        {"a band of the bulb, halo rows beyond it", Scene::kBulb, 2.0, 100, 50},
        {"sponge", Scene::kSponge, 6.5},
        {"island", Scene::kLandscape, 3.0},
        {"point cloud", Scene::kAttractor, 3.0},
    };
    // Another still drawn between each sample, as a picture being saved
    // draws beside the window's: each keeps sums of its own.
    const Still beside{"tetrahedron", Scene::kTetrahedron, 1.0};
    for (const Still& still : stills) {
        SCOPED_TRACE(still.what);
        std::vector<Pixels> samples;
        const std::vector<Pixels> averaged_on_cpu = sharpened(still, [&](FrameView frame) {
            frame.sample = 0;  // each sample alone
            EXPECT_FALSE(gpu()->render(still.scene, still.seconds, frame, nullptr, scene_data()));
            samples.emplace_back(frame.pixels, frame.pixels + kWidth * still.rows);
            return false;
        });
        int beside_sample = 0;
        const std::vector<Pixels> averaged_on_gpu = sharpened(still, [&](FrameView frame) {
            Pixels other(kWidth * kHeight);
            FrameView other_frame{other.data(), kWidth, kHeight, kWidth};
            other_frame.sample = ++beside_sample;
            other_frame.sample_count = StillRefinement::kSamples;
            EXPECT_TRUE(
                gpu()->render(beside.scene, beside.seconds, other_frame, nullptr, {}, &beside));
            return gpu()->render(still.scene, still.seconds, frame, nullptr, scene_data(), &still);
        });
        ASSERT_EQ(averaged_on_gpu.size(), static_cast<std::size_t>(StillRefinement::kSamples));
        for (std::size_t k = 0; k < averaged_on_gpu.size(); ++k) {
            EXPECT_EQ(pixels_differing(averaged_on_gpu[k], averaged_on_cpu[k]), 0)
                << "after sample " << k + 1;
            // The edges soften from the second sample on.
            if (k > 0) {
                EXPECT_GT(pixels_differing(averaged_on_gpu[k], samples[k]), kWidth / 4)
                    << "sample " << k + 1 << " shown alone";
            }
        }

        const std::vector<Pixels> on_the_cpu = sharpened(still, [&](FrameView frame) {
            cpu().render(still.scene, still.seconds, frame);
            return cpu().averaged();
        });
        const gpu_pictures::Difference d =
            gpu_pictures::difference(averaged_on_gpu.back(), on_the_cpu.back());
        EXPECT_TRUE(d.agrees()) << d << " from the CPU renderer's four samples";
    }
}

TEST(GpuStillSamples, OutOfTurnAreDrawnAloneAndTheSumsEndWithTheLast)
{
    ASSERT_NE(gpu(), nullptr);
    const auto draw = [&](int sample, const void* owner, Pixels* pixels = nullptr) {
        Pixels own(kWidth * kHeight);
        if (pixels == nullptr) pixels = &own;
        FrameView frame{pixels->data(), kWidth, kHeight, kWidth};
        frame.sample = sample;
        frame.sample_count = StillRefinement::kSamples;
        return gpu()->render(Scene::kSponge, 2.0, frame, nullptr, {}, owner);
    };
    const int owner = 0;
    EXPECT_FALSE(draw(2, &owner)) << "no first sample to add to";
    for (int sample = 1; sample <= StillRefinement::kSamples; ++sample)
        EXPECT_TRUE(draw(sample, &owner)) << "sample " << sample;
    EXPECT_FALSE(draw(2, &owner)) << "the sums went with the last sample";
    EXPECT_TRUE(draw(1, &owner));
    EXPECT_FALSE(draw(3, &owner)) << "a sample skipped";
    Pixels alone, first;
    EXPECT_FALSE(draw(0, &owner, &alone));
    EXPECT_TRUE(draw(1, &owner, &first));
    EXPECT_EQ(pixels_differing(alone, first), 0) << "one sample's average is itself";
}

// A file that takes the picture band by band, as the PNG writers do.
class RowsKept : public fractals::PictureTarget {
public:
    explicit RowsKept(Pixels& kept) : kept_(kept) {}
    std::optional<std::string> write(const Pixels& pixels, fractals::PictureSize) override
    {
        kept_ = pixels;
        return std::nullopt;
    }
    bool takes_rows() const override { return true; }
    std::optional<std::string> write_rows(const std::uint32_t* pixels, int first_row, int rows,
                                          fractals::PictureSize size) override
    {
        kept_.resize(static_cast<std::size_t>(size.width * size.height));
        std::copy(pixels, pixels + size.width * rows, kept_.begin() + size.width * first_row);
        return std::nullopt;
    }

private:
    Pixels& kept_;
};

// A GPU path as the program starts one, with the GPU forced; null if it
// never got ready.
std::shared_ptr<fractals::GpuPath> ready_gpu_path()
{
    auto context = test_gl_context();
    if (!context) return nullptr;
    auto path = std::make_shared<fractals::GpuPath>(
        std::move(context), fractals::renderer_choice_from("gpu"), std::nullopt);
    if (path->wait_until_settled() != fractals::GpuPath::State::kReady) return nullptr;
    return path;
}

// The four samples of `scene` at `seconds`, whole, summed on the GPU at once.
Pixels summed_on(fractals::GpuPath& path, Scene scene, double seconds)
{
    const int owner = 0;
    return sharpened({"reference", scene, seconds},
                     [&](FrameView frame) {
                         const fractals::GpuDrawing drawing =
                             path.render(scene, seconds, frame, nullptr, {}, &owner);
                         EXPECT_TRUE(drawing.drawn);
                         return drawing.averaged;
                     })
        .back();
}

// A window's paused picture: its frame loop, handed the GPU path, sums the
// samples there and shows their average.
TEST(GpuStillSamples, OfAPausedWindowAreSummedOnTheGpu)
{
    const std::shared_ptr<fractals::GpuPath> path = ready_gpu_path();
    ASSERT_NE(path, nullptr);
    const Scene scene = Scene::kBulb;  // drawn a little apart on the CPU (see below)
    fractals::FrameLoop loop(
        fractals::scene_number(scene), [] {}, 1, {}, path);
    loop.resize(kWidth, kHeight);
    loop.show_moment({fractals::scene_number(scene), 2.0, std::nullopt});
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (loop.usage().rests == 0 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GT(loop.usage().rests, 0) << "the paused picture was never sharp";
    Pixels shown;
    loop.with_front_frame([&](const fractals::Frame& frame) {
        EXPECT_EQ(frame.samples, StillRefinement::kSamples);
        EXPECT_EQ(frame.width, kWidth);
        shown = frame.pixels;
    });
    const Pixels reference = summed_on(*path, scene, 2.0);
    ASSERT_EQ(shown.size(), reference.size());
    EXPECT_EQ(pixels_differing(shown, reference), 0);
}

// A picture saved while the GPU draws: the saver, handed the GPU path,
// sums each band's samples there.
TEST(GpuStillSamples, OfASavedPictureAreSummedOnTheGpuBandByBand)
{
    const std::shared_ptr<fractals::GpuPath> path = ready_gpu_path();
    ASSERT_NE(path, nullptr);
    const Scene scene = Scene::kBulb;  // with a halo, whose rows reach past each band
    const fractals::FrameLoop::Moment moment{fractals::scene_number(scene), 2.0, std::nullopt};
    const auto saved = [&](std::shared_ptr<fractals::GpuPath> gpu) {
        Pixels kept;
        fractals::PictureSaver saver(std::move(gpu));
        saver.start(
            moment, {kWidth, kHeight}, std::make_unique<RowsKept>(kept), [](int) {}, [] {});
        EXPECT_EQ(saver.finish(), std::nullopt);
        return kept;
    };
    const Pixels on_gpu = saved(path), on_cpu = saved(nullptr);

    const Pixels whole = summed_on(*path, scene, 2.0);
    ASSERT_EQ(on_gpu.size(), whole.size());
    EXPECT_EQ(pixels_differing(on_gpu, whole), 0);
    EXPECT_GT(pixels_differing(on_cpu, whole), 0)
        << "the CPU draws the frame a little differently: how the GPU's picture is told apart";
    const gpu_pictures::Difference d = gpu_pictures::difference(on_gpu, on_cpu);
    EXPECT_TRUE(d.agrees()) << d << " from the picture saved on the CPU";
}

}  // namespace
