// A view saved with a picture and opened again draws the same picture, pixel
// for pixel, at the same size and four samples a pixel.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "catalog.h"
#include "frame_loop.h"
#include "picture_metadata.h"
#include "png_fixture.h"
#include "saved_view.h"
#include "still_picture.h"

namespace {

using fractals::FrameLoop;

// The size of both the saved picture and the reopened view, so the two pixel buffers line up one
// for one.
constexpr int kWidth = 64, kHeight = 48;

// One scene to save from, with its description for the trace and the gesture that sets up the
// moment.
struct Case {
    const char* what;
    int scene;
    std::function<void(FrameLoop&)> gesture;  // before the moment is taken
};

TEST(ViewRoundTrip, TheStillOfAnOpenedViewIsTheSavedPicture)
{
    const Case cases[] = {
        {"a marched fractal turned and drawn nearer", 5,
         [](FrameLoop& loop) {
             loop.orbit(37.0f, -11.0f);
             loop.zoom(3.0f, 20.0f, 30.0f);
         }},
        {"the island flown over", 10,
         [](FrameLoop& loop) {
             loop.orbit(-25.0f, 6.0f);
             loop.zoom(2.0f, 32.0f, 20.0f);
         }},
        {"the point cloud on its path, paused", 9, [](FrameLoop& loop) { loop.set_paused(true); }},
    };
    // One renderer draws all the stills, and each case renders its picture with it.
    fractals::Renderer renderer(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Where the picture was saved from.
        FrameLoop::Moment saved;
        {
            // The loop lives only inside this block, so it is gone before the saved picture is
            // drawn and reopened.
            FrameLoop there(
                c.scene, [] {}, 1);
            there.resize(kWidth, kHeight);
            c.gesture(there);
            // The moment goes through as_written before anything uses it, so the PNG texts and the
            // reference still both start from the same value.
            saved = fractals::as_written(there.moment());
        }
        // The PNG carries only texts made from the scene's title and the moment, not the rendered
        // pixels, so reopening it depends on the texts alone.
        const std::vector<std::uint8_t> png = fractals::testing::grey_png(
            fractals::picture_texts(fractals::scene_info(saved.scene).title, saved));
        // The reference picture is drawn straight from the saved moment; a moment without a view
        // passes a null view.
        const std::vector<std::uint32_t> picture = fractals::render_still_picture(
            renderer, saved.scene, saved.seconds, saved.view ? &*saved.view : nullptr, kWidth,
            kHeight, [](double) {});

        const fractals::SavedView read = fractals::read_saved_view(png, "vista.png");
        ASSERT_TRUE(std::holds_alternative<FrameLoop::Moment>(read)) << std::get<std::string>(read);
        // Opened elsewhere: another fractal, moving.
        FrameLoop here(
            c.scene == 0 ? 1 : 0, [] {}, 2);
        here.resize(kWidth, kHeight);
        here.show_moment(std::get<FrameLoop::Moment>(read));
        std::vector<std::uint32_t> still;
        // Frames are polled every 5 ms for at most 60 seconds before the test gives up.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool finished = false;
        while (!finished && std::chrono::steady_clock::now() < give_up) {
            here.with_front_frame([&](const fractals::Frame& f) {
                // Only a frame of the saved scene, at full size and 4 samples a pixel, ends the
                // wait; earlier coarser frames are passed over.
                finished = f.scene == saved.scene && f.samples == 4 && f.width == kWidth &&
                           f.height == kHeight;
                if (finished) still = f.pixels;
            });
            if (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(finished);
        std::size_t differing = 0;
        // The count of unequal pixels, rather than a single check, reports how far the two
        // pictures differ.
        for (std::size_t i = 0; i < picture.size(); ++i) differing += still[i] != picture[i];
        EXPECT_EQ(differing, 0u);
    }
}

}  // namespace
