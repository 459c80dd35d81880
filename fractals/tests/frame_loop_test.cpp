#include "frame_loop.h"

#include "resolution_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// Waits until `done` holds for the front frame, or gives up after a while.
bool wait_for_frame(fractals::FrameLoop& loop,
                    const std::function<bool(const fractals::Frame&)>& done,
                    std::chrono::milliseconds give_up_after = std::chrono::seconds(10))
{
    const auto give_up = std::chrono::steady_clock::now() + give_up_after;
    while (std::chrono::steady_clock::now() < give_up) {
        bool ok = false;
        loop.with_front_frame([&](const fractals::Frame& frame) { ok = done(frame); });
        if (ok) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Waits until `done` holds, or gives up after a while.
bool wait_until(const std::function<bool()>& done,
                std::chrono::milliseconds give_up_after = std::chrono::seconds(10))
{
    const auto give_up = std::chrono::steady_clock::now() + give_up_after;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::size_t pixels_differing(const std::vector<std::uint32_t>& a,
                             const std::vector<std::uint32_t>& b)
{
    std::size_t differ = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) differ += a[i] != b[i];
    return differ + std::max(a.size(), b.size()) - std::min(a.size(), b.size());
}

// Waits for a sharp picture of `width` pixels far from `before` (a quarter of
// its pixels changed), into `now`.
bool sharp_and_far_from(fractals::FrameLoop& loop, int width,
                        const std::vector<std::uint32_t>& before, std::vector<std::uint32_t>& now)
{
    return wait_for_frame(loop, [&](const fractals::Frame& f) {
        now = f.pixels;
        return f.samples == 4 && f.width == width &&
               pixels_differing(f.pixels, before) > before.size() / 4;
    });
}

TEST(FrameLoop, FramesFollowTheSceneAndTheSize)
{
    std::atomic<int> ready{0};
    fractals::FrameLoop loop(
        5, [&] { ++ready; }, 2);
    loop.resize(120, 90);
    EXPECT_TRUE(wait_for_frame(loop, [](const fractals::Frame& f) {
        return f.scene == 5 && f.width == 120 && f.height == 90 && f.pixels.size() == 120u * 90u;
    }));
    EXPECT_GT(ready.load(), 0);

    loop.set_scene(6);
    EXPECT_EQ(loop.scene(), 6);
    EXPECT_TRUE(wait_for_frame(loop, [](const fractals::Frame& f) { return f.scene == 6; }));

    loop.resize(64, 200);
    EXPECT_TRUE(wait_for_frame(
        loop, [](const fractals::Frame& f) { return f.width == 64 && f.height == 200; }));
}

TEST(FrameLoop, AWindowLargerThanTheCapIsDrawnSmallerInItsShape)
{
    fractals::FrameLoop loop(
        0, [] {}, 2);
    loop.resize(8000, 6000);
    fractals::Frame seen;
    EXPECT_TRUE(wait_for_frame(loop, [&](const fractals::Frame& f) {
        seen = f;
        return f.target_width == 8000 && f.target_height == 6000;
    }));
    EXPECT_LE(static_cast<std::int64_t>(seen.pixels.size()), fractals::kMaxFramePixels);
    EXPECT_EQ(seen.pixels.size(),
              static_cast<std::size_t>(seen.width) * static_cast<std::size_t>(seen.height));
    EXPECT_NEAR(seen.width * 3, seen.height * 4, 4);

    // Shrinking asks for the small frame at once, not after the large one.
    loop.resize(64, 48);
    EXPECT_TRUE(wait_for_frame(
        loop, [](const fractals::Frame& f) { return f.width == 64 && f.height == 48; }));
}

TEST(FrameLoop, APausedPictureIsSharpenedToFullSizeAndFourSamplesThenLeftAlone)
{
    std::atomic<int> ready{0};
    // How many frames had been handed over when the last was a finished one:
    // told from the render thread itself, so no frame slips in between.
    std::atomic<int> ready_when_sharp{-1};
    std::atomic<fractals::FrameLoop*> watched{nullptr};
    fractals::FrameLoop loop(
        5,
        [&] {
            const int count = ++ready;
            fractals::FrameLoop* const shown = watched;
            if (shown == nullptr) return;
            shown->with_front_frame([&](const fractals::Frame& f) {
                if (f.samples == 4 && f.width == 400 && f.height == 300) ready_when_sharp = count;
            });
        },
        2);
    watched = &loop;
    loop.resize(400, 300);
    ASSERT_TRUE(
        wait_for_frame(loop, [](const fractals::Frame& f) { return f.target_width == 400; }));
    loop.set_paused(true);
    EXPECT_TRUE(loop.paused());
    std::vector<std::uint32_t> sharp;
    EXPECT_TRUE(wait_for_frame(loop, [&](const fractals::Frame& f) {
        sharp = f.pixels;
        return f.samples == 4 && f.width == 400 && f.height == 300 && ready_when_sharp >= 0;
    }));
    // Nothing more is drawn once the picture is as sharp as it gets: the loop
    // goes to sleep with nothing to draw, and not one frame came before.
    EXPECT_TRUE(wait_until([&] { return loop.usage().rests >= 1; }))
        << "the loop never rests on a sharp picture";
    EXPECT_EQ(ready.load(), ready_when_sharp.load());
    std::vector<std::uint32_t> still_there;
    loop.with_front_frame([&](const fractals::Frame& f) { still_there = f.pixels; });
    EXPECT_EQ(still_there, sharp);

    // A new size starts the sharpening again, from the same moment.
    loop.resize(200, 150);
    EXPECT_TRUE(wait_for_frame(
        loop, [](const fractals::Frame& f) { return f.samples == 4 && f.width == 200; }));

    loop.set_paused(false);
    EXPECT_FALSE(loop.paused());
    EXPECT_TRUE(wait_for_frame(loop, [](const fractals::Frame& f) { return f.samples == 1; }));
    const int moving = ready.load();
    EXPECT_TRUE(
        wait_for_frame(loop, [&](const fractals::Frame&) { return ready.load() > moving + 3; }));
}

TEST(FrameLoop, GesturesHoldTheCameraUntilLetGoAndResetReturnsThePath)
{
    std::atomic<int> ready{0};
    fractals::FrameLoop loop(
        0, [&] { ++ready; }, 2);
    loop.resize(96, 72);
    loop.set_paused(true);
    std::vector<std::uint32_t> path;
    ASSERT_TRUE(wait_for_frame(loop, [&](const fractals::Frame& f) {
        path = f.pixels;
        return f.samples == 4 && f.width == 96;
    }));

    // Each gesture changes the picture on its own.
    for (int move = 0; move < 8; ++move) loop.orbit(15.0f, 0.0f);  // a drag, as mouse moves come
    EXPECT_TRUE(loop.camera_held());
    std::vector<std::uint32_t> turned, zoomed;
    ASSERT_TRUE(sharp_and_far_from(loop, 96, path, turned)) << "a drag turns the fractal";
    loop.zoom(2.0f, 48.0f, 36.0f);
    ASSERT_TRUE(sharp_and_far_from(loop, 96, turned, zoomed)) << "the wheel comes closer";

    loop.reset_view();
    EXPECT_FALSE(loop.camera_held());
    EXPECT_TRUE(wait_for_frame(
        loop, [&](const fractals::Frame& f) { return f.samples == 4 && f.pixels == path; }));

    // Held, then let go: the animation goes on.
    loop.set_paused(false);
    loop.pan(10.0f, 5.0f);
    EXPECT_TRUE(loop.camera_held());
    loop.let_go();
    EXPECT_FALSE(loop.camera_held());
    const int frames = ready.load();
    EXPECT_TRUE(wait_for_frame(loop, [&](const fractals::Frame& f) {
        return f.samples == 1 && ready.load() > frames + 3;
    }));
}

TEST(FrameLoop, ThePointCloudTurnsWithTheMouse)
{
    fractals::FrameLoop cloud(
        9, [] {}, 2);
    cloud.resize(96, 72);
    cloud.set_paused(true);
    std::vector<std::uint32_t> path;
    ASSERT_TRUE(wait_for_frame(cloud, [&](const fractals::Frame& f) {
        path = f.pixels;
        return f.samples == 4 && f.width == 96;
    }));
    for (int move = 0; move < 10; ++move) cloud.orbit(15.0f, 2.0f);  // a drag, as mouse moves come
    EXPECT_TRUE(cloud.camera_held());
    EXPECT_TRUE(wait_for_frame(
        cloud, [&](const fractals::Frame& f) { return f.samples == 4 && f.pixels != path; }));
}

TEST(FrameLoop, TheIslandIsFlownOverWithTheMouseAndResetReturnsThePath)
{
    std::atomic<int> ready{0};
    fractals::FrameLoop island(
        10, [&] { ++ready; }, 2);
    island.resize(96, 72);
    island.set_paused(true);
    std::vector<std::uint32_t> path;
    ASSERT_TRUE(wait_for_frame(island, [&](const fractals::Frame& f) {
        path = f.pixels;
        return f.samples == 4 && f.width == 96;
    }));
    // A sharp frame of the camera before a gesture may still come after it,
    // so each gesture waits for a sharp picture far from the one before.
    const auto sharp_and_far_from = [&](const std::vector<std::uint32_t>& before,
                                        std::vector<std::uint32_t>& now) {
        return ::sharp_and_far_from(island, 96, before, now);
    };

    // Taking the camera without moving it leaves the picture as it was.
    island.pan(0.0f, 0.0f);
    EXPECT_TRUE(island.camera_held());
    std::vector<std::uint32_t> grabbed;
    ASSERT_TRUE(wait_for_frame(island, [&](const fractals::Frame& f) {
        grabbed = f.pixels;
        return f.samples == 4 && f.width == 96;
    }));
    EXPECT_LE(pixels_differing(grabbed, path), path.size() / 100);

    island.orbit(20.0f, -10.0f);
    std::vector<std::uint32_t> turned, flown, slid;
    ASSERT_TRUE(sharp_and_far_from(path, turned)) << "a drag turns the view";
    island.zoom(3.0f, 48.0f, 50.0f);
    ASSERT_TRUE(sharp_and_far_from(turned, flown)) << "the wheel flies";
    island.pan(0.0f, 30.0f);
    ASSERT_TRUE(sharp_and_far_from(flown, slid)) << "a right drag slides";
    const fractals::FrameLoop::Moment moment = island.moment();
    ASSERT_TRUE(moment.view.has_value());

    island.reset_view();
    EXPECT_FALSE(island.camera_held());
    EXPECT_FALSE(island.moment().view.has_value());
    EXPECT_TRUE(wait_for_frame(
        island, [&](const fractals::Frame& f) { return f.samples == 4 && f.pixels == path; }));

    // Held, then let go: the flight goes on.
    island.set_paused(false);
    island.orbit(30.0f, 0.0f);
    EXPECT_TRUE(island.camera_held());
    island.let_go();
    EXPECT_FALSE(island.camera_held());
    const int frames = ready.load();
    EXPECT_TRUE(wait_for_frame(island, [&](const fractals::Frame& f) {
        return f.samples == 1 && ready.load() > frames + 3;
    }));
}

TEST(FrameLoop, CallsThatChangeNothingLeaveTheSharpPictureAlone)
{
    std::atomic<int> ready{0};
    fractals::FrameLoop loop(
        3, [&] { ++ready; }, 2);
    loop.resize(96, 72);
    loop.set_paused(true);
    std::vector<std::uint32_t> path, turned;
    ASSERT_TRUE(wait_for_frame(loop, [&](const fractals::Frame& f) {
        path = f.pixels;
        return f.samples == 4 && f.width == 96;
    }));
    for (int move = 0; move < 4; ++move) loop.orbit(15.0f, 3.0f);
    ASSERT_TRUE(sharp_and_far_from(loop, 96, path, turned));

    // Paused, letting go moves nothing; neither do these.
    const int frames = ready.load();
    loop.let_go();
    EXPECT_FALSE(loop.camera_held());
    loop.set_paused(true);
    loop.resize(96, 72);
    loop.orbit(0.0f, 0.0f);
    loop.zoom(0.0f, 10.0f, 10.0f);
    EXPECT_TRUE(loop.camera_held());
    loop.let_go();
    EXPECT_FALSE(wait_for_frame(
        loop, [&](const fractals::Frame&) { return ready.load() > frames; },
        std::chrono::milliseconds(1000)))
        << "a frame was drawn again";
    std::vector<std::uint32_t> shown;
    loop.with_front_frame([&](const fractals::Frame& f) { shown = f.pixels; });
    EXPECT_EQ(shown, turned);

    // Held without a camera of its own, the path's picture stays too.
    loop.reset_view();
    ASSERT_TRUE(wait_for_frame(
        loop, [&](const fractals::Frame& f) { return f.samples == 4 && f.pixels == path; }));
    const int on_path = ready.load();
    loop.pan(0.0f, 0.0f);
    EXPECT_TRUE(loop.camera_held());
    loop.let_go();
    EXPECT_FALSE(wait_for_frame(
        loop, [&](const fractals::Frame&) { return ready.load() > on_path; },
        std::chrono::milliseconds(1000)));
}

TEST(FrameLoop, TheAnimationTakesTheCameraOnAfterTheHoldFromTheLastGesture)
{
    std::atomic<std::int64_t> now_ms{0};
    fractals::FrameLoopTiming timing;
    timing.let_go_after = std::chrono::milliseconds(4000);
    timing.clock = [&] {
        return std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(now_ms.load());
    };
    std::atomic<int> ready{0};
    fractals::FrameLoop loop(
        0, [&] { ++ready; }, 2, timing);
    loop.resize(48, 36);
    ASSERT_TRUE(wait_for_frame(loop, [](const fractals::Frame& f) { return f.width > 0; }));

    loop.orbit(30.0f, 0.0f);
    const struct {
        std::int64_t at_ms;
        bool gesture;
        bool held;
    } steps[] = {
        {3900, false, true},  {4000, false, false},  // four seconds after the only gesture
        {5000, true, true},   {7000, true, true},    // a second gesture starts the hold again
        {10900, false, true}, {11000, false, false},
    };
    for (const auto& step : steps) {
        now_ms = step.at_ms;
        if (step.gesture) loop.pan(5.0f, 0.0f);
        EXPECT_EQ(loop.camera_held(), step.held) << "at " << step.at_ms << " ms";
    }
    // Let go, the animation carries the user's camera on: moving frames again.
    EXPECT_TRUE(loop.moment().view.has_value());
    const int frames = ready.load();
    EXPECT_TRUE(wait_for_frame(loop, [&](const fractals::Frame& f) {
        return f.samples == 1 && ready.load() > frames + 3;
    }));
}

TEST(FrameLoop, KeepsAnimating)
{
    std::atomic<int> ready{0};
    fractals::FrameLoop loop(
        0, [&] { ++ready; }, 2);
    loop.resize(32, 24);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ready.load() < 5 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(ready.load(), 5);
}

}  // namespace

// Frames drawn smaller than the window fill the frame's time: the next starts
// as soon as one is shown. A window drawn in full waits for its turn, at
// sixty frames a second, not drawing frames faster than a screen shows them.
TEST(FrameLoop, OnlyFullSizeFramesWaitForTheFrameRate)
{
    std::atomic<int> ready{0};
    const auto frames_after = [&](int count) {
        const int until = ready.load() + count;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ready.load() < until && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return ready.load() >= until;
    };
    // One thread: no processor draws this window in full thirty times a second.
    fractals::FrameLoop loop(
        0, [&] { ++ready; }, 1);
    loop.resize(8000, 6000);
    ASSERT_TRUE(frames_after(8));
    bool smaller = false;
    loop.with_front_frame([&](const fractals::Frame& f) {
        smaller = f.width < fractals::capped_size(8000, 6000).width;
    });
    if (!smaller) GTEST_SKIP() << "drawn in full on this processor";
    EXPECT_EQ(loop.usage().paced, 0);

    loop.resize(64, 48);
    ASSERT_TRUE(wait_for_frame(loop, [](const fractals::Frame& f) { return f.width == 64; }));
    const int paced = loop.usage().paced;
    ASSERT_TRUE(frames_after(5));
    EXPECT_GE(loop.usage().paced - paced, 3);
}

// A window slow to scale and paint its frame: the frame it holds stays whole,
// and new frames are drawn and handed over meanwhile.
TEST(FrameLoop, DrawingGoesOnWhileAWindowPaintsAFrame)
{
    std::atomic<int> ready{0};
    fractals::FrameLoop loop(
        0, [&] { ++ready; }, 2);
    loop.resize(32, 24);
    ASSERT_TRUE(wait_for_frame(loop, [](const fractals::Frame& f) { return !f.pixels.empty(); }));
    loop.with_front_frame([&](const fractals::Frame& painting) {
        const std::vector<std::uint32_t> copy = painting.pixels;
        const int before = ready.load();
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (ready.load() < before + 3 && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(ready.load(), before + 3) << "drawing waits for the window";
        EXPECT_EQ(painting.pixels, copy) << "the frame changed while it was painted";
    });
}
