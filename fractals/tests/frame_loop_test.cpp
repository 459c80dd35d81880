#include "frame_loop.h"

#include "resolution_controller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Waits until `done` holds for the front frame, or gives up after a while.
bool wait_for_frame(fractals::FrameLoop& loop, const std::function<bool(const fractals::Frame&)>& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up) {
        bool ok = false;
        loop.with_front_frame([&](const fractals::Frame& frame) { ok = done(frame); });
        if (ok) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(FrameLoop, FramesFollowTheSceneAndTheSize) {
    std::atomic<int> ready{0};
    fractals::FrameLoop loop(5, [&] { ++ready; }, 2);
    loop.resize(120, 90);
    EXPECT_TRUE(wait_for_frame(loop, [](const fractals::Frame& f) {
        return f.scene == 5 && f.width == 120 && f.height == 90 && f.pixels.size() == 120u * 90u;
    }));
    EXPECT_GT(ready.load(), 0);

    loop.set_scene(6);
    EXPECT_EQ(loop.scene(), 6);
    EXPECT_TRUE(wait_for_frame(loop, [](const fractals::Frame& f) { return f.scene == 6; }));

    loop.resize(64, 200);
    EXPECT_TRUE(wait_for_frame(loop, [](const fractals::Frame& f) { return f.width == 64 && f.height == 200; }));
}

TEST(FrameLoop, AWindowLargerThanTheCapIsDrawnSmallerInItsShape) {
    fractals::FrameLoop loop(0, [] {}, 2);
    loop.resize(8000, 6000);
    fractals::Frame seen;
    EXPECT_TRUE(wait_for_frame(loop, [&](const fractals::Frame& f) {
        seen = f;
        return f.target_width == 8000 && f.target_height == 6000;
    }));
    EXPECT_LE(static_cast<std::int64_t>(seen.pixels.size()), fractals::kMaxFramePixels);
    EXPECT_EQ(seen.pixels.size(), static_cast<std::size_t>(seen.width) * static_cast<std::size_t>(seen.height));
    EXPECT_NEAR(seen.width * 3, seen.height * 4, 4);

    // Shrinking asks for the small frame at once, not after the large one.
    loop.resize(64, 48);
    EXPECT_TRUE(wait_for_frame(loop, [](const fractals::Frame& f) { return f.width == 64 && f.height == 48; }));
}

TEST(FrameLoop, KeepsAnimating) {
    std::atomic<int> ready{0};
    fractals::FrameLoop loop(0, [&] { ++ready; }, 2);
    loop.resize(32, 24);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ready.load() < 5 && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(ready.load(), 5);
}

}  // namespace
